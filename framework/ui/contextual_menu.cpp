/*
 * Opens the menu at the pointer when its object is enabled, runs the callback of a clicked entry
 * and hides the menu after a release that the list did not receive as a click. OnPointerClick and
 * LateUpdate work through one flag: the click raises it, LateUpdate reads and then lowers it, so a
 * click must arrive before the LateUpdate of its frame to keep the menu open.
 */
#include "framework/ui/contextual_menu.h"

#include "framework/ui/overlay_placement.h"

namespace MirellFramework::UI {

void ContextualMenuList::Awake() {
  BaseList<ContextualMenuItem>::Awake();
  OnElementClicked.AddListener([this](Element* e) { ContextualMenuElementClicked(e); });
}

void ContextualMenuList::FindParentCanvas() {
  if (!_parentCanvas) _parentCanvas = engine::Ref<engine::Canvas>(gameObject()->GetComponentInParent<engine::Canvas>(true));
}

void ContextualMenuList::OnEnable() {
  FindParentCanvas();
  _receivedClickThisFrame = false;
  // A release in the opening frame, such as the one that opened the menu, must not close it;
  // LateUpdate accepts releases from the next frame on.
  _frameOpened = engine::Device::Current().frameCount();
  if (_parentCanvas) PlaceAtPointer(gameObject(), _parentCanvas.Get());
}

void ContextualMenuList::OnPointerClick(engine::PointerEventData&) { _receivedClickThisFrame = true; }

void ContextualMenuList::ContextualMenuElementClicked(Element* listeElement) {
  if (!listeElement) return;
  const ContextualMenuItem& item = listeElement->Data();
  if (item.onClick) {
    // Callback and entry are both copied because the callback may hide the menu, and the Clear in
    // there empties the list that the entry came from.
    auto onClick = item.onClick;
    ContextualMenuItem copy = item;
    onClick(copy);
  }
}

void ContextualMenuList::LateUpdate() {
  auto& input = engine::UiSystem::Current().input();
  bool released = input.GetMouseButtonUp(0) || input.GetMouseButtonUp(1);
  for (const auto& t : input.touches()) released = released || t.phase == engine::TouchPhase::Ended;
  if (!_receivedClickThisFrame && released && _frameOpened < engine::Device::Current().frameCount())
    HideContextualMenu();
  _receivedClickThisFrame = false;
}

void ContextualMenuList::HideContextualMenu() {
  // The entries go with the menu, so it has to be filled again before it is next shown.
  Clear();
  gameObject()->SetActive(false);
}

void ContextualMenuListElement::Awake() {
  if (auto* texts = gameObject()->GetComponentInChildren<engine::Text>(true)) _textComponent = engine::Ref<engine::Text>(texts);
  _buttonComponent = engine::Ref<engine::Button>(GetComponent<engine::Button>());
}

void ContextualMenuListElement::UpdateElement() {
  const ContextualMenuItem& item = Data();
  // A default item stands for "no item": no text and not interactable.
  bool hasItem = !item.text.empty() || item.onClick;
  // Set before the button is updated below, which reads the state back through Interactable().
  SetInteractable(hasItem && item.interactable);
  if (engine::Text* t = _textComponent.Get()) {
    if (hasItem) {
      t->text = item.text;
      t->color = item.interactable ? engine::Color::White() : engine::Color(0.5f, 0.5f, 0.5f, 1);
    } else {
      t->text.clear();
    }
  }
  if (engine::Button* b = _buttonComponent.Get()) b->SetInteractable(Interactable());
}

}  // namespace MirellFramework::UI
