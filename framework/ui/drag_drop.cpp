/*
 * Carries a drag from start to end: an icon is created on the canvas, moved with each drag event
 * and destroyed at the end, while containers colour their borders and pass on what was dropped.
 * Source and container know each other only through the pointer event, whose pointerDrag names the
 * dragged object. An empty _activeIcon means there is nothing to move.
 */
#include "framework/ui/drag_drop.h"

namespace MirellFramework::UI {

void DragElement::Awake() {
  if (engine::Image* h = _dragHighlightImage.Get()) h->SetEnabled(false);
}

engine::GameObject* DragElement::CreateDragIcon(engine::Image* sourceImage) {
  engine::GameObject* icon = engine::GameObject::Create("icon");
  auto* image = icon->AddComponent<engine::Image>();
  image->type = engine::ImageType::Sliced;
  if (sourceImage) image->sprite = sourceImage->sprite;
  return icon;
}

void DragElement::OnBeginDrag(engine::PointerEventData& e) {
  if (_disableDrag) {
    // With no dragged object in the event, a container entered with it does not light up.
    e.pointerDrag = nullptr;
    return;
  }
  engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>(true);
  if (!canvas) return;
  engine::GameObject* icon = CreateDragIcon(_iconSourceImage.Get());
  if (!icon) return;
  icon->SetParent(canvas->gameObject());
  // The last sibling is drawn on top, so the icon is not hidden behind other children of the
  // canvas.
  icon->SetAsLastSibling();
  icon->rectTransform().sizeDelta = _iconDimensions;
  auto* group = icon->AddComponent<engine::CanvasGroup>();
  // The icon lies under the pointer; if it caught raycasts, it would hide the containers below
  // from the drop.
  group->blocksRaycasts = false;
  _activeIcon = engine::Ref<engine::GameObject>(icon);
  if (engine::Image* h = _dragHighlightImage.Get()) h->SetEnabled(true);
  _activePlane = engine::Ref<engine::GameObject>(_dragAlongSurfaces ? gameObject() : canvas->gameObject());
  SetDraggedPosition(e);
}

void DragElement::OnDrag(engine::PointerEventData& e) {
  if (_disableDrag) return;
  SetDraggedPosition(e);
}

void DragElement::SetDraggedPosition(engine::PointerEventData& e) {
  engine::GameObject* icon = _activeIcon.Get();
  if (!icon) return;
  // Over empty space the last surface stays the plane, so the icon keeps moving on it.
  if (_dragAlongSurfaces && e.pointerEnter && e.pointerEnter->IsAlive())
    _activePlane = engine::Ref<engine::GameObject>(e.pointerEnter);
  engine::GameObject* plane = _activePlane.Get();
  if (!plane) return;
  engine::Vector3 world;
  // If the pointer does not project onto the plane, the icon keeps its position and rotation.
  if (engine::rects::ScreenPointToWorldPointInRectangle(plane, e.position, e.pressEventCamera(), world)) {
    engine::rects::SetWorldPosition(icon, world);
    engine::rects::SetWorldRotation(icon, engine::rects::WorldRotation(plane));
  }
}

void DragElement::OnEndDrag(engine::PointerEventData&) {
  if (_disableDrag) return;
  if (engine::GameObject* icon = _activeIcon.Get()) engine::Destroy(icon);
  _activeIcon.Reset();
  if (engine::Image* h = _dragHighlightImage.Get()) h->SetEnabled(false);
}

void DropContainer::Awake() {
  // Taken once, so a border colour set elsewhere later is replaced by this one when a highlight
  // ends.
  if (engine::Image* b = _bordersImage.Get()) _defaultContainerColor = b->color;
}

void DropContainer::HighlightContainer(bool highlight) {
  if (engine::Image* b = _bordersImage.Get()) b->color = highlight ? _highlightColor : _defaultContainerColor;
}

void DropContainer::OnPointerEnter(engine::PointerEventData& e) {
  // A pointer that merely hovers, with no drag in progress, changes nothing.
  if (e.pointerDrag && e.dragging) HighlightContainer(true);
}

void DropContainer::OnPointerExit(engine::PointerEventData&) { HighlightContainer(false); }

void DropContainer::OnDrop(engine::PointerEventData& e) {
  // The drop ends the highlight itself, without waiting for the pointer to leave.
  HighlightContainer(false);
  if (OnReceiveDrop.listenerCount() > 0) OnReceiveDrop.Invoke(this, e.pointerDrag);
}

}  // namespace MirellFramework::UI
