/*
 * Finds the cameras behind a pointer's hits, decides which components may receive events, and
 * forwards drags and clicks up the hierarchy.
 */
#include "platform/ui/events.h"

#include "platform/ui/canvas.h"

namespace engine {

namespace {
Camera* CameraOf(const RaycastResult& r) { return r.canvas ? r.canvas->eventCamera() : nullptr; }
}  // namespace

Camera* PointerEventData::pressEventCamera() const { return CameraOf(pointerPressRaycast); }
Camera* PointerEventData::enterEventCamera() const { return CameraOf(pointerCurrentRaycast); }

namespace events {

bool Accepts(const Component* c) {
  if (!c || !c->IsAlive()) return false;
  // A component that is no Behaviour has no enabled state, so its object's activity decides.
  // Refused handlers are passed over, and GetEventHandler goes on to the parents.
  if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
  return c->gameObject() && c->gameObject()->activeInHierarchy();
}

// The search includes start: a handler forwarding from its own callback must pass its parent, or
// the event comes back to it.
GameObject* ForwardBeginDrag(GameObject* start, PointerEventData& e) {
  return ExecuteHierarchy<IBeginDragHandler>(start, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
}
GameObject* ForwardDrag(GameObject* start, PointerEventData& e) {
  return ExecuteHierarchy<IDragHandler>(start, [&](IDragHandler& h) { h.OnDrag(e); });
}
GameObject* ForwardEndDrag(GameObject* start, PointerEventData& e) {
  return ExecuteHierarchy<IEndDragHandler>(start, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
}
GameObject* ForwardClick(GameObject* start, PointerEventData& e) {
  return ExecuteHierarchy<IPointerClickHandler>(start, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
}

}  // namespace events
}  // namespace engine
