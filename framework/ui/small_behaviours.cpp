/*
 * Holds small independent behaviours for screen widgets: timed scrolling, drag forwarding,
 * spinning, quitting, and opening scenes or web addresses, plus two static helpers. Those that
 * move something scale the step by the frame's delta time, so their speed does not depend on the
 * frame rate. AutoScroll and BubbleUpDragEvents also keep state between callbacks: a running task
 * and the receiver of the current drag.
 */
#include "framework/ui/small_behaviours.h"

#include <cmath>

#include "framework/core/loading_screen.h"
#include "framework/core/object_extensions.h"
#include "platform/engine/utf8.h"

namespace MirellFramework::UI {

void AdaptEventSystemDragThreshold::UpdatePixelDrag() {
  auto& events = engine::UiSystem::Current().events();
  engine::LogInfo("Here is the old one : " + std::to_string(events.pixelDragThreshold));
  float dpi = engine::ScreenDpi();
  if (dpi <= 0) dpi = defaultDPI;
  // Five pixels at 100 dpi, scaled linearly: 160 dpi gives 5 * 1.6 = 8 pixels, 320 dpi gives 16.
  events.pixelDragThreshold = static_cast<int>(std::nearbyint(referencePixelDrag * (dpi / referenceDPI)));
  engine::LogInfo("Here is the new one : " + std::to_string(events.pixelDragThreshold));
}

void AutoScroll::Start() {
  started_ = true;
  // Stopping the old task first keeps two scrolls from writing the position at the same time.
  routine_.Stop();
  // Normalized position 1 is the top of the text and 0 the bottom.
  routine_ = StartTask(Scroll(1, 0, scrollTime));
}

void AutoScroll::OnEnable() {
  if (engine::GameObject* b = buttonHolder.Get()) b->SetActive(false);
  // Start runs the first scroll; later enablings restart it.
  if (!started_) return;
  routine_.Stop();
  routine_ = StartTask(Scroll(1, 0, scrollTime));
}

engine::Task AutoScroll::Scroll(float start, float end, float duration) {
  co_await engine::WaitForSeconds{0.3};
  auto& time = engine::Device::Current().time();
  float t = 0;
  while (t < 1) {
    co_await engine::NextFrame{};
    t += static_cast<float>(time.deltaTime()) / duration;
    // The last step usually overshoots, so t is capat 1: with t = 1.004 the view still lands
    // exactly on end.
    if (engine::ScrollRect* s = scrollRect.Get()) s->SetVerticalNormalizedPosition(start + (end - start) * std::min(t, 1.0f));
  }
}

namespace {
// The angle of the first movement with the rightward direction is below 45 or above 135
// degrees exactly when the movement is more sideways than upright; 45 and 135 go vertical.
engine::GameObject* Choose(BubbleUpDragEvents& b, engine::PointerEventData& e) {
  engine::Vector2 move = e.position - e.pressPosition;
  // The pointer may not have left the press position yet; the last delta then gives the direction.
  if (move.x == 0 && move.y == 0) move = e.delta;
  bool horizontal = std::fabs(move.y) < std::fabs(move.x);
  return (horizontal ? b.horizontalDragReceiver : b.verticalDragReceiver).Get();
}
}  // namespace

// The receiver is chosen once per drag and kept until OnEndDrag, so a gesture that later bends the
// other way still reaches the same scroll view with its begin, moves and end.
void BubbleUpDragEvents::OnBeginDrag(engine::PointerEventData& e) {
  engine::GameObject* receiver = Choose(*this, e);
  currentReceiver = engine::Ref<engine::GameObject>(receiver);
  if (receiver) engine::events::ForwardBeginDrag(receiver, e);
}

void BubbleUpDragEvents::OnDrag(engine::PointerEventData& e) {
  if (engine::GameObject* r = currentReceiver.Get()) engine::events::ForwardDrag(r, e);
}

void BubbleUpDragEvents::OnEndDrag(engine::PointerEventData& e) {
  if (engine::GameObject* r = currentReceiver.Get()) engine::events::ForwardEndDrag(r, e);
  currentReceiver.Reset();
}

void QuitOnEscapeOrBack::Update() {
  auto& device = engine::Device::Current();
  if (device.backKeyDown() || engine::UiSystem::Current().input().GetKeyDown(engine::Key::Escape)) device.Quit();
}

// Starts from the rotation set in the scene, so the first Update does not make the object jump.
void Rotate::Start() { angle = gameObject()->rectTransform().localRotation; }

void Rotate::Update() {
  angle += 100.0f * static_cast<float>(engine::Device::Current().time().deltaTime());
  gameObject()->rectTransform().localRotation = angle;
}

void OnClickLoadSomething::OnClick() {
  if (ResourceTypeToLoad == ResourceTypeOption::Web) {
    engine::Device::Current().OpenURL(ResourceToLoad);
    return;
  }
  // Through a transition without a loading screen, so the scene's manager runs its hooks.
  SceneTransition t({ResourceToLoad});
  t.useLoadingScreen = false;
  ApplicationController::Commands().Execute(t);
}

std::string StringExt::Truncate(const std::string& value, int maxLength) {
  // A negative limit means no limit; it must be caught here because the cast to size_t would turn
  // it into a huge number.
  if (value.empty() || maxLength < 0) return value;
  return engine::Utf8Prefix(value, static_cast<size_t>(maxLength));
}

}  // namespace MirellFramework::UI
