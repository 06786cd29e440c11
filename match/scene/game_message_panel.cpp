/*
 * Shows match messages in one reusable box and short notices in a second panel. For a timed
 * message, SetText has updateColorPanel lay the box out for the side, then SetTimedText opens it,
 * plays the clip left in animationClip and starts the timer. The layout therefore has to come
 * before the opening. The timer's end and a tap both hand over onClickCallback, and whichever
 * comes first takes it out, so it runs at most once.
 */
#include "match/scene/game_message_panel.h"

#include "framework/core/application_controller.h"
#include "framework/core/resources_cache.h"
#include "framework/ui/ui_manager.h"
#include "match/flow/match_commands.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/scene/last_made.h"
#include "platform/engine/device.h"

namespace {

// SetTimedText and StopTimer must use the same key. The delayed message waits under another key,
// so StopTimer leaves it pending.
constexpr const char* kTimerKey = "messageTimer";

}  // namespace

GameMessagePanel* GameMessagePanel::CurrentOrNull() { return FindPanel<GameMessagePanel>(); }

// The centred banner sweeps in from the side whose half holds the puck, growing as it comes.
static void AddMessageClips(engine::Animation* animation) {
  using engine::TweenProperty;
  for (auto [name, from] : {std::pair{"GameMessageOwner", -500.0f}, std::pair{"GameMessageProxy", 500.0f}})
    animation->AddClip(engine::AnimationClip::Builder(name)
                           .Tween("", TweenProperty::PositionY, from, 0, 0, 0.35f, engine::Ease::OutCubic)
                           .Tween("", TweenProperty::ScaleX, 0.6f, 1, 0, 0.35f, engine::Ease::OutCubic)
                           .Tween("", TweenProperty::ScaleY, 0.6f, 1, 0, 0.35f, engine::Ease::OutCubic)
                           .Build(),
                       name);
}

GameMessagePanel* GameMessagePanel::Create(engine::GameObject* parent) {
  using MirellFramework::ResourcesCache;
  engine::GameObject* root = engine::ui::CreateRect("GameMessagePanel", parent, {}, {1080, 600});
  auto* box = engine::ui::CreateImage("BoxPlayer", root, engine::Color::Clear(), {}, {1080, 600});
  // Has to stay the first child of the box: updateColorPanel finds it as child 0, not by name.
  auto* coloured = engine::ui::CreateImage("ColouredBox", box->gameObject(), engine::Color::White());
  coloured->rectTransform().Stretch();
  auto* text = engine::ui::CreateText("MessageText", coloured->gameObject(), "", 60);
  text->rectTransform().Stretch();
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->color = engine::Color::White();
  engine::GameObject* tap = engine::ui::CreateRect("TapToContinue", root);
  tap->SetActive(false);
  // Awake looks the Animation up on this object, so it is added before the panel component.
  AddMessageClips(root->AddComponent<engine::Animation>());
  auto* panel = root->AddComponent<GameMessagePanel>();
  panel->boxPlayer = box;
  panel->messageText = text;
  panel->tapToContinueMessage = tap;
  panel->localPlayer = ResourcesCache::Load<engine::Sprite>("Messages/localPlayer");
  panel->proxyPlayer = ResourcesCache::Load<engine::Sprite>("Messages/proxyPlayer");
  panel->withoutPlayer = ResourcesCache::Load<engine::Sprite>("Messages/withoutPlayer");
  panel->Close();
  return panel;
}

void GameMessagePanel::Awake() {
  Panel::Awake();
  messageDuration = GameConfiguration::instance().GameMessageDuration();
  _animationController = GetComponent<engine::Animation>();
  LastMade<GameMessagePanel>::Set(this);
}

void GameMessagePanel::OnDestroy() {
  LastMade<GameMessagePanel>::Forget(this);
}

void GameMessagePanel::StopTimer() { CancelInvoke(kTimerKey); }

// Applies the layout for a side first, then overrides it for a message to no side. The full reset
// matters because the box is reused: without it a side's message after a banner would keep the
// italic text of size 100.
void GameMessagePanel::updateColorPanel(PlayerType playertype) {
  engine::Image* box = boxPlayer.Get();
  engine::Text* text = messageText.Get();
  engine::Image* coloured = nullptr;
  if (box && box->gameObject()->childCount() > 0) coloured = box->gameObject()->GetChild(0)->GetComponent<engine::Image>();
  // In the 1080 by 600 box these insets leave 711 by 600. The banner's insets of 336.5 and -98
  // further down give 407 by 796, taller than the box itself.
  if (coloured) coloured->rectTransform().SetOffsets({184.5f, 0}, {-184.5f, 0});
  if (text) {
    text->fontStyle = engine::FontStyle::Normal;
    text->rectTransform().SetOffsets({73, 97}, {-73, -97});
    text->fontSize = 60;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 0;
    text->resizeTextMaxSize = 60;
  }
  switch (playertype) {
    case PlayerType::OWNER:
    case PlayerType::PROXY:
      if (coloured) {
        coloured->color = playertype == PlayerType::OWNER ? ownerColor : proxyColor;
        coloured->sprite = playertype == PlayerType::OWNER ? localPlayer : proxyPlayer;
      }
      animationClip.clear();
      break;
    default:
      if (coloured) {
        coloured->color = noneColor;
        coloured->sprite = withoutPlayer;
        coloured->rectTransform().SetOffsets({336.5f, -98}, {-336.5f, 98});
      }
      if (text) {
        text->fontStyle = engine::FontStyle::Italic;
        text->rectTransform().SetOffsets({25, 190}, {-25, -190});
        text->fontSize = 100;
        text->resizeTextMaxSize = 100;
        // Tested first so that banners following one another do not pile up shadows; TimerEnded
        // takes the shadow off again.
        if (!text->GetComponent<TextShadow>()) text->gameObject()->AddComponent<TextShadow>();
      }
      animationClip = GameCore::GameGetPlayerType(GameCore::instance().currentPuckPosition()) == PlayerType::OWNER
                          ? "GameMessageOwner"
                          : "GameMessageProxy";
      break;
  }
}

