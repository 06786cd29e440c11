/*
 * Runs one swap phase from start to finish: pick the side, wait on the barrier, start the clock
 * and the prompt, then take one command. An accepted command changes the board through GameCore or
 * passes, publishes an event and ends in ShowResult, whose message callback completes the state.
 * _playerType is fixed at the start and incoming swaps are checked against it, while swapDone_
 * closes the phase as soon as a result is shown. A refused command leaves both the clock and the
 * phase running.
 */
#include "match/flow/swap_player_state.h"

#include "framework/core/object_extensions.h"
#include "framework/events/application_events.h"
#include "match/flow/ai_actions.h"
#include "match/flow/flow_support.h"
#include "match/flow/match_events.h"
#include "match/flow/match_facts.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/model_links.h"
#include "match/scene/player_positions_panel.h"
#include "match/scene/tutorial_message_panel.h"

using MirellFramework::ObjectExtensions;

namespace {

using BP = BoardPosition;

// NONE and FACE_OFF are ruled out before the side is looked up, so neither can pass as a side's
// position whatever the lookup answers for them.
bool IsSidePosition(BP p, PlayerType side) {
  return p != BP::NONE && p != BP::FACE_OFF && GameCore::GameGetPlayerType(p) == side;
}

}  // namespace

void SwapPlayerState::OnStateStarted() {
  subscriptions.Register<SwapFigureOnBoardCommand>(this);
  subscriptions.Register<SwapFigureInInventoryCommand>(this);
  subscriptions.Register<TimedActionTimeOutCommand>(this);
  PlayerType holder = GameCore::GameGetPlayerType(GameCore::instance().currentPuckPosition());
  // The side without the puck swaps. A puck held by OWNER gives PROXY; any other holder, also one
  // of no side, gives OWNER.
  _playerType = holder == PlayerType::OWNER ? PlayerType::PROXY : PlayerType::OWNER;
  // The clock, prompt and event start from the barrier's callback, not here. _playerType has to be
  // set first because the barrier is started with it.
  _stateSync = flow::StartBarrier(this, SynchronizedStates::chooseIntervenant, _playerType, [this] { BeginState(); });
}

void SwapPlayerState::BeginState() {
  // Until the required tutorials are seen no clock is started and gameTimer stays empty, so the
  // later stops have to test it.
  if (flow::HasSeen(Tutorials::required)) {
    gameTimer = GameTimer::Find();
    if (gameTimer) gameTimer->StartTimedActionTimer(GameConfiguration::gameTurnDurationInSeconds(), _playerType, false);
  }
  UserPtr user = flow::LocalUser();
  if (_playerType == PlayerType::PROXY) {
    if (GameConfiguration::localTestMode())
      _messageState = flow::StartMessage(this, flow::Text("gameMessage_swap_ownerTurn"), _playerType, false);
    else
      _messageState = flow::StartMessage(this, flow::Text("gameMessage_swap_proxyTurn"), _playerType, true);
  } else if (MatchFacts::isTutorial() && user && !user->HasSeenRequiredTutorialStep(TutorialSteps::swap)) {
    // Set before ReadyToSwapPlayersEvent is built below, since the event carries it. On the other
    // paths this method leaves it untouched.
    presetTutorialPosition = BP::OWNER_DEFENDER_1;
    SwapTutorial();
  } else {
    _messageState = flow::StartMessage(this, flow::Text("gameMessage_swap_ownerTurn"), _playerType, false);
  }
  ObjectExtensions::Publish(this, std::make_shared<ReadyToSwapPlayersEvent>(_playerType, presetTutorialPosition));
  if (PlayerPositionsPanel* board = PlayerPositionsPanel::CurrentOrNull()) board->ShowSwapIcon(_playerType);
}

// Chains three texts: the callbacks of the first two each put up the next, and the third is
// permanent and has no callback. Without a panel the texts are skipped, but BeginState still goes
// on to announce the phase.
void SwapPlayerState::SwapTutorial() {
  ObjectExtensions::Publish(this, std::make_shared<MirellFramework::OnFirstGoalTaken>());
  TutorialMessagePanel* panel = TutorialMessagePanel::CurrentOrNull();
  if (!panel) return;
  panel->SetText(flow::Text("tutorial_swap_1"),
                 flow::Guarded(this,
                               [] {
                                 // The panel is looked up again in each callback rather than
                                 // captured, because the one found earlier may be gone by the time
                                 // the callback runs.
                                 if (TutorialMessagePanel* p = TutorialMessagePanel::CurrentOrNull())
                                   p->SetText(flow::Text("tutorial_swap_2"),
                                              [] {
                                                if (TutorialMessagePanel* q = TutorialMessagePanel::CurrentOrNull())
                                                  q->SetPermanentText(flow::Text("tutorial_swap_3"), TutorialSteps::swap,
                                                                      TutorialMessagePosition::center);
                                              },
                                              TutorialMessagePosition::center);
                               }),
                 TutorialMessagePosition::center);
}

// The gate shared by both swap commands. It only tests; swapDone_ is set in ShowResult, so a
// command that fails a later check does not use up the phase's swap.
bool SwapPlayerState::Accepting(PlayerType side) {
  if (isFinished()) return false;
  if (side != _playerType) {
    engine::LogWarning("Game Controller: SwapCharacter() => swap player command came from the wrong player");
    return false;
  }
  if (swapDone_) {
    engine::LogWarning("Invalid swap command parameters: the phase's swap is made already");
    return false;
  }
  return true;
}

