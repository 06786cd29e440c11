/*
 * Runs a match from the scene's side: it starts the match controller, steps it each frame, and
 * goes on to a rematch or the menu when the controller completes or is cancelled. Awake hooks the
 * object up to commands, events and the leave-game link, and OnDestroy takes those registrations
 * back. A lost opponent, a backend outage or an error event becomes a computer player, a timed-out
 * turn or a way out, often through another event that this class handles itself. ShowGameState
 * watches for a step that lasts too long and feeds the same handlers. The optional callbacks in
 * ModelLinks are tested before they are called.
 */
#include "match/scene/game_scene_manager.h"

#include "framework/core/event_dispatcher.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/services/game_logger.h"
#include "framework/services/music_manager.h"
#include "framework/services/sound_manager.h"
#include <cmath>

#include "match/flow/ai_player.h"
#include "match/flow/game_state_controller.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/match_record.h"
#include "match/model/model_links.h"
#include "match/model/stats_manager.h"
#include "match/model/user.h"
#include "match/scene/end_game_presentation_panel.h"
#include "match/scene/game_timer.h"
#include "match/scene/dices_controller.h"
#include "match/scene/last_made.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"
#include "platform/engine/utc_time.h"
#include "platform/ui/animation.h"

#include <nlohmann/json.hpp>

GameSceneManager* GameSceneManager::CurrentOrNull() {
  // The cast gives null both when there is no current manager and when it belongs to another
  // scene; either way the lookup falls through to the last made one.
  if (auto* m = dynamic_cast<GameSceneManager*>(MirellFramework::ApplicationController::CurrentSceneManager())) return m;
  return LastMade<GameSceneManager>::Find();
}

void GameSceneManager::Awake() {
  SceneManager::Awake();
  LastMade<GameSceneManager>::Set(this);
  MatchFacts::Remember(this, this);
  // Gives the stuck-match watch a starting moment, so that its first comparison is not made
  // against the clock's epoch.
  time = engine::Device::Current().time().UtcNow();
  subscriptions_.Register<LeaveGameCommand>(this);
  subscriptions_.Subscribe<OnPlayerLeft>(this);
  subscriptions_.Subscribe<OnPlayingGameWithAI>(this);
  subscriptions_.Subscribe<ErrorEvents>(this);
  MirellFramework::ApplicationController::Registry().Register(std::make_shared<StatsManager>(), "StatsManager", true);
  MirellFramework::MusicManager::StopMusic();
  if (auto& add = ModelLinks::Current().addLeavingGame) {
    // The link outlives this call, so it holds a Ref and looks the manager up when it fires
    // instead of keeping a raw `this`.
    engine::Ref<GameSceneManager> self(this);
    _leavingGameId = add([self] {
      if (GameSceneManager* m = self.Get()) m->OnLeavingGame();
    });
  }
  engine::Device::Current().facts().screenNeverSleeps = true;
}

void GameSceneManager::OnDestroy() {
  LastMade<GameSceneManager>::Forget(this);
  StopWaitingForOpponent();
  // Zero means that no leave callback was registered, which is the case when the link was not set
  // during Awake.
  if (_leavingGameId != 0)
    if (auto& remove = ModelLinks::Current().removeLeavingGame) remove(_leavingGameId);
  _leavingGameId = 0;
  subscriptions_.Clear();
  MirellFramework::ApplicationController::Registry().Remove("StatsManager");
  // A match still running is cancelled without its callbacks. They are cleared first because
  // GameCancelled would start a transition to the menu while this scene is being torn down. Moving
  // the pointer out leaves `controller` null for code that runs during Cancel.
  if (controller && !controller->isFinished()) {
    auto c = std::move(controller);
    c->OnCompleted.Clear();
    c->OnCancelled.Clear();
    c->Cancel();
  }
  SceneManager::OnDestroy();
}

void GameSceneManager::ReplacePlayerByAI(AIDifficulty difficulty) {
  // The first computer player stays, with its difficulty: several handlers may ask for a
  // replacement in the same match, and a later call with another difficulty changes nothing.
  if (UseAI()) return;
  AttachAIPlayer(difficulty);
  gameObject()->AddComponent<AIPlayer>(difficulty);
}

namespace {

int LeagueOf(const char* registryKey) {
  User* user = MirellFramework::ApplicationController::Registry().Resolve<User>(registryKey);
  // League 8 stands in when no user is registered under the key. In Handle(OnPlayingGameWithAI) a
  // missing owner therefore gets the easy computer player, just like an owner of league 8.
  return user ? user->league() : 8;
}

}  // namespace

