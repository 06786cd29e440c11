#pragma once
// The event system of a device: hit-tests the canvases top-down and delivers pointer events.
//
// Order of delivery:
//   press:    enter (objects newly under the pointer), down, initialise-potential-drag
//   movement: exit and enter as the object under the pointer changes (also during a drag);
//             begin drag once the pointer has moved dragThreshold pixels from the press, then
//             drag at every movement. When the drag starts on another object than the one
//             that took the press, the press object gets its up at once and no click follows.
//   release:  up (to the press object), then click (when released over the object that took
//             the press) or drop (over the object under the pointer, when dragging), then end drag.
//   hold:     one hold event when a press lasts holdSeconds without a drag.

#include <map>
#include <memory>
#include <vector>

#include "platform/ui/events.h"

namespace engine {

class Canvas;
class Input;

class EventSystem {
 public:
  EventSystem();

  // Pixels the pointer must move before a drag begins.
  int pixelDragThreshold = 10;
  // Seconds of real time before a still press sends its hold event.
  double holdSeconds = 0.5;
  // Seconds between two clicks that count as one double click.
  double doubleClickSeconds = 0.3;
  // Processing can be switched off (no event is sent, the state is kept).
  bool enabled = true;

  // round(5 x dpi / 100) with halves to even; 8 when the density is unknown (0).
  static int DragThresholdForDpi(float dpi);

  // Every hit at a screen point, topmost first.
  std::vector<RaycastResult> RaycastAll(Vector2 screen) const;
  RaycastResult Raycast(Vector2 screen) const;

  // Whether a pointer is over an object that catches pointer events (any pointer when id is none).
  bool IsPointerOverGameObject(int pointerId = -1) const;

  // The selected object (a focused text field).
  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* g);

  // Data of a pointer being tracked; none when unknown.
  PointerEventData* GetPointerData(int pointerId);
  // Pointers pressed now.
  std::vector<const PointerEventData*> pressedPointers() const;

  // Called by Input as it applies raw events.
  void OnPointerDown(int pointerId, PointerButton button, Vector2 position);
  void OnPointerMove(int pointerId, Vector2 position);
  void OnPointerUp(int pointerId, PointerButton button, Vector2 position);
  void OnScroll(Vector2 position, Vector2 delta);
  // Once per frame after the raw events: hover under still pointers, hold events.
  void Tick(const Input& input);

 private:
  struct SavedRaycast {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
  };
  // Objects named by the data are kept as weak handles between calls, since they may be
  // destroyed in between.
  struct Pointer {
    PointerEventData data;
    bool pressed = false;
    bool isTouch = false;
    Ref<GameObject> press, rawPress, lastPress, drag, enter;
    std::vector<Ref<GameObject>> hovered;
    SavedRaycast current, atPress;
  };
  static void SyncIn(Pointer& p);
  static void SyncOut(Pointer& p);
  Pointer& GetOrCreate(int id);
  void Update(Pointer& p, Vector2 position);
  void HandleEnterExit(PointerEventData& e, GameObject* target);
  void Press(Pointer& p);
  void Release(Pointer& p);
  void Drag(Pointer& p);
  void Deselect(GameObject* pressed);
  int PressKey(int pointerId, PointerButton button) const;

  std::map<int, Pointer> pointers_;
  Ref<GameObject> selected_;
};

}  // namespace engine