void SwapPlayerState::Execute(SwapFigureOnBoardCommand& c) {
  if (!Accepting(c.playerType)) return;
  // Written before the positions are checked, so a swap refused below is reported here too.
  if (auto& write = ModelLinks::Current().writeEvent)
    write("SwapPlayerState", "SwapFigureOnBoardCommand",
          "playertype:" + ToString(c.playerType) + " pos1:" + ToString(c.pos1) + " pos2:" + ToString(c.pos2));
  MirellFramework::TextParameters parameters = {{"#USERNAME", flow::DisplayNameOf(_playerType)}};
  std::string text;
  // A pass needs both positions to be NONE. A single NONE goes to the other branch and is refused
  // there by IsSidePosition.
  if (c.pos1 == BP::NONE && c.pos2 == BP::NONE) {
    ObjectExtensions::Publish(this, std::make_shared<SwapFigureOnBoardEvent>(_playerType, BP::NONE, BP::NONE));
    text = flow::Text("gameMessage_swapDone_noSwap", parameters);
  } else {
    // Both positions must be figures of the swapping side.
    bool valid = IsSidePosition(c.pos1, _playerType) && IsSidePosition(c.pos2, _playerType) && flow::FigureOn(c.pos1) &&
                 flow::FigureOn(c.pos2);
    // The model call comes last because it makes the swap itself. A refusal returns before the
    // clock is stopped, so the side can try again in its remaining time.
    if (!valid || !GameCore::instance().GameSwapFigurePosition(c.pos1, c.pos2)) {
      engine::LogWarning("Invalid swap command parameters");
      return;
    }
    ObjectExtensions::Publish(this, std::make_shared<SwapFigureOnBoardEvent>(_playerType, c.pos1, c.pos2));
    // The names are read after the swap: with A on pos1 and B on pos2 before it, #FIRST is now B
    // and #SECOND is A.
    parameters.emplace_back("#FIRST", flow::Colored(flow::FigureName(c.pos1), GameCore::GameGetPlayerType(c.pos1)));
    parameters.emplace_back("#SECOND", flow::Colored(flow::FigureName(c.pos2), GameCore::GameGetPlayerType(c.pos2)));
    text = flow::Text("gameMessage_swapDone_onBoard", parameters);
  }
  // A pass gets here as well, so passing also marks the tutorial step as seen.
  if (_playerType == PlayerType::OWNER && MatchFacts::isTutorial()) {
    if (UserPtr user = flow::LocalUser()) user->AddSeenTutorialStep(TutorialSteps::swap);
    if (TutorialMessagePanel* panel = TutorialMessagePanel::CurrentOrNull()) panel->Remove();
  }
  if (gameTimer) gameTimer->StopTimedActionTimer();
  ShowResult(text);
}

void SwapPlayerState::Execute(SwapFigureInInventoryCommand& c) {
  if (!Accepting(c.playerType)) return;
  MirellFramework::TextParameters parameters = {{"#USERNAME", flow::DisplayNameOf(_playerType)}};
  std::string text;
  // Anything but a real position together with a figure counts as a pass here: NONE, FACE_OFF or a
  // null figure ends the phase without a change.
  if (c.position != BP::NONE && c.position != BP::FACE_OFF && c.figure) {
    // Fetched before the swap, because afterwards the position holds the new figure while the
    // event and the message still need the old one.
    FigurePtr old = flow::FigureOn(c.position);
    UserPtr user = flow::UserOf(_playerType);
    if (!user || !old || !GameCore::instance().GameSwapFigureFromInventory(*user, c.position, c.figure)) {
      engine::LogWarning("Invalid swap command parameters");
      return;
    }
    ObjectExtensions::Publish(this, std::make_shared<SwapFigureInInventoryEvent>(_playerType, c.position, old, c.figure));
    parameters.emplace_back("#FIRST", old->name);
    parameters.emplace_back("#SECOND", c.figure->name);
    text = flow::Text("gameMessage_swapDone_inInventory", parameters);
  } else {
    ObjectExtensions::Publish(this, std::make_shared<SwapFigureOnBoardEvent>(_playerType, BP::NONE, BP::NONE));
    text = flow::Text("gameMessage_swapDone_noSwap", parameters);
  }
  if (gameTimer) gameTimer->StopTimedActionTimer();
  ShowResult(text);
  if (PlayerPositionsPanel* board = PlayerPositionsPanel::CurrentOrNull()) board->HideSwapIcon();
}

// swapDone_ goes up first so that commands and timeouts are turned away while the message shows.
// The running prompt is cancelled before _messageState is overwritten, as its handle would be lost
// afterwards.
void SwapPlayerState::ShowResult(const std::string& text) {
  swapDone_ = true;
  flow::CancelIfRunning(_messageState);
  _messageState = flow::StartMessage(this, text, _playerType, false, [this] { Complete(); });
}

void SwapPlayerState::Execute(TimedActionTimeOutCommand&) {
  if (isFinished() || swapDone_) return;
  auto settle = [this] {
    // Tested again because _grace may run this later, when a swap may have been accepted in the
    // meantime.
    if (!swapDone_) AIActions::SwapPlayer(_playerType, AIDifficulty::easy);
  };
  if (_grace.SettlesNow(this, _playerType, settle)) settle();
}

std::string SwapPlayerState::GetCurrentStateMessage() const { return SyncStateText() + " "; }

void SwapPlayerState::OnStateCompleted() {
  if (PlayerPositionsPanel* board = PlayerPositionsPanel::CurrentOrNull()) board->HideSwapIcon();
  // Cleared before BoardEvent goes out, so a command sent in answer to that event no longer
  // reaches this state.
  subscriptions.Clear();
  ObjectExtensions::Publish(this, std::make_shared<BoardEvent>());
}
