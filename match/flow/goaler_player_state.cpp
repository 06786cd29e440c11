/*
 * Runs the step in which the goalie holding the puck chooses how play goes on, and passes straight
 * through when the puck is on neither goal. The start fixes the deciding side from the puck's
 * position and opens a barrier; behind it BeginState starts the turn timer and registers the
 * commands. A choice or a time-out then settles the turn, and GameLoopState reads
 * GoalerChoiceToTake when the state completes.
 */
#include "match/flow/goaler_player_state.h"

#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "match/flow/ai_actions.h"
#include "match/flow/flow_support.h"
#include "match/flow/match_facts.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/scene/game_message_panel.h"

using MirellFramework::ObjectExtensions;
using MirellFramework::TypeOfSound;

void GoalerPlayerState::OnStateStarted() {
  subscriptions.Subscribe<OnPlayerLeft>(this);
  GameCore& core = GameCore::instance();
  engine::LogInfo("OnStateStarted goalerPlayer:" + ToString(core.currentPuckPosition()));
  _playerType = GameCore::GameGetPlayerType(core.currentPuckPosition());
  // The turn is announced only when the puck has changed sides, for instance from OWNER's side to
  // PROXY_GOAL. The message runs beside the barrier, which does not wait for it.
  if (GameCore::GameGetPlayerType(core.previousPuckPosition()) != _playerType) {
    // The delayed permanent text is set before the message starts: setting it clears the panel's
    // click callback, which the running message needs to end.
    auto message = [](const char* key) {
      return std::make_shared<ShowGameMessageState>(flow::Text(key), PlayerType::NONE, false);
    };
    // In local test mode both sides get the owner's text and sound.
    if (_playerType == PlayerType::OWNER || GameConfiguration::localTestMode()) {
      _messageState = message("gameMessage_chooseMove_ownerTurn");
      flow::PlaySound(TypeOfSound::VORA_NewTurn_Player, 0.6f, 1);
    } else {
      _messageState = message("gameMessage_chooseMove_proxyTurn");
      flow::PlaySound(TypeOfSound::VORA_NewTurn_Opponent, 0.6f, 1);
      if (!MatchFacts::UseAI())
        if (GameMessagePanel* panel = GameMessagePanel::CurrentOrNull())
          panel->SetPermanentTextAfterDelay(flow::Text("gameMessage_chooseIntervenant_proxyTurn"), _playerType, 0);
    }
    _messageState->Start();
  }
  _stateSync = flow::StartBarrier(this, SynchronizedStates::goalerChoice, _playerType, [this] { BeginState(); });
}

void GoalerPlayerState::BeginState() {
  engine::LogInfo("BeginState goalerPlayerCOMPLETE:");
  gameTimer = GameTimer::Find();
  if (gameTimer) gameTimer->StartTimedActionTimer(GameConfiguration::gameTurnDurationInSeconds(), _playerType, false);
  BoardPosition puck = GameCore::instance().currentPuckPosition();
  // With the puck on neither goal there is nothing to decide: the timer started above is stopped
  // and the choice keeps its value.
  if (puck != BoardPosition::OWNER_GOAL && puck != BoardPosition::PROXY_GOAL) {
    engine::LogInfo("BeginState BoardPosition.OWNER_GOAL:");
    if (gameTimer) gameTimer->StopTimedActionTimer();
    Complete();
    return;
  }
  // Registered only here, so this state takes no choice or time-out before the barrier is passed
  // or when no goalie holds the puck.
  subscriptions.Register<TimedActionTimeOutCommand>(this);
  subscriptions.Register<GoalerChoiceCommand>(this);
  if (puck == BoardPosition::OWNER_GOAL) {
    engine::LogInfo("BeginState Else:");
    ObjectExtensions::Publish(this, std::make_shared<ReadyToGoalerChoiceEvent>(_playerType));
    return;
  }
  engine::LogInfo("BeginState BoardPosition.PROXY_GOAL:");
  // Nobody is left to choose for PROXY in this case, so the time-out path is taken now and not
  // after the full turn.
  if (MatchFacts::gameType() == GameType::ranked && MatchFacts::opponentLeft()) {
    TimedActionTimeOutCommand timeout;
    Execute(timeout);
  }
}

void GoalerPlayerState::Execute(GoalerChoiceCommand& command) {
  if (isFinished()) return;
  engine::LogInfo("GoalerChoiceCommand GoalerPlayerState:" + ToString(_playerType));
  // Only the side whose goalie holds the puck decides.
  if (command.player != _playerType && !GameConfiguration::localTestMode()) {
    engine::LogWarning("GoalerChoiceCommand came from the wrong player: " + ToString(command.player));
    return;
  }
  if (IsSide(_playerType) || GameConfiguration::localTestMode())
    GoalerChoiceToTake = command.Choice;
  // Stopped before completing, so the timer does not run on into the next step.
  if (gameTimer) gameTimer->StopTimedActionTimer();
  Complete();
}

void GoalerPlayerState::Execute(TimedActionTimeOutCommand&) {
  if (isFinished()) return;
  engine::LogInfo("TimedActionTimeOutCommand GoalerPlayerState:" + ToString(_playerType));
  // OWNER's overdue choice is made at easy difficulty and without delay. PROXY's uses the match's
  // difficulty and, in an online match, first gives the peer extra time.
  if (_playerType == PlayerType::OWNER) {
    AIActions::GoalerPlayerChoice(PlayerType::OWNER, AIDifficulty::easy);
  } else if (_playerType == PlayerType::PROXY) {
    // Captures nothing, so it stays valid when the grace timer calls it after this method has
    // returned.
    auto settle = [] { AIActions::GoalerPlayerChoice(PlayerType::PROXY, MatchFacts::getAIDifficulty()); };
    if (_grace.SettlesNow(this, _playerType, settle)) settle();
  }
}

// Only reports the error; the turn itself stays open for a choice or a time-out.
void GoalerPlayerState::Handle(OnPlayerLeft&) {
  ObjectExtensions::Publish(this, std::make_shared<ErrorEvents>(ErrorCodes::GoalerStateError));
}

std::string GoalerPlayerState::GetCurrentStateMessage() const { return SyncStateText() + " "; }
