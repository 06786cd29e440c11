/*
 * Holds two turn states: the puck holder's side picks a destination, and the other side picks the
 * figure that tries to stop the puck. Both take the same path: wait at a barrier, start the timer
 * and publish the event that opens the choice, accept a command only if the side matches and
 * GameCore agrees, then show a message. The end of that message normally completes the state. An
 * expired timer leads to an easy AIActions pick, which comes back as an ordinary command. The
 * states share no fields; the second reads the puck position and the candidates from GameCore.
 */
#include "match/flow/choose_move_position_state.h"

#include "framework/core/object_extensions.h"
#include "match/flow/ai_actions.h"
#include "match/flow/flow_support.h"
#include "match/flow/match_events.h"
#include "match/flow/match_facts.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/model_links.h"
#include "match/scene/game_message_panel.h"
#include "match/scene/tutorial_message_panel.h"

using MirellFramework::TypeOfSound;

namespace {

using BP = BoardPosition;

const char* Flag(bool b) { return b ? "True" : "False"; }


// Does nothing when no writer is linked, so callers need no check.
void WriteEvent(const std::string& name, const std::string& subject, const std::string& body) {
  if (auto& write = ModelLinks::Current().writeEvent) write(name, subject, body);
}

std::string Named(BP position) { return flow::Colored(flow::FigureName(position), GameCore::GameGetPlayerType(position)); }

std::string MessageText(const std::shared_ptr<ShowGameMessageState>& m) { return m ? m->GetCurrentStateMessage() : "mess"; }

}  // namespace

// ---------------------------------------------------------------- the move

void ChooseMovePositionState::OnStateStarted() {
  subscriptions.Register<MovePuckCommand>(this);
  subscriptions.Register<TimedActionTimeOutCommand>(this);
  GameCore& core = GameCore::instance();
  // Kept for the whole turn: the side to play follows from it, and the opening event, the chosen
  // event and the expiry use it as the origin. A puck on PROXY_FORWARD_3 makes PROXY the side to
  // move.
  _currentPuckPosition = core.currentPuckPosition();
  _playerType = GameCore::GameGetPlayerType(_currentPuckPosition);
  if (_currentTutorialStep != TutorialSteps::pass && _currentTutorialStep != TutorialSteps::shotFromAttack &&
      _currentTutorialStep != TutorialSteps::shotFromDefense)
    ShowMessageToPlayer();
  // BeginState, and with it the timer, runs only after the barrier, so waiting there costs no turn
  // time.
  stateSync = flow::StartBarrier(this, SynchronizedStates::chooseMovePosition, _playerType, [this] { BeginState(); });
}

void ChooseMovePositionState::ShowMessageToPlayer() {
  GameCore& core = GameCore::instance();
  // The turn is announced only when the puck has crossed sides: from PROXY_FORWARD_2 to
  // OWNER_FORWARD_2 it is, after a pass within one side it is not.
  bool sideChanged = GameCore::GameGetPlayerType(core.previousPuckPosition()) != GameCore::GameGetPlayerType(core.currentPuckPosition());
  if (sideChanged) {
    if (_playerType == PlayerType::OWNER || GameConfiguration::localTestMode()) {
      flow::PlaySound(TypeOfSound::VORA_NewTurn_Player, 0.6f, 1);
      _messageState = flow::StartMessage(this, flow::Text("gameMessage_chooseMove_ownerTurn"), PlayerType::NONE, false);
    } else {
      flow::PlaySound(TypeOfSound::VORA_NewTurn_Opponent, 0.6f, 1);
      if (!MatchFacts::UseAI())
        if (GameMessagePanel* panel = GameMessagePanel::CurrentOrNull())
          panel->SetPermanentTextAfterDelay(flow::Text("gameMessage_chooseIntervenant_proxyTurn"), _playerType, 0);
      _messageState = flow::StartMessage(this, flow::Text("gameMessage_chooseMove_proxyTurn"), PlayerType::NONE, false);
    }
  } else if (_playerType == PlayerType::PROXY && !MatchFacts::UseAI()) {
    if (GameMessagePanel* panel = GameMessagePanel::CurrentOrNull())
      panel->SetPermanentTextAfterDelay(flow::Text("gameMessage_chooseIntervenant_proxyTurn"), PlayerType::PROXY, 0.1f);
  }
}

void ChooseMovePositionState::BeginState() {
  if (flow::HasSeen(Tutorials::required)) {
    gameTimer = GameTimer::Find();
    if (gameTimer) gameTimer->StartTimedActionTimer(GameConfiguration::gameTurnDurationInSeconds(), _playerType, false);
  }
  // presetTarget travels with the event; BoardPosition::NONE leaves the destination free.
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<ChooseMovePositionEvent>(_currentPuckPosition, presetTarget));
}

