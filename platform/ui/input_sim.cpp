/*
 * Plays the part of a user on a headless device. Canvas points and objects are converted to screen
 * points, events are queued on the device's Input, and the device is stepped so that each event is
 * applied before the next is queued. Screen points are computed at the time of the call, so an
 * object that moves afterwards needs a new one.
 */
#include "platform/ui/input_sim.h"

#include "platform/ui/canvas.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_system.h"

namespace engine {

Input& InputSimulator::input() const { return UiSystem::Of(device_.device()).input(); }

Vector2 InputSimulator::OnCanvas(const Canvas* canvas, Vector2 p) const {
  // The scope is opened before any canvas is touched, as in the other position helpers.
  DeviceScope scope(device_.device());
  if (!canvas) return p;
  const Canvas* root = canvas->rootCanvas();
  Rect r = root->RootRect();
  // The point counts from the corner of the root rectangle, while the matrix expects local
  // coordinates. If that rectangle starts at (-540, -960), the point (540, 1500) becomes local (0,
  // 540). A nested canvas is measured on its root.
  Vector2 world = root->RootMatrix().Apply(p + r.min());
  return rects::WorldToScreenPoint(root->eventCamera(), {world.x, world.y, root->RootMatrix().z});
}

Vector2 InputSimulator::CenterOf(const GameObject* g) const {
  DeviceScope scope(device_.device());
  Canvas* c = rects::FindCanvas(g);
  Rect b = rects::ScreenBounds(g, c ? c->eventCamera() : nullptr);
  return b.center();
}

Vector2 InputSimulator::At(const std::string& path) const {
  DeviceScope scope(device_.device());
  GameObject* g = device_->world().Find(path);
  if (!g) {
    LogError("InputSimulator: no object at " + path);
    return {-1, -1};
  }
  return CenterOf(g);
}

void InputSimulator::Down(Vector2 s) {
  // A negative pointer is the mouse; anything else is a finger number.
  if (pointer_ < 0)
    input().QueueMouseButton(0, true, s);
  else
    input().QueueTouch(pointer_, TouchPhase::Began, s);
  last_ = s;
  device_.StepFrame();
}

void InputSimulator::Move(Vector2 s) {
  if (pointer_ < 0)
    input().QueueMouseMove(s);
  else
    input().QueueTouch(pointer_, TouchPhase::Moved, s);
  last_ = s;
  device_.StepFrame();
}

void InputSimulator::Up(Vector2 s) {
  if (pointer_ < 0)
    input().QueueMouseButton(0, false, s);
  else
    input().QueueTouch(pointer_, TouchPhase::Ended, s);
  last_ = s;
  device_.StepFrame();
}

void InputSimulator::Tap(Vector2 s) {
  Down(s);
  Up(s);
}

void InputSimulator::Drag(const std::vector<Vector2>& path, int steps) {
  if (path.empty()) return;
  steps = std::max(1, steps);
  Down(path.front());
  // Starts at step 1 because Down already covers the first point. Three points with 4 steps take 1
  // + 8 + 1 = 10 frames; a single point becomes a tap.
  for (size_t i = 1; i < path.size(); ++i)
    for (int k = 1; k <= steps; ++k) Move(Vector2::LerpUnclamped(path[i - 1], path[i], static_cast<float>(k) / steps));
  Up(path.back());
}

void InputSimulator::Hold(Vector2 s, double seconds) {
  Down(s);
  device_.Advance(seconds);
  Up(s);
}

void InputSimulator::Type(const std::string& utf8) {
  input().QueueText(utf8);
  device_.StepFrame();
}

void InputSimulator::Press(Key key) {
  input().QueueKey(key, true);
  device_.StepFrame();
  input().QueueKey(key, false);
  device_.StepFrame();
}

void InputSimulator::Back() {
  // The device's own back key and the Escape key event are both raised, so code listening to
  // either one reacts.
  device_->PressBackKey();
  input().QueueKey(Key::Escape, true);
  device_.StepFrame();
  input().QueueKey(Key::Escape, false);
  device_.StepFrame();
}

void InputSimulator::Hover(Vector2 s) {
  // Uses the mouse whatever pointer is selected.
  input().QueueMouseMove(s);
  device_.StepFrame();
}

}  // namespace engine