void GameMessagePanel::SetText(const std::string& text, PlayerType playerType, std::function<void()> callback) {
  StopTimer();
  onClickCallback = std::move(callback);
  if (messageText) messageText->text = text;
  updateColorPanel(playerType);
  SetTimedText(messageDuration);
}

// A call during a display restarts the countdown, since the earlier timer would otherwise close
// the box too soon.
void GameMessagePanel::SetTimedText(float turnOffDelay) {
  StopTimer();
  Open();
  if (engine::Animation* a = _animationController.Get(); a && !animationClip.empty()) a->Play(animationClip);
  Invoke(kTimerKey, turnOffDelay, [this] { TimerEnded(); });
}

void GameMessagePanel::TimerEnded() {
  if (engine::Text* text = messageText.Get())
    if (auto* shadow = text->GetComponent<TextShadow>()) engine::Destroy(shadow);
  animationClip.clear();
  rectTransform().SetOffsets({0, 0}, {0, 0});
  // Closes before calling back, as the callback may show the next message and that one must stay
  // open.
  Close();
  if (onClickCallback) {
    // Moved out and cleared before the call: the callback may itself call SetText, and clearing
    // afterwards would wipe the callback it had just set.
    auto callback = std::move(onClickCallback);
    onClickCallback = nullptr;
    callback();
  }
}

void GameMessagePanel::SetPermanentText(const std::string& text, PlayerType playerType) {
  StopTimer();
  onClickCallback = nullptr;
  if (messageText) messageText->text = text;
  updateColorPanel(playerType);
  Open();
}

// Text and side wait in tempText and tempPlayer and are read when TurnOn runs, so a second call
// before then changes what is shown. A callback still pending is dropped without being run.
void GameMessagePanel::SetPermanentTextAfterDelay(const std::string& text, PlayerType playerType, float duration) {
  StopTimer();
  onClickCallback = nullptr;
  tempText = text;
  tempPlayer = playerType;
  // With a display time of 2 s, a duration of 0 becomes 2 and the message appears after 2.1 s.
  if (duration == 0) duration = messageDuration;
  Invoke("turnOn", duration + 0.1, [this] { TurnOn(); });
}

void GameMessagePanel::TurnOn() {
  if (messageText) messageText->text = tempText;
  updateColorPanel(tempPlayer);
  Open();
}

void GameMessagePanel::ExecuteGoBackToMenuCommand() {
  GoBackToMenuCommand command;
  MirellFramework::ApplicationController::Commands().Execute(command);
}

// Closes a permanent message as well, unless endGame is set. The callback is taken out before it
// runs for the same reason as in TimerEnded.
void GameMessagePanel::OnPointerClick(engine::PointerEventData&) {
  if (endGame) return;
  StopTimer();
  Close();
  if (onClickCallback) {
    auto callback = std::move(onClickCallback);
    onClickCallback = nullptr;
    callback();
  }
}

UserMessagePanel* UserMessagePanel::Create(engine::GameObject* parent) {
  engine::GameObject* root = engine::ui::CreateRect("UserMessagePanel", parent, {0, 260}, {900, 150});
  auto* back = engine::ui::CreateImage("Background", root, engine::Color::White(), {}, {900, 150});
  back->sprite = MirellFramework::ResourcesCache::Load<engine::Sprite>("Messages/notice");
  // Neither the picture nor the text takes taps, so they reach what lies under the notice.
  back->raycastTarget = false;
  auto* text = engine::ui::CreateText("Message", root, "", 40, {}, {840, 120});
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->color = engine::Color::White();
  text->resizeTextForBestFit = true;
  text->raycastTarget = false;
  auto* panel = root->AddComponent<UserMessagePanel>();
  panel->_message = text;
  return panel;
}

UserMessagePanel* UserMessagePanel::CurrentOrNull() { return FindPanel<UserMessagePanel>(); }

void UserMessagePanel::Awake() {
  Panel::Awake();
  LastMade<UserMessagePanel>::Set(this);
}

void UserMessagePanel::OnDestroy() { LastMade<UserMessagePanel>::Forget(this); }

void UserMessagePanel::Start() { Close(); }

void UserMessagePanel::SetMessage(const std::string& message, float delai) {
  if (_message) _message->text = message;
  StartTask(CloseAfter(delai));
}

engine::Task UserMessagePanel::CloseAfter(float delai) {
  co_await engine::WaitForSeconds{delai};
  Close();
}