void ChooseMovePositionState::Execute(MovePuckCommand& command) {
  if (isFinished()) return;
  if (command.playerType != _playerType) {
    engine::LogWarning("MovePuckCommand came from the wrong player");
    return;
  }
  if (presetTarget != BP::NONE && command.position != presetTarget) {
    engine::LogWarning("A preset board move target has been set for tutorial but move puck has been called on another position");
    return;
  }
  // Last of the checks because it acts on the core: a command refused above leaves the core
  // unchanged, and a refusal here leaves the turn open with its timer running.
  if (!GameCore::instance().GameMovePuck(command.position)) {
    engine::LogWarning("MovePuck destination is invalid");
    WriteEvent("ChooseMovePositionState_Invalid", "MovePuck destination is invalid", "command.position " + ToString(command.position));
    return;
  }
  engine::LogInfo("Move puck command execution");
  if (gameTimer) gameTimer->StopTimedActionTimer();
  MirellFramework::ObjectExtensions::Publish(
      this, std::make_shared<MovePositionChosenEvent>(_playerType, _currentPuckPosition, command.position));
  if (_currentTutorialStep == TutorialSteps::shotFromAttack) {
    if (UserPtr user = flow::UserOf(_playerType)) user->AddSeenTutorialStep(_currentTutorialStep);
    TutorialMessagePanel* panel = TutorialMessagePanel::CurrentOrNull();
    // This step ends with the panel's text in place of the usual message. Without a panel done
    // must be called directly, or nothing would complete the state.
    auto done = flow::Guarded(this, [this] { Complete(); });
    if (panel)
      panel->SetText(flow::Text("tutorial_shotFromForward_3"), done, TutorialMessagePosition::center);
    else
      done();
    return;
  }
  // Other tutorial steps only close their panel and are marked as seen, then finish the turn like
  // a normal move.
  if (_currentTutorialStep != TutorialSteps::none) {
    if (TutorialMessagePanel* panel = TutorialMessagePanel::CurrentOrNull()) panel->Remove();
    if (UserPtr user = flow::UserOf(_playerType)) user->AddSeenTutorialStep(_currentTutorialStep);
  }
  if (_freePass) {
    Complete();
    return;
  }
  _messageState = flow::StartMessage(this, GetGameMessage(command.position), _playerType, false, [this] { Complete(); });
}

std::string ChooseMovePositionState::GetGameMessage(BoardPosition destination) const {
  // Runs after the core has accepted the move, so #FROM is right only as long as the core still
  // reports the origin as the current position.
  BP puck = GameCore::instance().currentPuckPosition();
  MirellFramework::TextParameters parameters = {{"#FROM", Named(puck)}, {"#TO", Named(destination)}};
  std::string key;
  PlayerType holder = GameCore::GameGetPlayerType(puck);
  // The shot is tested first, so a goalie's puck aimed at the other goal is a shot and not a short
  // pass. Otherwise, from OWNER_GOAL, OWNER_FORWARD_2 gives the long pass and a defender the short
  // one; a move that starts outside a goal is a plain pass.
  if (IsGoal(destination) && GameCore::GameGetPlayerType(destination) != holder)
    key = "gameMessage_move_shot";
  else if (IsGoal(puck))
    key = IsForward(destination) ? "gameMessage_move_longPass" : "gameMessage_move_shortPass";
  else
    key = "gameMessage_move_pass";
  return flow::Text(key, parameters);
}

void ChooseMovePositionState::Execute(TimedActionTimeOutCommand&) {
  if (isFinished()) return;
  if (!IsSide(_playerType) && !GameConfiguration::localTestMode() && !MatchFacts::opponentLeft()) return;
  // The pick starts from the saved origin and comes back as a MovePuckCommand, so the usual checks
  // and messages apply. When SettlesNow returns false, nothing is picked at this point.
  auto settle = [this] { AIActions::ChooseMovePosition(_currentPuckPosition, AIDifficulty::easy); };
  if (_grace.SettlesNow(this, _playerType, settle)) settle();
}

std::string ChooseMovePositionState::GetCurrentStateMessage() const {
  return "SyncState:" + (stateSync ? stateSync->GetDebugMessage() : std::string("NULL")) + " " + Flag(_freePass) + " " +
         MessageText(_messageState) + " ";
}

// Their callbacks lead to BeginState and Complete, which must not run for a cancelled turn.
void ChooseMovePositionState::OnStateCancelled() {
  flow::CancelIfRunning(stateSync);
  flow::CancelIfRunning(_messageState);
}

// ---------------------------------------------------------------- the intervenant