void GameSceneManager::StartNewController() {
  // Both sides get a fresh points budget for each controller, so a rematch does not inherit what
  // was spent before.
  pointTotals = {kPointsBudget, kPointsBudget};
  controller = std::make_shared<GameStateController>();
  // Both callbacks are attached before Start, so an outcome reported during the start is not
  // missed. They hold a Ref because the controller is shared and may outlive the manager.
  controller->OnCompleted.Add([self = engine::Ref<GameSceneManager>(this)] {
    if (GameSceneManager* m = self.Get()) m->GameCompleted();
  });
  controller->OnCancelled.Add([self = engine::Ref<GameSceneManager>(this)] {
    if (GameSceneManager* m = self.Get()) m->GameCancelled();
  });
  controller->Start();
}

void GameSceneManager::StartController() {
  // The match record is opened before the controller starts, so the first steps already have a
  // record to write to. A rematch skips this method and enters through StartNewController.
  MatchManager::CreateNewMatch(gameType, LeagueOf("OWNER"), LeagueOf("PROXY"));
  if (gameType == GameType::friendly) MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnFriendlyEvent>());
  StartNewController();
  MirellFramework::GameLogger::TakeSnapShot("start Controller");
}

void GameSceneManager::Update() {
  if (controller && !controller->isFinished()) {
    // The step may replace the controller (a rematch): keep this one alive through it.
    auto running = controller;
    running->Update();
  }
}

void GameSceneManager::GameCompleted() {
  engine::LogInfo("Game completed, go back to menu");
  // For a rematch the "PROXY" user stays registered, since the same opponent plays on; it is
  // removed on the way to the menu only.
  if (restartAfterEndGame) {
    ResetGame();
    return;
  }
  MirellFramework::ApplicationController::Registry().Remove("PROXY");
  GoBackToMenu();
}

void GameSceneManager::GameCancelled() {
  MirellFramework::ApplicationController::Registry().Remove("PROXY");
  GoBackToMenu();
}

void GameSceneManager::ResetGame() {
  // The order matters: board first, then the event, then the new controller. GameTimer answers the
  // event by zeroing its match clock, so a clock started by the new controller before the event
  // would be wiped.
  GameCore::GameReset();
  // The match record of the rematch is opened by the record's own handler of the reset.
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnGameResetEvent>());
  StartNewController();
}

void GameSceneManager::GoBackToMenu() {
  MirellFramework::MusicManager::StopMusic();
  GameCore::GameReset();
  // This may run inside the controller's own step, through GameCompleted or GameCancelled.
  // Dropping the member is fine there because Update holds a second reference until the step
  // returns.
  controller.reset();
  if (auto& leave = ModelLinks::Current().leaveGame) leave();
  MirellFramework::SceneTransition transition({"DummyScene"});
  transition.parameter = std::string("Menu");
  MirellFramework::ApplicationController::Commands().Execute(transition);
}

void GameSceneManager::Execute(LeaveGameCommand&) {
  // A running match is cancelled, and the trip to the menu is left to the OnCancelled callback.
  // With no controller, or one not started or already finished, there is nothing to cancel and the
  // menu is opened directly.
  if (controller && controller->isStarted() && !controller->isFinished()) {
    controller->Cancel();
    return;
  }
  engine::LogWarning("GoBackToMenu  LeaveGameCommand disconnected");
  GoBackToMenu();
}

void GameSceneManager::Handle(OnPlayingGameWithAI&) {
  // Read before the flag is cleared, because it decides at the end whether an arena still has to
  // be shown.
  const bool hadOpponent = _opponentFound;
  _opponentFound = false;
  if (auto& write = ModelLinks::Current().writeEvent) write("PlayingAgainstAI", "", "");
  StopWaitingForOpponent();
  if (auto& useAI = ModelLinks::Current().useAI) useAI();
  opponentLeft = true;
  // The opponent's side is played here from now on, also when an opponent had been found.
  ReplacePlayerByAI(LeagueOf("OWNER") == 8 ? AIDifficulty::easy : AIDifficulty::medium);
  // With an opponent found earlier, the switch to the computer player leaves the arena as it is.
  // Otherwise a number is drawn without a peer's seed and the picture goes through the cache.
  if (hadOpponent) return;
  ShowArena(CalculateArenaImage(), true);
}

