/*
 * Shows the tutorial's hand and runs at most one looping task for it at a time. The three Show
 * methods go through Begin, which stops the running loop and activates the object; they then start
 * a new loop or leave the hand still. The loops read their points from startPosition and
 * endPosition and draw through Place, so the points are stored before a loop starts.
 */
#include "match/scene/touch_icon_panel.h"

#include "framework/core/resources_cache.h"
#include "platform/engine/device.h"

TouchIconPanel* TouchIconPanel::Create(engine::GameObject* parent) {
  engine::GameObject* root = engine::ui::CreateRect("TouchIconPanel", parent);
  root->rectTransform().Stretch();
  auto* hand = engine::ui::CreateImage("SwipeIcon", root, engine::Color::White(), {}, {160, 200});
  hand->raycastTarget = false;
  // The pivot lies 35% across and 90% up the picture, so anchoredPosition brings that upper part
  // of the hand, not its centre, to the target point.
  hand->rectTransform().pivot = {0.35f, 0.9f};
  auto* panel = root->AddComponent<TouchIconPanel>();
  panel->swipeIcon = hand;
  panel->iconTouch = MirellFramework::ResourcesCache::Load<engine::Sprite>("Tutorial/handTouch");
  panel->iconNoTouch = MirellFramework::ResourcesCache::Load<engine::Sprite>("Tutorial/handNoTouch");
  root->SetActive(false);
  return panel;
}

void TouchIconPanel::Begin() {
  // A loop left running would go on moving the same image against whatever is shown next.
  StopTask(_loop);
  _loop = {};
  gameObject()->SetActive(true);
}

void TouchIconPanel::Place(engine::Vector2 at, const std::shared_ptr<engine::Sprite>& sprite, bool shown) {
  engine::Image* hand = swipeIcon.Get();
  if (!hand) return;
  hand->rectTransform().anchoredPosition = at;
  hand->sprite = sprite;
  hand->gameObject()->SetActive(shown);
}

void TouchIconPanel::ShowSwipe(engine::Vector2 start, engine::Vector2 end) {
  Begin();
  startPosition = start;
  endPosition = end;
  if (swipeIcon) swipeIcon->rectTransform().localRotation = 0;
  _loop = StartTask(SwipeLoop());
}

void TouchIconPanel::ShowTap(engine::Vector2 position) {
  Begin();
  startPosition = position;
  if (swipeIcon) swipeIcon->rectTransform().localRotation = 0;
  _loop = StartTask(TapLoop());
}

void TouchIconPanel::ShowHandOnly(engine::Vector2 position, bool leftSide) {
  Begin();
  Place(position, iconNoTouch, true);
  if (swipeIcon) swipeIcon->rectTransform().localRotation = leftSide ? -45.0f : 31.0f;
}

void TouchIconPanel::Hide() {
  StopTask(_loop);
  _loop = {};
  gameObject()->SetActive(false);
}

engine::Task TouchIconPanel::SwipeLoop() {
  for (;;) {
    Place(startPosition, iconNoTouch, true);
    Place(startPosition, iconTouch, true);
    co_await engine::WaitForSeconds{0.5};
    // Travel time grows with distance: 800 units take 1.5 s, 400 take 0.75 s. Equal points give 0,
    // so the inner loop is skipped and nothing is divided by the duration.
    const double duration = (endPosition - startPosition).Length() / 800.0 * 1.5;
    for (double elapsed = 0; elapsed < duration; elapsed += engine::Device::Current().time().deltaTime()) {
      Place(startPosition + (endPosition - startPosition) * static_cast<float>(elapsed / duration), iconTouch, true);
      co_await engine::NextFrame{};
    }
    Place(endPosition, iconTouch, true);
    co_await engine::WaitForSeconds{0.5};
    Place(endPosition, iconNoTouch, true);
    co_await engine::WaitForSeconds{0.5};
    // The pause between rounds has no hand; the first Place of the next round turns it on again.
    if (swipeIcon) swipeIcon->gameObject()->SetActive(false);
    co_await engine::WaitForSeconds{2};
  }
}

engine::Task TouchIconPanel::TapLoop() {
  for (;;) {
    Place(startPosition, iconTouch, true);
    co_await engine::WaitForSeconds{0.5};
    Place(startPosition, iconNoTouch, true);
    co_await engine::WaitForSeconds{0.5};
  }
}
