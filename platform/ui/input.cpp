/*
 * Collects raw device events in a queue and turns them into the state that game code polls. The
 * Queue functions only append, so a getter sees nothing of an event until BeginFrame applies it.
 * BeginFrame first drops what lasts a single frame, then replays the queue in arrival order,
 * updating the polled state and passing pointer and wheel events on to the event system. Held
 * buttons, held keys and live touches carry over from frame to frame. BeginFrame therefore has to
 * run once per frame, before the code that polls.
 */
#include "platform/ui/input.h"

#include <algorithm>

#include "platform/ui/event_system.h"

namespace engine {

void Input::QueueMouseButton(int button, bool down, Vector2 position) {
  InputEvent e;
  e.kind = down ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
  e.pointerId = kMouse;
  e.button = button;
  e.position = position;
  Queue(std::move(e));
}

void Input::QueueMouseMove(Vector2 position) {
  InputEvent e;
  e.kind = InputEvent::Kind::PointerMove;
  e.pointerId = kMouse;
  e.position = position;
  Queue(std::move(e));
}

// Stationary is sent as a move and Canceled as an ordinary release. The button stays at its
// default 0, so a touch reaches the event system as the primary button.
void Input::QueueTouch(int finger, TouchPhase phase, Vector2 position) {
  InputEvent e;
  e.pointerId = finger;
  e.position = position;
  e.kind = phase == TouchPhase::Began ? InputEvent::Kind::PointerDown
           : (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) ? InputEvent::Kind::PointerUp
                                                                           : InputEvent::Kind::PointerMove;
  Queue(std::move(e));
}

void Input::QueueKey(Key key, bool down) {
  InputEvent e;
  e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  e.key = key;
  Queue(std::move(e));
}

void Input::QueueText(std::string utf8) {
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.text = std::move(utf8);
  Queue(std::move(e));
}

void Input::QueueWheel(Vector2 delta, Vector2 position) {
  InputEvent e;
  e.kind = InputEvent::Kind::Wheel;
  e.wheel = delta;
  e.position = position;
  Queue(std::move(e));
}

void Input::BeginFrame(EventSystem* events) {
  // The edge flags are independent of the held state: a press and a release queued for the same
  // frame leave both down and up set while held ends false.
  for (int i = 0; i < 3; ++i) down_[i] = up_[i] = false;
  for (auto& k : keysDown_) k = false;
  for (auto& k : keysUp_) k = false;
  anyKeyDown_ = false;
  text_.clear();
  wheel_ = {};
  // Ended touches leave; the others become stationary until they move.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // The queue is swapped out before the loop, so an event queued by a handler during the loop
  // waits for the next frame and cannot disturb the iteration.
  std::vector<InputEvent> queue;
  queue.swap(queue_);
  for (auto& e : queue) {
    const bool mouse = e.pointerId < 0;
    // Keeps the index inside the three-element arrays; button 4, for example, is treated as button
    // 2.
    const int b = std::clamp(e.button, 0, 2);
    const PointerButton button = static_cast<PointerButton>(b);
    switch (e.kind) {
      case InputEvent::Kind::PointerDown:
        if (mouse) {
          mouse_ = e.position;
          mousePresent_ = true;
          held_[b] = true;
          down_[b] = true;
        } else {
          // A finger that goes down again replaces its earlier entry, so there is at most one
          // touch per finger number.
          std::erase_if(touches_, [&](const Touch& t) { return t.fingerId == e.pointerId; });
          touches_.push_back({e.pointerId, e.position, {}, TouchPhase::Began});
          held_[0] = true;
          down_[0] = true;
        }
        if (events) events->OnPointerDown(e.pointerId, button, e.position);
        break;
      case InputEvent::Kind::PointerMove:
        if (mouse) {
          mouse_ = e.position;
          mousePresent_ = true;
        } else {
          for (auto& t : touches_)
            if (t.fingerId == e.pointerId) {
              // Deltas add up over the frame: moves from x 10 to 14 to 20 give a delta of 10.
              t.deltaPosition += e.position - t.position;
              t.position = e.position;
              // A touch that began this frame stays Began even if it also moved, so polling code
              // does not miss its start.
              if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            }
        }
        if (events) events->OnPointerMove(e.pointerId, e.position);
        break;
      case InputEvent::Kind::PointerUp:
        if (mouse) {
          mouse_ = e.position;
          held_[b] = false;
          up_[b] = true;
        } else {
          for (auto& t : touches_)
            if (t.fingerId == e.pointerId) {
              t.deltaPosition += e.position - t.position;
              t.position = e.position;
              t.phase = TouchPhase::Ended;
            }
          // All fingers share button 0, which is released only when no finger remains down. With
          // two fingers down, lifting one leaves it held and reports no release.
          bool others = false;
          for (auto& t : touches_)
            if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) others = true;
          if (!others) {
            held_[0] = false;
            up_[0] = true;
          }
        }
        // The event system is told after the state is updated, so a handler that polls sees the
        // button already released.
        if (events) events->OnPointerUp(e.pointerId, button, e.position);
        break;
      case InputEvent::Kind::Wheel:
        wheel_ += e.wheel;
        if (events) events->OnScroll(e.position, e.wheel);
        break;
      case InputEvent::Kind::KeyDown: {
        int k = static_cast<int>(e.key);
        if (k > 0 && k < static_cast<int>(Key::Count)) {
          // A repeated key-down for a key that is still held does not count as a new press of that
          // key.
          if (!keys_[k]) keysDown_[k] = true;
          keys_[k] = true;
          anyKeyDown_ = true;
        }
        break;
      }
      case InputEvent::Kind::KeyUp: {
        int k = static_cast<int>(e.key);
        if (k > 0 && k < static_cast<int>(Key::Count)) {
          keys_[k] = false;
          keysUp_[k] = true;
        }
        break;
      }
      case InputEvent::Kind::Text:
        text_ += e.text;
        break;
    }
  }
}

// Nothing here resets mousePresent_, so after the first mouse press or move the mouse wins over
// touches. An ended touch stays listed during its frame, so its last position can still be read
// then.
Vector2 Input::pointerPosition() const {
  if (positionSource_) return positionSource_();
  if (!touches_.empty() && !mousePresent_) return touches_.front().position;
  return mouse_;
}

// A button number outside 0 to 2 reads as not pressed instead of indexing past the arrays.
bool Input::GetMouseButton(int button) const { return button >= 0 && button < 3 && held_[button]; }
bool Input::GetMouseButtonDown(int button) const { return button >= 0 && button < 3 && down_[button]; }
bool Input::GetMouseButtonUp(int button) const { return button >= 0 && button < 3 && up_[button]; }

bool Input::GetKey(Key key) const {
  int k = static_cast<int>(key);
  return k > 0 && k < static_cast<int>(Key::Count) && keys_[k];
}
bool Input::GetKeyDown(Key key) const {
  int k = static_cast<int>(key);
  return k > 0 && k < static_cast<int>(Key::Count) && keysDown_[k];
}
bool Input::GetKeyUp(Key key) const {
  int k = static_cast<int>(key);
  return k > 0 && k < static_cast<int>(Key::Count) && keysUp_[k];
}

}  // namespace engine