namespace {

// Sends the same command that GameTimer sends when a turn countdown runs out, to push a waiting
// match onward without a player's action.
void TimeOutTheTurn() {
  TimedActionTimeOutCommand command;
  MirellFramework::ApplicationController::Commands().Execute(command);
}

void WriteEvent(const std::string& name, const std::string& subject, const std::string& body = "") {
  if (auto& write = ModelLinks::Current().writeEvent) write(name, subject, body);
}

std::string CauseName(OnPlayerLeftCause cause) {
  switch (cause) {
    case OnPlayerLeftCause::NONE: return "NONE";
    case OnPlayerLeftCause::OnConnectionFail: return "OnConnectionFail";
    case OnPlayerLeftCause::OnFailedToConnectToPhoton: return "OnFailedToConnectToPhoton";
    case OnPlayerLeftCause::OnPhotonPlayerDisconnected: return "OnPhotonPlayerDisconnected";
    case OnPlayerLeftCause::ServiceUnavailable: return "ServiceUnavailable";
    case OnPlayerLeftCause::Inactivities: return "Inactivities";
  }
  // A cause without a name above is written as its number, so the event text still tells it apart.
  return std::to_string(static_cast<int>(cause));
}

}  // namespace

// The side that left decides the outcome. When the opponent leaves, the computer takes over and
// the match goes on. When the owner leaves, the result depends on whether a computer player is
// already in the match and, if not, on how far the controller has come.
void GameSceneManager::Handle(OnPlayerLeft& e) {
  auto& links = ModelLinks::Current();
  if (e.playerType == PlayerType::PROXY) {
    if (opponent)
      WriteEvent("OpponentLeft", opponent->displayName(),
                 "onPlayerLeftCause:" + CauseName(e.onPlayerLeftCause) + "  disconnectCause:" + e.GetDisconnectedCause());
    engine::LogWarning("Proxy disconnected");
    opponentLeft = true;
    if (links.useAI) links.useAI();
    ReplacePlayerByAI(AIDifficulty::medium);
    if (links.deleteData) links.deleteData("GameInProgress");
    if (links.pushStats) links.pushStats();
    // Comes after the replacement, so the computer player is in place when the turn that may have
    // been waiting for the departed opponent is ended.
    TimeOutTheTurn();
    return;
  }
  if (e.playerType != PlayerType::OWNER) return;
  if (UseAI()) {
    engine::LogWarning("OWNER disconnected with USEAI");
    // Against the computer a lost connection does not stop the match; inactivity of the owner
    // does.
    if (e.onPlayerLeftCause != OnPlayerLeftCause::Inactivities) return;
    MirellFramework::MusicManager::StopMusic();
    GameCore::GameReset();
    // The member is emptied before Cancel. Unlike in OnDestroy the callbacks stay attached, so a
    // cancellation reported by the controller still reaches GameCancelled.
    if (auto running = std::move(controller)) running->Cancel();
    if (links.leaveGame) links.leaveGame();
    return;
  }
  engine::LogWarning("Owner disconnected");
  std::string subject = "UserDisconnected";
  if (e.onPlayerLeftCause == OnPlayerLeftCause::OnConnectionFail ||
      e.onPlayerLeftCause == OnPlayerLeftCause::OnFailedToConnectToPhoton)
    subject += " " + CauseName(e.onPlayerLeftCause) + ":" + e.GetDisconnectedCause();
  // The cause is appended for every reason: Inactivities gives "UserDisconnected Inactivities".
  // The two connection failures also carry their detail in front of it.
  subject += " " + CauseName(e.onPlayerLeftCause);
  // An unavailable service is not the player's doing, so it neither marks the record as an
  // intended disconnect nor writes the event.
  if (e.onPlayerLeftCause != OnPlayerLeftCause::ServiceUnavailable) {
    if (MatchManager* record = MatchManager::Instance()) record->intentDisconnect = true;
    WriteEvent("UserDisconnected", subject);
  }
  engine::LogInfo(subject);
  // Without a controller the error sets _cancel in Handle(ErrorEvents). In StartState the match
  // can still begin against the computer; from any later step it is reported as OwnerLeftError.
  if (!controller)
    MirellFramework::ObjectExtensions::Publish(this, std::make_shared<ErrorEvents>(ErrorCodes::ControllerIsNULLError));
  else if (controller->GetCurrentState() == GameState::StartState)
    MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnPlayingGameWithAI>());
  else
    MirellFramework::ObjectExtensions::Publish(this, std::make_shared<ErrorEvents>(ErrorCodes::OwnerLeftError));
}

