/*
 * Shows a text box by activating its object, filling in the message and placing it at the pointer.
 * While it is active, Update repeats the placement each frame, and hiding it clears the text
 * through OnDisable.
 */
#include "framework/ui/tooltip.h"

#include "framework/ui/overlay_placement.h"

namespace MirellFramework::UI {

void Tooltip::Awake() { _layoutElement = engine::Ref<engine::LayoutElement>(GetComponent<engine::LayoutElement>()); }

void Tooltip::Start() {
  if (!_parentCanvas) _parentCanvas = engine::Ref<engine::Canvas>(gameObject()->GetComponentInParent<engine::Canvas>(true));
}

void Tooltip::ShowTooltip(const TooltipSettings* settings) {
  if (!settings) return;
  gameObject()->SetActive(true);
  // Start may not have run yet on the first show, so the canvas is looked up here as well; without
  // it the placement below would be skipped.
  if (!_parentCanvas) _parentCanvas = engine::Ref<engine::Canvas>(gameObject()->GetComponentInParent<engine::Canvas>(true));
  OnShowTooltip(*settings);
  UpdateTooltipPosition();
}

void Tooltip::OnShowTooltip(const TooltipSettings& settings) {
  if (engine::Text* t = textComponent.Get()) t->text = settings.message;
  if (engine::LayoutElement* l = _layoutElement.Get(); l && settings.preferredWidth > 0)
    l->preferredWidthValue = static_cast<float>(settings.preferredWidth);
}

void Tooltip::UpdateTooltipPosition() {
  if (!followCursor || !_parentCanvas) return;
  PlaceAtPointer(gameObject(), _parentCanvas.Get());
}

void Tooltip::HideTooltip() { gameObject()->SetActive(false); }

void Tooltip::OnDisable() {
  // Clearing here covers every way of deactivating the object, not just HideTooltip.
  if (engine::Text* t = textComponent.Get()) t->text.clear();
}

}  // namespace MirellFramework::UI
