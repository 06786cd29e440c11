/*
 * Runs one side's choice of where the puck goes, from the synchronisation to a checked result.
 * Begin opens the choice once the synchronizer completes; a player's command and an expired timer
 * both end in the Execute of ChooseFaceOffPuckHolderCommand, the one place here that completes the
 * state. The result is either a puck move already accepted by GameCore or a goal noted in
 * isGoalerChosen.
 */
#include "match/flow/choose_faceoff_puck_holder_state.h"

#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "match/flow/ai_actions.h"
#include "match/flow/flow_support.h"
#include "match/flow/match_events.h"
#include "match/flow/match_facts.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/scene/game_timer.h"
#include "platform/engine/device.h"

void ChooseFaceoffPuckHolderState::OnStateStarted() {
  subscriptions.Register<ChooseFaceOffPuckHolderCommand>(this);
  subscriptions.Register<TimedActionTimeOutCommand>(this);
  _stateSync = std::make_shared<StateSynchronizer>(SynchronizedStates::chooseFaceoffPuckHolder, _playerType);
  std::weak_ptr<bool> alive = Alive();
  // The callback may come after the state is gone, so alive is tested first: isFinished() already
  // reads this object. It is added before Start so that a completion during Start is not missed.
  _stateSync->OnCompleted.Add([this, alive] {
    if (!alive.expired() && !isFinished()) Begin();
  });
  _stateSync->Start();
}

void ChooseFaceoffPuckHolderState::Begin() {
  if (flow::HasSeen(Tutorials::required) && flow::LocalUser()) {
    gameTimer = GameTimer::Find();
    if (gameTimer) gameTimer->StartTimedActionTimer(GameConfiguration::gameTurnDurationInSeconds(), _playerType, false);
  }
  bool own = _playerType == PlayerType::OWNER || GameConfiguration::localTestMode();
  _messageState = std::make_shared<ShowGameMessageState>(
      flow::Text(own ? "gameMessage_chooseFaceOffPuckPosition_ownerTurn" : "gameMessage_chooseMove_proxyTurn"), _playerType, false);
  _messageState->Start();
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<ChooseFaceOffPositionEvent>(_playerType));
}

void ChooseFaceoffPuckHolderState::Execute(ChooseFaceOffPuckHolderCommand& command) {
  if (isFinished()) return;
  if (command.playerType != _playerType) {
    engine::LogError("ChooseFaceOffPositionCommand came from the wrong player type");
    return;
  }
  GameCore& core = GameCore::instance();
  BoardPosition puck = core.currentPuckPosition();
  engine::LogError("ChooseFaceOffPositionCommand position:" + ToString(puck));
  engine::LogError("ChooseFaceOffPositionCommand position command:" + ToString(command.position));
  FigurePtr holder = flow::FigureOn(puck);
  bool onCentre = puck == BoardPosition::OWNER_FORWARD_2 || puck == BoardPosition::PROXY_FORWARD_2;
  bool accepted = false;
  // Tested before the side check, which would refuse the opponent's goal. A goal is only noted and
  // GameMovePuck is not called: PROXY_FORWARD_2 with the bonus choosing OWNER_GOAL sets
  // isGoalerChosen to 2. Without the bonus, a goal goes through the ordinary checks below.
  if (onCentre && holder && holder->bonustype == BonusType::chooseFaceoffPosition && IsGoal(command.position)) {
    isGoalerChosen = command.position == BoardPosition::OWNER_GOAL ? 2 : 1;
    accepted = true;
  } else if (GameCore::GameGetPlayerType(command.position) != _playerType) {
    engine::LogError("ChooseFaceOffPositionCommand came for a position of the wrong player type");
    return;
  } else if (core.GameMovePuck(command.position)) {
    accepted = true;
  } else {
    engine::LogWarning("MovePuck destination is invalid");
    return;
  }
  if (!accepted) return;
  // Reached only by an accepted choice; a refused one leaves the countdown running and the state
  // open for another command.
  if (gameTimer) gameTimer->StopTimedActionTimer();
  Complete();
}

// Where nothing waits for a peer device (training, local test mode, the opponent gone) each
// expiry is settled here, unannounced. With the opponent present only the owner's expiry is
// settled, and through the announced path like a tap on the board, so that the peer plays the
// same choice; the opponent's expiry waits for its device's announced choice (PeerTurnGrace).
void ChooseFaceoffPuckHolderState::Execute(TimedActionTimeOutCommand&) {
  if (isFinished()) return;
  if (_playerType == PlayerType::PROXY && !GameConfiguration::localTestMode() &&
      !_grace.SettlesNow(this, _playerType, [this] { SettleExpiry(); }))
    return;
  SettleExpiry();
}

void ChooseFaceoffPuckHolderState::SettleExpiry() {
  const bool local = MatchFacts::IsLocalMatch();
  BoardPosition choice = BoardPosition::NONE;
  // Expiry picks with the easy behaviour whatever the match's difficulty. Outside local test mode,
  // PROXY's expiry yields a choice only in a free pass.
  if (_playerType == PlayerType::OWNER || GameConfiguration::localTestMode()) {
    choice = AIActions::ChooseFaceoffPuckHolder(_playerType, AIDifficulty::easy);
  } else if (_playerType == PlayerType::PROXY && freePass) {
    choice = AIActions::ChooseFaceoffPuckHolderOnFreePass(AIDifficulty::easy);
  } else {
    return;
  }
  auto command = std::make_shared<ChooseFaceOffPuckHolderCommand>(_playerType, choice);
  if (local) {
    // Goes through the same checks as a player's command, so the pick must be a valid one to
    // complete the state.
    Execute(*command);
    return;
  }
  AnnounceAndExecute<OnExecuteChooseFaceOffPuckHolderCommand>(this, command);
}