void GameSceneManager::HandleBackendError(int httpStatus, const std::string& errorName) {
  engine::LogInfo("<color=red>OnPlayFabError </color>" + errorName);
  // Only status 503 counts as losing the backend; other failures are logged and play continues.
  // The published event comes back to Handle(OnPlayerLeft) as the owner leaving.
  if (httpStatus != 503) return;
  engine::LogWarning("Owner disconnected");
  if (auto& disconnect = ModelLinks::Current().disconnectBackend) disconnect();
  MirellFramework::ObjectExtensions::Publish(this,
                                             std::make_shared<OnPlayerLeft>(PlayerType::OWNER, OnPlayerLeftCause::ServiceUnavailable));
}

void GameSceneManager::Handle(ErrorEvents& e) {
  engine::LogInfo("ErrorEvents:" + ToString(e.Code));
  const int code = static_cast<int>(e.Code);
  if (code >= 1 && code <= 6) {
    engine::LogInfo("replace by AI:" + e.Message);
    opponentLeft = true;
    if (auto& useAI = ModelLinks::Current().useAI) useAI();
    ReplacePlayerByAI(AIDifficulty::medium);
  } else if (e.Code == ErrorCodes::ControllerIsNULLError) {
    engine::LogInfo("ControllerIsNULLError go back to menu:");
    _cancel = true;
  }
  // A separate chain from the one above, so one code can both bring in the computer player and
  // unblock the step. For the face-off and puck errors, the opponent is declared the dice winner.
  if (e.Code == ErrorCodes::FaceoffError || e.Code == ErrorCodes::MovePuckError)
    MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnDicesWinnerFound>(PlayerType::PROXY));
  else if (e.Code == ErrorCodes::GoalerStateError)
    TimeOutTheTurn();
}

// ---------------------------------------------------------------- the stuck-match watch

void GameSceneManager::InitShowGameState() {
  firstTime = firstTimeStarting = firstTimePlace = 0;
  if (delaiToAI == 0) {
    // Two turns' length, rounded down: a turn of 22.4 s gives 44. A turn below half a second
    // rounds to 0, which would report every step as stuck, hence the fallback of 45.
    delaiToAI = static_cast<int>(std::floor(2 * GameConfiguration::gameTurnDurationInSeconds()));
    if (delaiToAI == 0) delaiToAI = 45;
  }
}

namespace {

std::string TwoDigits(int value) {
  std::string text = std::to_string(value);
  return text.size() < 2 ? "0" + text : text;
}

}  // namespace

