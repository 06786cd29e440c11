/*
 * Answers the match events that open a PROXY turn with a delayed decision, and some other events
 * with an emoticon at once. A turn handler copies what it needs out of the event and hands a
 * closure to Play, which waits and then calls AIActions, so nothing is decided before the wait is
 * over. The ranked delay and the emoticon draws share one generator kept on the current device, so
 * the order of events decides which draw each one gets.
 */
#include "match/flow/ai_player.h"

#include <optional>

#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "match/flow/ai_actions.h"
#include "match/flow/match_facts.h"
#include "match/model/game_core.h"
#include "match/model/match_record.h"
#include "match/model/user.h"
#include "match/scene/scene_events.h"
#include "platform/engine/device.h"

namespace {
struct AIPlayerRandom {
  std::optional<engine::Random> generator;
};

// Seeds on first use with one number taken from the device's shuffle generator, which moves that
// generator on by one draw. A seed set beforehand leaves it untouched.
engine::Random& Generator() {
  auto& r = engine::Device::Current().Get<AIPlayerRandom>();
  if (!r.generator) r.generator.emplace(engine::Device::Current().shuffleRandom().NextUInt32());
  return *r.generator;
}
}  // namespace

void AIPlayer::SetRandomSeed(uint32_t seed) { engine::Device::Current().Get<AIPlayerRandom>().generator.emplace(seed); }

void AIPlayer::Start() {
  subscriptions_.Subscribe<OnGoalEvent>(this);
  subscriptions_.Subscribe<NewPuckPositionEvent>(this);
  subscriptions_.Subscribe<PlaceFigureOnBoardEvent>(this);
  subscriptions_.Subscribe<ChooseMovePositionEvent>(this);
  subscriptions_.Subscribe<ShowIntervenantEvent>(this);
  subscriptions_.Subscribe<ReadyToSwapPlayersEvent>(this);
  subscriptions_.Subscribe<EndGameEvent>(this);
}

void AIPlayer::OnDestroy() { subscriptions_.Clear(); }

// The closure is taken by value so that it lives in the coroutine across the wait. With the
// default delay of 1 s, a ranked match acts after 1 to 4 s; other matches wait 1 s and draw
// nothing.
engine::Task AIPlayer::Play(std::function<void()> action) {
  float rankDelay = 0;
  if (MatchManager::GetCurrentMatch().info.gameType == GameType::ranked) rankDelay = Generator().Range(0.0f, 3.0f);
  co_await engine::WaitForSeconds{_delayBeforePlay + rankDelay};
  action();
}

void AIPlayer::Handle(PlaceFigureOnBoardEvent& e) {
  if (e.playerType != PlayerType::PROXY) return;
  // Copied because the closure runs after the event's dispatch is over, when the reference may no
  // longer be valid.
  auto available = e.availableFigures, placed = e.placedFigures;
  AIDifficulty d = _difficulty;
  StartTask(Play([available, placed, d] { AIActions::PlaceFigureOnBoard(PlayerType::PROXY, available, placed, d); }));
}

void AIPlayer::Handle(ChooseMovePositionEvent& e) {
  if (GameCore::GameGetPlayerType(e.puckPosition) != PlayerType::PROXY) return;
  BoardPosition puck = e.puckPosition;
  AIDifficulty d = _difficulty;
  StartTask(Play([puck, d] { AIActions::ChooseMovePosition(puck, d); }));
}

void AIPlayer::Handle(ShowIntervenantEvent& e) {
  if (e.playerType != PlayerType::PROXY) return;
  auto candidates = e.intervenantsPosition;
  bool shot = e.isShot;
  PlayerType side = e.playerType;
  AIDifficulty d = _difficulty;
  engine::Ref<AIPlayer> self(this);
  StartTask(Play([self, candidates, shot, side, d] {
    // The tutorial's scripted interception, decided when the delay is over.
    User* owner = MirellFramework::ApplicationController::Registry().Resolve<User>("OWNER");
    // Applies only between the two tutorial steps; PROXY_FORWARD_3 is then sent whatever the
    // candidates are, and the difficulty plays no part.
    if (MatchFacts::isTutorial() && owner && owner->HasSeenRequiredTutorialStep(TutorialSteps::shotFromDefense) &&
        !owner->HasSeenRequiredTutorialStep(TutorialSteps::interception)) {
      AnnounceAndExecute<OnExecuteChooseIntervenantCommand>(
          self.Get(), std::make_shared<ChooseIntervenantCommand>(PlayerType::PROXY, BoardPosition::PROXY_FORWARD_3));
      return;
    }
    AIActions::ChooseIntervenant(side, candidates, shot, d);
  }));
}

void AIPlayer::Handle(ReadyToSwapPlayersEvent& e) {
  if (e.playerType != PlayerType::PROXY) return;
  AIDifficulty d = _difficulty;
  StartTask(Play([d] { AIActions::SwapPlayer(PlayerType::PROXY, d); }));
}

void AIPlayer::Emoticon(int kind, int index) {
  MirellFramework::ObjectExtensions::Publish(
      this, std::make_shared<EmoticonEvent>(PlayerType::PROXY, static_cast<KindOfEmoticon>(kind), static_cast<uint8_t>(index)));
}

void AIPlayer::Handle(OnGoalEvent& e) {
  // Drawn once per goal whichever side the event names; a draw above 2 sends nothing.
  const int draw = Generator().Range(0, 7);
  if (e.playerType == PlayerType::PROXY) {
    if (draw == 0) Emoticon(0, 1);
    if (draw == 1) Emoticon(1, 1);
    if (draw == 2) Emoticon(0, 6);
  } else {
    if (draw == 0) Emoticon(0, 4);
    if (draw == 1) Emoticon(0, 2);
    if (draw == 2) Emoticon(1, 0);
  }
}

// Draws only when the puck reaches a goal; other positions leave the generator untouched.
void AIPlayer::Handle(NewPuckPositionEvent& e) {
  if (e.newPosition == BoardPosition::PROXY_GOAL) {
    const int draw = Generator().Range(0, 6);
    if (draw == 0) Emoticon(0, 1);
    if (draw == 1) Emoticon(0, 7);
  } else if (e.newPosition == BoardPosition::OWNER_GOAL) {
    const int draw = Generator().Range(0, 6);
    if (draw == 0) Emoticon(1, 5);
    if (draw == 1) Emoticon(0, 4);
  }
}

void AIPlayer::Handle(EndGameEvent&) { Emoticon(1, 2); }
