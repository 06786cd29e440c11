/*
 * Separates the data of an entry from the list that opens and closes and from the element that
 * draws one entry. Each entry brings its own callback, so the list needs no knowledge of what an
 * entry does.
 */
#pragma once
// A list of clickable entries at the pointer that closes on the next release elsewhere.

#include <functional>
#include <string>

#include "framework/ui/lists.h"

namespace MirellFramework::UI {

struct ContextualMenuItem {
  bool interactable = true;
  std::string text;
  std::function<void(const ContextualMenuItem&)> onClick;
  // The callback is left out, as std::function objects cannot be compared with each other: two
  // entries with the same text and state are equal even if they do different things.
  bool operator==(const ContextualMenuItem& o) const { return interactable == o.interactable && text == o.text; }
};

class ContextualMenuList : public BaseList<ContextualMenuItem>, public engine::IPointerClickHandler {
 public:
  void HideContextualMenu();
  // Ignores null and entries without a callback, and does not itself close the menu.
  void ContextualMenuElementClicked(Element* listeElement);
  void FindParentCanvas();
  void OnPointerClick(engine::PointerEventData& e) override;
  const char* TypeName() const override { return "ContextualMenuList"; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  engine::Ref<engine::Canvas> _parentCanvas;
  long _frameOpened = 0;
  bool _receivedClickThisFrame = false;
};

class ContextualMenuListElement : public BaseListElement<ContextualMenuItem> {
 public:
  void UpdateElement() override;
  const char* TypeName() const override { return "ContextualMenuListElement"; }

 protected:
  void Awake() override;

  engine::Ref<engine::Text> _textComponent;
  engine::Ref<engine::Button> _buttonComponent;
};

}  // namespace MirellFramework::UI
