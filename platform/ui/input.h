#pragma once
// Input of a device: raw events (from the window, or injected by tests) are queued and applied
// at the start of the frame's input phase, in order; the event system sees each pointer event
// as it is applied. The polled state (buttons held, pressed or released this frame, touches,
// keys, typed text) is what game code reads.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

class EventSystem;

enum class Key {
  None,
  Escape,  // also the device's back key
  Return,
  Backspace,
  Delete,
  Tab,
  Space,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, KeyUp, Text };
  Kind kind = Kind::PointerMove;
  // Mouse: -1; touches: their finger number from 0.
  int pointerId = -1;
  int button = 0;  // mouse button: 0 primary, 1 secondary, 2 middle
  Vector2 position;  // screen pixels, origin bottom-left
  Vector2 wheel;  // y > 0: the wheel turned away from the player (up)
  Key key = Key::None;
  std::string text;
};

class Input {
 public:
  static constexpr int kMouse = -1;

  void Queue(InputEvent event) { queue_.push_back(std::move(event)); }
  // Convenience for the window and tests.
  void QueueMouseButton(int button, bool down, Vector2 position);
  void QueueMouseMove(Vector2 position);
  void QueueTouch(int finger, TouchPhase phase, Vector2 position);
  void QueueKey(Key key, bool down);
  void QueueText(std::string utf8);
  void QueueWheel(Vector2 delta, Vector2 position);

  // Frame phase: applies the queued events, telling the event system of each pointer event.
  void BeginFrame(EventSystem* events);

  // The pointer's position: the replaceable source when set, else the mouse, else the first touch.
  Vector2 pointerPosition() const;
  void SetPointerPositionSource(std::function<Vector2()> source) { positionSource_ = std::move(source); }
  Vector2 mousePosition() const { return mouse_; }
  bool mousePresent() const { return mousePresent_; }

  // Mouse buttons; a touch counts as the primary button.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vector2 mouseScrollDelta() const { return wheel_; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(index); }
  const std::vector<Touch>& touches() const { return touches_; }

  bool GetKey(Key key) const;
  bool GetKeyDown(Key key) const;
  bool GetKeyUp(Key key) const;
  bool anyKeyDown() const { return anyKeyDown_; }
  // Text typed during this frame (UTF-8).
  const std::string& inputString() const { return text_; }

  // Whether a text field has the focus (the window turns on the system's text entry).
  bool textInputWanted() const { return textInputWanted_; }
  void SetTextInputWanted(bool wanted) { textInputWanted_ = wanted; }

 private:
  std::vector<InputEvent> queue_;
  std::function<Vector2()> positionSource_;
  Vector2 mouse_;
  bool mousePresent_ = false;
  bool held_[3] = {};
  bool down_[3] = {};
  bool up_[3] = {};
  Vector2 wheel_;
  std::vector<Touch> touches_;
  bool keys_[static_cast<int>(Key::Count)] = {};
  bool keysDown_[static_cast<int>(Key::Count)] = {};
  bool keysUp_[static_cast<int>(Key::Count)] = {};
  bool anyKeyDown_ = false;
  std::string text_;
  bool textInputWanted_ = false;
};

}  // namespace engine
