/*
 * Turns raw pointer calls into handler events: a call finds or creates the pointer's record,
 * hit-tests the position, updates hover, then runs the press, drag or release steps on the
 * record's event data. Between calls the objects are held as weak handles. SyncIn turns them into
 * plain pointers before the data is used and SyncOut stores them back, so an entry point that
 * changes them must end with SyncOut or erase the record. Tick repeats the hit test for pointers
 * that did not move.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/device.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_walk.h"

namespace engine {

EventSystem::EventSystem() {
  if (Device* d = Device::CurrentOrNull()) pixelDragThreshold = DragThresholdForDpi(d->facts().dpi);
}

int EventSystem::DragThresholdForDpi(float dpi) {
  if (dpi <= 0) return 8;
  // 160 dpi gives 5 * 1.6 = 8 pixels and 96 dpi gives 4.8, rounded to 5, so the drag distance
  // keeps about the same physical length across screens.
  return mathf::RoundToInt(5.0f * (dpi / 100.0f));
}

namespace {
// Searches upwards from the layer's object for an active raycaster and stops at the first other
// object with a Canvas. That object's own raycaster still counts because the canvas test comes
// second: a nested canvas can be served by its enclosing canvas, but not by one further up.
bool HasRaycaster(Canvas* layer) {
  for (GameObject* g = layer->gameObject(); g; g = g->parent()) {
    if (auto* r = g->GetComponent<GraphicRaycaster>(); r && r->isActiveAndEnabled()) return true;
    if (g->GetComponent<Canvas>() && g != layer->gameObject()) break;
  }
  return false;
}
}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) const {
  std::vector<RaycastResult> out;
  Device* d = Device::CurrentOrNull();
  if (!d) return out;
  std::vector<Canvas*> layers = UiSystem::Of(*d).SortedLayers();
  // Topmost layer first; within a layer, the last drawn first.
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    Canvas* layer = *it;
    if (!HasRaycaster(layer)) continue;
    std::vector<RaycastResult> hits;
    int depth = 0;
    detail::WalkLayer(layer, [&](const detail::WalkNode& n) {
      // Counted before the tests below, so skipped nodes use up a number too and depth reflects
      // the drawing order.
      ++depth;
      if (!n.blocksRaycasts) return true;  // children can still not block: groups combine down
      if (n.clip && !n.clip->Contains(screen)) return true;
      for (Graphic* graphic : n.graphics) {
        if (!graphic->raycastTarget) continue;
        // The point is taken back through the node's transform, so HitTest compares it with the
        // rect in local coordinates even when the node is turned or scaled.
        Vector2 local = n.toScreen.Inverse().Apply(screen);
        if (!graphic->HitTest(local, n.rect)) continue;
        RaycastResult r;
        r.gameObject = n.object;
        r.graphic = graphic;
        r.canvas = layer;
        r.screenPosition = screen;
        Affine2 world = rects::LocalToWorld(n.object);
        Vector2 w = world.Apply(local);
        r.worldPosition = {w.x, w.y, world.z};
        r.sortingOrder = layer->effectiveSortingOrder();
        r.depth = depth;
        hits.push_back(r);
        // One hit per object: the first graphic that accepts the point stands for it.
        break;
      }
      return true;
    });
    // Hits at depths 2, 5 and 9 come out as 9, 5, 2. Sorting inside the layer before appending
    // keeps a higher layer's hits ahead of a lower one's, whatever their depth.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    out.insert(out.end(), hits.begin(), hits.end());
  }
  return out;
}

RaycastResult EventSystem::Raycast(Vector2 screen) const {
  auto all = RaycastAll(screen);
  return all.empty() ? RaycastResult{} : all.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  for (const auto& [id, p] : pointers_) {
    // -1 is a wildcard here although it is also the left button's key: it looks at every tracked
    // pointer, touches included.
    if (pointerId != -1 && id != pointerId) continue;
    if (p.data.pointerEnter) return true;
  }
  return false;
}

void EventSystem::SetSelectedGameObject(GameObject* g) {
  GameObject* old = selected_.Get();
  if (old == g) return;
  // Changed before either handler runs, so both already read the new selection, and a handler that
  // selects the same object again returns at the test above.
  selected_ = Ref<GameObject>(g);
  if (old) events::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (g) events::Execute<ISelectHandler>(g, [](ISelectHandler& h) { h.OnSelect(); });
}

PointerEventData* EventSystem::GetPointerData(int pointerId) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return nullptr;
  // Objects destroyed since the last event read as null after this. The returned address lies
  // inside the map entry, so it ends with the entry when a touch is lifted.
  SyncIn(it->second);
  return &it->second.data;
}

std::vector<const PointerEventData*> EventSystem::pressedPointers() const {
  std::vector<const PointerEventData*> out;
  for (const auto& [id, p] : pointers_)
    if (p.pressed) out.push_back(&p.data);
  return out;
}

int EventSystem::PressKey(int pointerId, PointerButton button) const {
  if (pointerId >= 0) return pointerId;
  // One key per mouse button: Left (0) gives -1, Right (1) gives -2, Middle (2) gives -3. Touch
  // ids are used unchanged.
  return -1 - static_cast<int>(button);
}

void EventSystem::SyncIn(Pointer& p) {
  PointerEventData& e = p.data;
  e.pointerPress = p.press.Get();
  e.rawPointerPress = p.rawPress.Get();
  e.lastPress = p.lastPress.Get();
  e.pointerDrag = p.drag.Get();
  e.pointerEnter = p.enter.Get();
  e.hovered.clear();
  for (auto& h : p.hovered)
    if (GameObject* g = h.Get()) e.hovered.push_back(g);
  // Only the object fields of the two raycasts are reloaded; positions, depth and sorting order
  // stay as stored in the data.
  e.pointerCurrentRaycast.gameObject = p.current.gameObject.Get();
  e.pointerCurrentRaycast.graphic = p.current.graphic.Get();
  e.pointerCurrentRaycast.canvas = p.current.canvas.Get();
  e.pointerPressRaycast.gameObject = p.atPress.gameObject.Get();
  e.pointerPressRaycast.graphic = p.atPress.graphic.Get();
  e.pointerPressRaycast.canvas = p.atPress.canvas.Get();
}

// Runs after the handlers, so what they changed in the data, such as a cleared pointerDrag,
// carries over to the next call.
void EventSystem::SyncOut(Pointer& p) {
  PointerEventData& e = p.data;
  p.press = Ref<GameObject>(e.pointerPress);
  p.rawPress = Ref<GameObject>(e.rawPointerPress);
  p.lastPress = Ref<GameObject>(e.lastPress);
  p.drag = Ref<GameObject>(e.pointerDrag);
  p.enter = Ref<GameObject>(e.pointerEnter);
  p.hovered.clear();
  for (GameObject* g : e.hovered) p.hovered.emplace_back(g);
  p.current = {Ref<GameObject>(e.pointerCurrentRaycast.gameObject), Ref<Graphic>(e.pointerCurrentRaycast.graphic),
               Ref<Canvas>(e.pointerCurrentRaycast.canvas)};
  p.atPress = {Ref<GameObject>(e.pointerPressRaycast.gameObject), Ref<Graphic>(e.pointerPressRaycast.graphic),
               Ref<Canvas>(e.pointerPressRaycast.canvas)};
}

EventSystem::Pointer& EventSystem::GetOrCreate(int id) {
  auto it = pointers_.find(id);
  if (it != pointers_.end()) {
    SyncIn(it->second);
    return it->second;
  }
  // std::map keeps references valid when other entries are added; OnPointerDown relies on this
  // when it holds two records at once.
  Pointer& p = pointers_[id];
  p.data.pointerId = id;
  p.isTouch = id >= 0;
  // Reverses PressKey: id -2 gives 1, the right button. Touches act as the left button.
  p.data.button = id >= 0 ? PointerButton::Left : static_cast<PointerButton>(-1 - id);
  return p;
}

void EventSystem::Update(Pointer& p, Vector2 position) {
  // Must come before the position is overwritten. A second call with the same position would
  // reduce the delta to zero and Drag would then ignore the movement.
  p.data.delta = position - p.data.position;
  p.data.position = position;
  p.data.pointerCurrentRaycast = Raycast(position);
}

// Exits run from the old object upwards and enters from the target upwards, both stopping below
// the nearest common ancestor. Moving between siblings A and B in a panel sends an exit to A and
// an enter to B, while the panel hears nothing.
void EventSystem::HandleEnterExit(PointerEventData& e, GameObject* target) {
  if (!target || !e.pointerEnter) {
    // Also reached with a target when the object last entered is gone: ancestors still listed get
    // their exit here and a fresh enter below. The loop walks a copy of weak handles because an
    // exit handler may destroy objects.
    for (auto& r : std::vector<Ref<GameObject>>(e.hovered.begin(), e.hovered.end()))
      if (GameObject* h = r.Get()) events::Execute<IPointerExitHandler>(h, [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
    e.hovered.clear();
    if (!target) {
      e.pointerEnter = nullptr;
      return;
    }
  }
  if (e.pointerEnter == target && target) return;
  // The nearest common ancestor keeps its hover.
  GameObject* common = nullptr;
  for (GameObject* a = e.pointerEnter; a && !common; a = a->parent())
    for (GameObject* b = target; b; b = b->parent())
      if (a == b) {
        common = a;
        break;
      }
  if (e.pointerEnter) {
    for (GameObject* t = e.pointerEnter; t && t != common; t = t->parent()) {
      // Shows whether the exit handler destroyed the object; if so, its parent link must not be
      // read and the walk ends.
      Ref<GameObject> keep(t);
      events::Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
      std::erase(e.hovered, t);
      if (!keep) break;
    }
  }
  // Set between the two walks: exit handlers above still read the old object, enter handlers below
  // read the new one.
  e.pointerEnter = target;
  // Collected before any enter handler runs, so one that reparents objects does not change who is
  // entered.
  std::vector<GameObject*> entering;
  for (GameObject* t = target; t && t != common; t = t->parent()) entering.push_back(t);
  for (GameObject* t : entering) {
    if (!t->IsAlive()) continue;
    events::Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& x) { x.OnPointerEnter(e); });
    e.hovered.push_back(t);
  }
}

void EventSystem::Deselect(GameObject* pressed) {
  GameObject* sel = selected_.Get();
  if (!sel) return;
  // Compares the nearest select handler at or above the press, so pressing a child of the selected
  // field keeps it selected, while pressing empty space finds none and clears it.
  GameObject* handler = events::GetEventHandler<ISelectHandler>(pressed);
  if (handler != sel) SetSelectedGameObject(nullptr);
}

void EventSystem::Press(Pointer& p) {
  PointerEventData& e = p.data;
  Device& d = Device::Current();
  double now = d.time().realtimeSinceStartup();
  GameObject* over = e.pointerCurrentRaycast.gameObject;
  p.pressed = true;
  e.eligibleForClick = true;
  e.delta = {};
  e.dragging = false;
  // Reset before OnInitializePotentialDrag is sent below, since that handler may clear it for this
  // press.
  e.useDragThreshold = true;
  e.pressPosition = e.position;
  e.pointerPressRaycast = e.pointerCurrentRaycast;
  e.pressTime = now;
  e.holdSent = false;
  e.used = false;
  // Comes before the down event, so a selection made by OnPointerDown is not cleared again.
  Deselect(over);
  GameObject* pressed = events::ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
  // Without a down handler the click handler takes the press, so Release can still match it for a
  // click.
  if (!pressed) pressed = events::GetEventHandler<IPointerClickHandler>(over);
  // With the default 0.3 s, presses of one object at 1.0 s and 1.2 s count 1 and 2, and another at
  // 1.6 s starts again at 1. The time runs from press to press; lastPress comes from Release.
  if (pressed == e.lastPress && now - e.clickTime < doubleClickSeconds)
    ++e.clickCount;
  else
    e.clickCount = 1;
  e.clickTime = now;
  e.pointerPress = pressed;
  e.rawPointerPress = over;
  // Looked up separately from the press object, so a button inside a list can take the press while
  // the list takes the drag.
  e.pointerDrag = events::GetEventHandler<IDragHandler>(over);
  if (e.pointerDrag)
    events::Execute<IInitializePotentialDragHandler>(
        e.pointerDrag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::Release(Pointer& p) {
  PointerEventData& e = p.data;
  GameObject* over = e.pointerCurrentRaycast.gameObject;
  p.pressed = false;
  if (e.pointerPress) events::Execute<IPointerUpHandler>(e.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  GameObject* clickHandler = events::GetEventHandler<IPointerClickHandler>(over);
  // Releasing over a child of the press object still clicks, since the handler is searched
  // upwards. A drop is tried only when no click is sent: an object that took both press and drag
  // and is released over itself gets click, then end drag.
  if (e.pointerPress && e.pointerPress == clickHandler && e.eligibleForClick) {
    events::Execute<IPointerClickHandler>(e.pointerPress, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  } else if (e.pointerDrag && e.dragging) {
    events::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(e); });
  }
  if (e.pointerDrag && e.dragging)
    events::Execute<IEndDragHandler>(e.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  e.eligibleForClick = false;
  // Must be copied before pointerPress is cleared; the next Press compares it when counting
  // clicks.
  e.lastPress = e.pointerPress;
  e.pointerPress = nullptr;
  e.rawPointerPress = nullptr;
  e.dragging = false;
  e.pointerDrag = nullptr;
}

void EventSystem::Drag(Pointer& p) {
  PointerEventData& e = p.data;
  if (!p.pressed || !e.IsPointerMoving() || !e.pointerDrag) return;
  if (!e.dragging) {
    float threshold = static_cast<float>(pixelDragThreshold);
    // Squared lengths avoid a root: with a threshold of 10, a move of (6, 8) gives 100 >= 100 and
    // starts the drag.
    bool start = !e.useDragThreshold || (e.pressPosition - e.position).SqrLength() >= threshold * threshold;
    if (start) {
      events::Execute<IBeginDragHandler>(e.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
      e.dragging = true;
    }
  }
  if (e.dragging) {
    // Also true when OnBeginDrag refused by clearing pointerDrag, so a refused drag still costs
    // the press object its click.
    if (e.pointerPress != e.pointerDrag) {
      if (e.pointerPress) events::Execute<IPointerUpHandler>(e.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
      e.eligibleForClick = false;
      e.pointerPress = nullptr;
      e.rawPointerPress = nullptr;
    }
    if (e.pointerDrag) events::Execute<IDragHandler>(e.pointerDrag, [&](IDragHandler& h) { h.OnDrag(e); });
  }
}

void EventSystem::OnPointerDown(int pointerId, PointerButton button, Vector2 position) {
  if (!enabled) return;
  int key = PressKey(pointerId, button);
  Pointer& p = GetOrCreate(key);
  Update(p, position);
  if (pointerId < 0 && key != -1) {
    // Secondary mouse buttons share the hover of the primary one.
    Pointer& primary = GetOrCreate(-1);
    Update(primary, position);
    HandleEnterExit(primary.data, primary.data.pointerCurrentRaycast.gameObject);
  } else {
    HandleEnterExit(p.data, p.data.pointerCurrentRaycast.gameObject);
  }
  Press(p);
  SyncOut(p);
  // Only a secondary button changed the primary record above, so only then is it stored as well.
  if (auto it = pointers_.find(-1); pointerId < 0 && key != -1 && it != pointers_.end()) SyncOut(it->second);
}

void EventSystem::OnPointerMove(int pointerId, Vector2 position) {
  if (!enabled) return;
  if (pointerId < 0) {
    for (int key : {-1, -2, -3}) {
      // The left record is created at the first movement so that hover works without a press; the
      // other buttons are followed only once they have a record. Each record can run its own drag.
      if (key != -1 && !pointers_.count(key)) continue;
      Pointer& p = GetOrCreate(key);
      Update(p, position);
      if (key == -1) HandleEnterExit(p.data, p.data.pointerCurrentRaycast.gameObject);
      Drag(p);
      SyncOut(p);
    }
    return;
  }
  Pointer& p = GetOrCreate(pointerId);
  Update(p, position);
  if (p.pressed) HandleEnterExit(p.data, p.data.pointerCurrentRaycast.gameObject);
  Drag(p);
  SyncOut(p);
}

void EventSystem::OnPointerUp(int pointerId, PointerButton button, Vector2 position) {
  if (!enabled) return;
  int key = PressKey(pointerId, button);
  Pointer& p = GetOrCreate(key);
  // A release at a new position counts as a last movement and may still begin or continue a drag.
  // At the same position only the hit test is repeated, as objects may have moved.
  if (p.data.position != position) {
    Update(p, position);
    if (key == -1 || pointerId >= 0) HandleEnterExit(p.data, p.data.pointerCurrentRaycast.gameObject);
    Drag(p);
  } else {
    p.data.delta = {};
    p.data.pointerCurrentRaycast = Raycast(position);
  }
  Release(p);
  if (p.isTouch) {
    // A lifted finger hovers nothing.
    HandleEnterExit(p.data, nullptr);
    // p refers into this entry, so nothing may touch it afterwards, SyncOut included.
    pointers_.erase(key);
    return;
  }
  SyncOut(p);
}

void EventSystem::OnScroll(Vector2 position, Vector2 delta) {
  if (!enabled) return;
  Pointer& p = GetOrCreate(-1);
  Update(p, position);
  p.data.scrollDelta = delta;
  events::ExecuteHierarchy<IScrollHandler>(p.data.pointerCurrentRaycast.gameObject,
                                           [&](IScrollHandler& h) { h.OnScroll(p.data); });
  // The amount exists only during delivery; left in place, it would show up in later events of
  // this pointer.
  p.data.scrollDelta = {};
  SyncOut(p);
}

void EventSystem::Tick(const Input& input) {
  if (!enabled) return;
  Device& d = Device::Current();
  double now = d.time().realtimeSinceStartup();
  for (auto& [id, p] : pointers_) {
    SyncIn(p);
    PointerEventData& e = p.data;
    // Objects may move under a still pointer.
    if (id == -1 ? input.mousePresent() : p.pressed) {
      e.pointerCurrentRaycast = Raycast(e.position);
      e.delta = {};
      HandleEnterExit(e, e.pointerCurrentRaycast.gameObject);
    }
    // With the default 0.5 s, a press at 2.0 s sends its hold at the first Tick from 2.5 s on.
    // holdSent blocks repeats until the next Press clears it.
    if (p.pressed && !e.dragging && !e.holdSent && e.pointerPress && now - e.pressTime >= holdSeconds) {
      e.holdSent = true;
      events::ExecuteHierarchy<IPointerHoldHandler>(e.pointerPress, [&](IPointerHoldHandler& h) { h.OnPointerHold(e); });
    }
    SyncOut(p);
  }
}

}  // namespace engine
