#pragma once
// The tutorial's hand: a looping tap or swipe between two points, or the hand held still.
// Points are local positions of the overlay, which are those of the board's slots.

#include <memory>

#include "platform/ui/ui.h"

class TouchIconPanel : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> swipeIcon;
  std::shared_ptr<engine::Sprite> iconTouch, iconNoTouch;
  engine::Vector2 startPosition, endPosition;

  void ShowSwipe(engine::Vector2 start, engine::Vector2 end);
  void ShowTap(engine::Vector2 position);
  // Shown and still, tilted by -45 degrees for the left side, else 31.
  void ShowHandOnly(engine::Vector2 position, bool leftSide);
  void Hide();
  bool isShown() const { return gameObject()->activeSelf(); }

  // Builds the hand under `parent`, hidden.
  static TouchIconPanel* Create(engine::GameObject* parent);
  const char* TypeName() const override { return "TouchIconPanel"; }

 private:
  void Begin();
  void Place(engine::Vector2 at, const std::shared_ptr<engine::Sprite>& sprite, bool shown);
  engine::Task SwipeLoop();
  engine::Task TapLoop();
  engine::TaskHandle _loop;
};
