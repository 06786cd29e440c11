/*
 * Rows of text: an element copies its string into the Text on its own object, and the list styles
 * that Text before the string arrives.
 */
#include "framework/ui/lists.h"

namespace MirellFramework::UI {

void StringListElement::Awake() { _text = engine::Ref<engine::Text>(GetComponent<engine::Text>()); }

void StringListElement::UpdateElement() {
  if (!_text) _text = engine::Ref<engine::Text>(GetComponent<engine::Text>());
  if (engine::Text* t = _text.Get()) t->text = Data();
}

void StringList::InitializeElement(Element* element) {
  auto* text = element->gameObject()->GetComponent<engine::Text>();
  if (!text) return;
  text->alignment = _textAlignment;
  // Zero or less keeps the row's current size.
  if (fontSize > 0) text->fontSize = fontSize;
}

}  // namespace MirellFramework::UI
