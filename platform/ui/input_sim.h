#pragma once
// Input for headless tests: taps, drags along a path, holds, typed text and keys, at screen
// points, at canvas coordinates or at a widget found by its path; each call steps the frames
// it needs.
//
//   engine::InputSimulator input(headless);
//   input.Tap(input.At("Canvas/Panel/Ok"));
//   input.Drag({input.At("Canvas/Card"), input.OnCanvas(canvas, {540, 1500})});

#include <string>
#include <vector>

#include "platform/engine/headless.h"
#include "platform/ui/input.h"

namespace engine {

class Canvas;

class InputSimulator {
 public:
  // pointer: a touch finger (0, 1, ...) or Input::kMouse.
  explicit InputSimulator(HeadlessDevice& device, int pointer = 0) : device_(device), pointer_(pointer) {}
  void UsePointer(int pointer) { pointer_ = pointer; }

  // A point in canvas units (origin at the canvas's bottom-left corner) as a screen point.
  Vector2 OnCanvas(const Canvas* canvas, Vector2 canvasPoint) const;
  // The screen point at the centre of the object found by path ("Root/Child"); logs an error
  // and gives (-1, -1) when there is none.
  Vector2 At(const std::string& path) const;
  Vector2 CenterOf(const GameObject* object) const;

  // One frame each.
  void Down(Vector2 screen);
  void Move(Vector2 screen);
  void Up(Vector2 screen);
  // Down in one frame, up in the next.
  void Tap(Vector2 screen);
  // Down at the first point, then moves to each next point in `steps` frames, up at the last.
  void Drag(const std::vector<Vector2>& path, int steps = 4);
  // Down, still for the given seconds of frames, up.
  void Hold(Vector2 screen, double seconds);
  void Type(const std::string& utf8);
  void Press(Key key);
  void Back();
  // Moves the mouse without a button (hover).
  void Hover(Vector2 screen);

 private:
  Input& input() const;
  HeadlessDevice& device_;
  int pointer_;
  Vector2 last_;
};

}  // namespace engine
