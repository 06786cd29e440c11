#pragma once
// Pointer events: the data of one pointer, the handler interfaces that components implement,
// and the calls that deliver an event to an object or to the nearest handler above it.
//
//   class Slot : public engine::Behaviour, public engine::IPointerClickHandler {
//     void OnPointerClick(engine::PointerEventData& e) override { ... }
//   };

#include <functional>
#include <vector>

#include "platform/engine/failure.h"
#include "platform/engine/object.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  Vector2 screenPosition;
  Vector3 worldPosition;
  int sortingOrder = 0;
  int depth = 0;
  bool isValid() const { return gameObject != nullptr; }
};

class PointerEventData {
 public:
  // Touches count from 0; the mouse buttons are -1 (left), -2 (right), -3 (middle).
  int pointerId = -1;
  PointerButton button = PointerButton::Left;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  // The object the pointer is over (the deepest one that got an enter), and every object it is
  // inside of that got an enter.
  GameObject* pointerEnter = nullptr;
  std::vector<GameObject*> hovered;
  // The object that took the press (its down handler, or the click handler above the hit).
  GameObject* pointerPress = nullptr;
  GameObject* rawPointerPress = nullptr;
  GameObject* lastPress = nullptr;
  // The object that handles the drag; a begin-drag handler may set it to none to refuse.
  GameObject* pointerDrag = nullptr;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  bool eligibleForClick = false;
  bool dragging = false;
  // Cleared by an initialise-potential-drag handler to start the drag at the first movement.
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0;
  double pressTime = 0;
  bool holdSent = false;
  bool used = false;

  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.SqrLength() > 0; }
  // Cameras of the canvases hit at press and now (none for overlays).
  Camera* pressEventCamera() const;
  Camera* enterEventCamera() const;
};

// ---- handler interfaces ----
struct IEventHandler {
  virtual ~IEventHandler() = default;
};
struct IPointerEnterHandler : virtual IEventHandler {
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler : virtual IEventHandler {
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler : virtual IEventHandler {
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler : virtual IEventHandler {
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler : virtual IEventHandler {
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Sent once when a press lasts EventSystem::holdSeconds without a drag.
struct IPointerHoldHandler : virtual IEventHandler {
  virtual void OnPointerHold(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventHandler {
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventHandler {
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler : virtual IEventHandler {
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler : virtual IEventHandler {
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler : virtual IEventHandler {
  virtual void OnDrop(PointerEventData& e) = 0;
};
struct IScrollHandler : virtual IEventHandler {
  virtual void OnScroll(PointerEventData& e) = 0;
};
struct ISelectHandler : virtual IEventHandler {
  virtual void OnSelect() = 0;
};
struct IDeselectHandler : virtual IEventHandler {
  virtual void OnDeselect() = 0;
};

// ---- delivery ----
namespace events {

// Whether the component takes events now (a behaviour must be active and enabled).
bool Accepts(const Component* c);

// Calls the handler of type H on every accepting component of the object; whether any took it.
template <class H, class F>
bool Execute(GameObject* target, F&& call) {
  if (!target || !target->IsAlive()) return false;
  bool handled = false;
  // Handlers may add or remove components: walk a copy.
  std::vector<Ref<Component>> list;
  for (const auto& c : target->components()) list.emplace_back(c.get());
  for (auto& r : list) {
    Component* c = r.Get();
    if (!c || !Accepts(c)) continue;
    if (auto* h = dynamic_cast<H*>(c)) {
      Guarded(CallSite("Event handler", c), [&] { call(*h); });
      handled = true;
    }
  }
  return handled;
}

// The nearest object at or above start with an accepting handler of type H, or none.
template <class H>
GameObject* GetEventHandler(GameObject* start) {
  for (GameObject* g = start; g; g = g->parent()) {
    if (!g->IsAlive()) return nullptr;
    for (const auto& c : g->components())
      if (c->IsAlive() && dynamic_cast<H*>(c.get()) && Accepts(c.get())) return g;
  }
  return nullptr;
}

// Delivers to the nearest handler at or above start; the object that took it, or none.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& call) {
  GameObject* g = GetEventHandler<H>(start);
  if (g) Execute<H>(g, call);
  return g;
}

// Shortcuts for forwarding a drag to a parent: the nearest handler from start upwards.
GameObject* ForwardBeginDrag(GameObject* start, PointerEventData& e);
GameObject* ForwardDrag(GameObject* start, PointerEventData& e);
GameObject* ForwardEndDrag(GameObject* start, PointerEventData& e);
GameObject* ForwardClick(GameObject* start, PointerEventData& e);

}  // namespace events
}  // namespace engine