void ChooseIntervenantState::OnStateStarted() {
  subscriptions.Register<ChooseIntervenantCommand>(this);
  subscriptions.Register<TimedActionTimeOutCommand>(this);
  auto group = GameCore::instance().GameGetNextIntervenants();
  // No group left to choose from: the state completes at once, before a side is set, a timer
  // started or an event published.
  if (!group) {
    Complete();
    return;
  }
  nextIntervenants = *group;
  // The side without the puck intercepts: with the puck on OWNER_FORWARD_2, PROXY chooses.
  _playerType = GameCore::GameGetPlayerType(GameCore::instance().currentPuckPosition()) == PlayerType::OWNER ? PlayerType::PROXY
                                                                                                            : PlayerType::OWNER;
  _stateSync = flow::StartBarrier(this, SynchronizedStates::chooseIntervenant, _playerType, [this] { BeginState(); });
}

void ChooseIntervenantState::BeginState() {
  if (flow::HasSeen(Tutorials::required)) {
    gameTimer = GameTimer::Find();
    if (gameTimer) gameTimer->StartTimedActionTimer(GameConfiguration::gameTurnDurationInSeconds(), _playerType, false);
  }
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<ShowIntervenantEvent>(_playerType, nextIntervenants, _isShot));
  ShowMessageToPlayer();
  // A listener may answer while the event is being published; the timer must not be started again
  // for a finished turn.
  if (isFinished()) return;
  if (_playerType != PlayerType::OWNER && !GameConfiguration::localTestMode()) {
    gameTimer = GameTimer::Find();
    if (gameTimer) gameTimer->StartTimedActionTimer(GameConfiguration::gameTurnDurationInSeconds(), PlayerType::PROXY, false);
  }
}

void ChooseIntervenantState::ShowMessageToPlayer() {
  bool own = _playerType == PlayerType::OWNER || GameConfiguration::localTestMode();
  std::string text = own ? flow::Text(_isShot ? "gameMessage_chooseIntervenant_ownerTurn_shot"
                                              : "gameMessage_chooseIntervenant_ownerTurn_pass")
                         : flow::Text("gameMessage_chooseIntervenant_proxyTurn");
  auto message = std::make_shared<ShowGameMessageState>(text, _playerType, !own);
  _messageState = message;
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<HideDicesEvent>(_playerType));
  message->Start();
}

void ChooseIntervenantState::Execute(ChooseIntervenantCommand& command) {
  if (isFinished()) return;
  if (command.playerType != _playerType) {
    engine::LogWarning("ChooseIntervenantCommand came from the wrong player");
    WriteEvent("ChooseIntervenantCommand_StuckEvent", "ChooseIntervenantCommand came from the wrong player", "");
    return;
  }
  engine::LogError("<color=green>command.positionIntervenant</color>");
  // The core decides whether the figure may intervene; a refusal leaves the state open and the
  // timer running.
  if (!GameCore::instance().GameChooseIntervenant(command.positionIntervenant)) {
    WriteEvent("ChooseIntervenantCommand_StuckEvent", "command.positionIntervenant :" + ToString(command.positionIntervenant), "");
    return;
  }
  if (gameTimer) gameTimer->StopTimedActionTimer();
  MirellFramework::ObjectExtensions::Publish(this,
                                             std::make_shared<IntervenantChosenEvent>(_playerType, command.positionIntervenant));
  _messageState =
      flow::StartMessage(this, GetGameMessage(command.positionIntervenant), _playerType, false, [this] { Complete(); });
}

// Also plays the skating sound, so call it once per accepted choice and not to read the text for
// other uses.
std::string ChooseIntervenantState::GetGameMessage(BoardPosition intervenantPosition) const {
  flow::PlaySound(TypeOfSound::ICE_SKATING_Short_02_mono, 1, flow::RandomPitch());
  return flow::Text(_isShot ? "gameMessage_intervenantChosen_shot" : "gameMessage_intervenantChosen_pass",
                    {{"#INTERVENANT", Named(intervenantPosition)}});
}

void ChooseIntervenantState::Execute(TimedActionTimeOutCommand&) {
  if (isFinished()) return;
  // Uses the candidates saved at the start, the same ones the event offered, and the easy
  // behaviour whatever the match's difficulty.
  auto settle = [this] { AIActions::ChooseIntervenant(_playerType, nextIntervenants, _isShot, AIDifficulty::easy); };
  if (_playerType == PlayerType::OWNER || GameConfiguration::localTestMode() || MatchFacts::opponentLeft()) {
    settle();
    return;
  }
  // Training leaves PROXY's pick to the computer player; online it waits for the peer's.
  if (_playerType == PlayerType::PROXY && !MatchFacts::IsLocalMatch()) _grace.SettlesNow(this, _playerType, settle);
}

std::string ChooseIntervenantState::GetCurrentStateMessage() const {
  return "[" + SyncStateText() + " _isShot:" + Flag(_isShot) + " message:" + MessageText(_messageState) + "]";
}

