/*
 * Shows one side's turn countdown as a number and a shrinking bar, and warns by colour and
 * blinking as time runs out. An OnTimedActionBegin event shows the widget whose side it names and
 * hides a widget of another side; from then on Update reads the time left from GameTimer every
 * frame and hides the widget once that timer reports no timed action. The subscription lasts from
 * Awake to OnDestroy, not from enable to disable, so a hidden widget still hears the event that
 * shows it again.
 */
#include "match/scene/player_action_timer.h"

#include <cmath>

#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "framework/core/resources_cache.h"
#include "match/model/game_configuration.h"
#include "platform/engine/device.h"

namespace {

const engine::Color kAlert = engine::Color::FromRGBA8(248, 88, 87);

}  // namespace

PlayerActionTimer* PlayerActionTimer::Create(engine::GameObject* parent, PlayerType side, engine::Vector2 position) {
  using MirellFramework::ResourcesCache;
  engine::GameObject* root = engine::ui::CreateRect(side == PlayerType::OWNER ? "OwnerActionTimer" : "ProxyActionTimer", parent,
                                                    position, {260, 60});
  engine::Image* frame = engine::ui::CreateImage("Frame", root, engine::Color::White(), {}, {260, 60});
  if (auto sprite = ResourcesCache::Load<engine::Sprite>("Countdown/frame")) frame->sprite = sprite;
  else frame->color = engine::Color::FromRGBA8(14, 32, 58);
  engine::Image* bar = engine::ui::CreateImage("Bar", root, engine::Color::White(), {-20, 0}, {200, 30});
  if (auto sprite = ResourcesCache::Load<engine::Sprite>("Countdown/bar")) bar->sprite = sprite;
  bar->type = engine::ImageType::Filled;
  bar->fillMethod = engine::FillMethod::Horizontal;
  engine::Text* text = engine::ui::CreateText("Time", root, "", 34, {100, 0}, {60, 50});
  text->alignment = engine::TextAnchor::MiddleCenter;
  for (engine::Graphic* g : std::initializer_list<engine::Graphic*>{frame, bar, text}) g->raycastTarget = false;
  // Made active, so that it subscribes at once; hidden until its side's countdown begins.
  auto* widget = root->AddComponent<PlayerActionTimer>();
  widget->playerType = side;
  widget->timeText = text;
  widget->timerLineImage = bar;
  root->SetActive(false);
  return widget;
}

void PlayerActionTimer::Awake() {
  MirellFramework::ApplicationController::Events().Subscribe<OnTimedActionBegin>(this);
  _gameTimer = GameTimer::Find();
}

void PlayerActionTimer::OnDestroy() { MirellFramework::ApplicationController::Events().Unsubscribe<OnTimedActionBegin>(this); }

// Showing the widget again starts it white, which wipes the red and the half-faded text left by
// the previous countdown.
void PlayerActionTimer::OnEnable() { SetColour(engine::Color::White()); }

void PlayerActionTimer::SetColour(engine::Color colour) {
  if (engine::Text* t = timeText.Get()) t->color = colour;
  if (engine::Image* bar = timerLineImage.Get()) bar->color = colour;
}

void PlayerActionTimer::Handle(OnTimedActionBegin& e) {
  if (e.playerType == playerType) {
    const float turn = GameConfiguration::gameTurnDurationInSeconds();
    // The limits are whole seconds, rounded down: a turn of 15 s gives 7 for the alert and 3 for
    // the blinking. They come from the configured turn, while the bar is measured against the
    // event's totalTime.
    baseTimeToAlert = static_cast<int>(std::floor(turn * 0.5f));
    baseTimeToAlertFade = static_cast<int>(std::floor(turn * 0.25f));
    _baseTime = e.totalTime;
    gameObject()->SetActive(true);
  } else {
    _baseTime = 0;
    gameObject()->SetActive(false);
  }
}

void PlayerActionTimer::StartTimer(float baseTime) {
  if (baseTime > 0) gameObject()->SetActive(true);
  if (engine::Image* bar = timerLineImage.Get()) bar->fillAmount = 1;
  _baseTime = baseTime;
}

void PlayerActionTimer::StopTimer() {
  _baseTime = 0;
  SetColour(engine::Color::White());
  engine::LogInfo("STOPPED TIMER");
  gameObject()->SetActive(false);
}

void PlayerActionTimer::Update() {
  if (!_gameTimer) _gameTimer = GameTimer::Find();
  GameTimer* timer = _gameTimer.Get();
  if (!timer || !timer->timedActionEnabled()) {
    StopTimer();
    return;
  }
  const float left = timer->timedActionTimeLeft();
  // Rounded up, so 4.2 s reads 5 and 0 appears only when no time is left.
  if (engine::Text* t = timeText.Get()) t->text = std::to_string(static_cast<int>(std::ceil(left)));
  // With a base time of 20 and 5 s left the bar is a quarter full; a base time of 0 gives an empty
  // bar instead of a division by zero.
  if (engine::Image* bar = timerLineImage.Get()) bar->fillAmount = _baseTime > 0 ? left / _baseTime : 0;
  if (left < static_cast<float>(baseTimeToAlert)) SetColour(kAlert);
  // This must follow SetColour: the alert colour sets the alpha anew every frame, and the wave
  // then overwrites it on the text alone, so the bar doesn't blink.
  if (left < static_cast<float>(baseTimeToAlertFade)) {
    if (engine::Text* t = timeText.Get()) {
      // A triangle wave between 0 and 1, one period per second at speed 2.
      const double phase = std::fmod(engine::Device::Current().time().time() * speed, 2.0);
      t->color.a = static_cast<float>(phase < 1 ? phase : 2 - phase);
    }
  }
}