std::string GameSceneManager::ShowGameState() {
  if (!controller) return "Not Started Controller";
  if (DiceAutoCorrection::Current().AutoCorrectionOnTutorial) return "In tutorial";
  gameCurrentState = controller->GetCurrentState();
  GameCore& core = GameCore::instance();
  nlohmann::ordered_json report;
  report["Scores"] = std::to_string(core.scores[0]) + ":" + std::to_string(core.scores[1]);
  if (GameTimer* timer = GameTimer::Find()) {
    // The fraction is cut off before the split: 187.9 s becomes 187 and is shown as "03:07".
    const int left = static_cast<int>(timer->timeLeftInSeconds());
    report["TimeLeft"] = TwoDigits(left / 60) + ":" + TwoDigits(left % 60);
  } else {
    report["TimeLeft"] = "no game timer";
  }
  report["opponentLeft"] = opponentLeft ? "True" : "False";
  report["useAI"] = UseAI() ? "True" : "False";
  report["gameCurrentState"] = ToString(gameCurrentState);
  report["GetCurrentStateMessage"] = controller->GetCurrentStateMessage();
  const std::string text = report.dump();

  const auto now = engine::Device::Current().time().UtcNow();
  // A new step restarts the watch and ends this look, so a limit is tested at the earliest on the
  // following call.
  if (gameCurrentState != gamePreviousState) {
    engine::LogInfo("<color=green>GrabInformation UtcNow:</color>" +
                    engine::FormatUtc(engine::Device::Current().time().UtcNowMilliseconds(), engine::UtcForm::isoMilliseconds));
    time = now;
    gamePreviousState = gameCurrentState;
    return text;
  }
  // The limit may be fractional, so it is converted to clock ticks rather than whole seconds. The
  // stuck branches do not move `time`: while the step stays the same, each later look past the
  // limit acts again.
  const auto past = [&](double seconds) {
    return now > time + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
  };
  const std::string stateName = ToString(gameCurrentState);
  // Stops at 5, which keeps the numbered event names within _0 to _5 however long the step hangs.
  const auto bump = [](unsigned& counter) {
    if (counter < 5) ++counter;
  };
  const int value = static_cast<int>(gameCurrentState);
  if (gameCurrentState == GameState::StartState) {
    if (past(delaiToAI)) {
      engine::LogError("<color=red>We got a problem with StartState:</color>");
      MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnPlayingGameWithAI>());
      WriteEvent("ShowGameState_StuckEvent_Start_" + std::to_string(firstTimeStarting),
                 "We got a problem with StartState::" + std::to_string(delaiToAI) + ":" + stateName + ":" + text);
      bump(firstTimeStarting);
    }
  } else if (gameCurrentState == GameState::PlaceAllFiguresState) {
    const int queued = controller->GetPlacedFiguresStep();
    engine::LogError("<color=red> PlaceAllFiguresState:</color>" + std::to_string(queued));
    // Placement spans several turns in one step, so time is counted from the last change in the
    // number of turns placed. With a 20 s placing turn, the same count for more than 26 s is taken
    // as stuck.
    if (queued != OnBoardCount) {
      OnBoardCount = queued;
      time = now;
      gamePreviousState = gameCurrentState;
    } else if (past(1.3 * GameConfiguration::placingTurnDurationInSeconds())) {
      engine::LogError("<color=red>We got a problem with PlaceAllFiguresState:</color>");
      MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnPlayingGameWithAI>());
      TimeOutTheTurn();
      WriteEvent("ShowGameState_StuckEvent_Place_" + std::to_string(firstTimePlace),
                 "We got a problem PlaceAllFiguresState::" + stateName + ":" + text);
      bump(firstTimePlace);
    }
  } else if (gameCurrentState == GameState::MovePuckState || (value >= 220 && value <= 250)) {
    if (past(delaiToAI)) {
      const std::string subject = "We got a problem::" + std::to_string(delaiToAI) + ":" + stateName + ":" + text;
      engine::LogError("<color=red> " + subject + " " + text + "</color>");
      TimeOutTheTurn();
      MirellFramework::ObjectExtensions::Publish(
          this, std::make_shared<ErrorEvents>(ErrorCodes::TimeOutOnGameState, "We got a problem with:" + stateName));
      WriteEvent("ShowGameState_StuckEvent_" + std::to_string(firstTime), subject);
      ++firstTime;
      // The first three stuck looks only time out the turn and raise the error, counting 0 to 3.
      // The fourth raises the count to 4, sets it to 5 and asks for the computer player.
      if (firstTime >= 4) {
        firstTime = 5;
        MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnPlayingGameWithAI>());
      }
    } else if (firstTime >= 4 && UseAI()) {
      // After repeated trouble with a computer player attached, a look within the limit also ends
      // the turn instead of waiting the full time again.
      WriteEvent("ShowGameState_StuckEvent_TimeJumpSkip_" + std::to_string(firstTime),
                 "We got a problem::" + std::to_string(delaiToAI) + ":" + stateName + ":" + text);
      ++firstTime;
      TimeOutTheTurn();
    }
  }
  return text;
}

void GameSceneManager::OpenEndPresentationPanel(int value) { StartTask(OpenEndPresentation(value)); }

engine::Task GameSceneManager::OpenEndPresentation(int value) {
  MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::VORA_ScoreScreen, 1, 1);
  // The animation reference may be empty and the clip may be absent; the presentation then goes on
  // without the zoom.
  if (engine::Animation* arena = _arenaAnimationComponent.Get())
    if (arena->GetClip("ArenaZoomOut")) arena->Play("ArenaZoomOut");
  co_await engine::WaitForSeconds{static_cast<double>(value)};
  // Looked up after the wait, since the panel may have come or gone in the meantime.
  if (EndGamePresentationPanel* panel = EndGamePresentationPanel::CurrentOrNull()) panel->Open();
}

std::string GameSceneManager::GetCurrentState() const {
  if (!controller) return "Not Started Controller";
  return ToString(controller->GetCurrentState());
}
