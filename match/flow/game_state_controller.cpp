/*
 * Runs a match from the exchange of seed shares to the result. GameStateController holds four
 * states in playing order: start, placement, loop and end. StartState fixes player 1 and the base
 * seed in GameCore; GameLoopState then builds one cycle of inner states after another until the
 * score or the clock sets endGame; EndGameState waits for the way back or a rematch and leaves the
 * answer in the match facts. Control moves through completion and cancel callbacks, so flags that
 * a callback reads have to be set before the call that triggers it.
 */
#include "match/flow/game_state_controller.h"

#include <cstdint>

#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/ui_manager.h"
#include "match/flow/flow_support.h"
#include "match/flow/match_facts.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/model_links.h"
#include "match/scene/end_game_presentation_panel.h"
#include "match/scene/game_scene_manager.h"
#include "match/scene/game_timer.h"
#include "match/scene/main_hud_panel.h"
#include "match/scene/players_presentation_panel.h"
#include "match/scene/tutorial_message_panel.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"

using MirellFramework::ApplicationController;
using MirellFramework::ObjectExtensions;

namespace {

const char* Flag(bool b) { return b ? "True" : "False"; }

// A seed share: a non-negative 31-bit draw of the device's presentation generator (never the dice's).
int DrawShare() { return static_cast<int>(engine::Device::Current().shuffleRandom().NextUInt32() >> 1); }

// The user name of a side, else its display name.
std::string NameOf(PlayerType side) {
  UserPtr user = flow::UserOf(side);
  if (!user) return {};
  return user->username.value_or("");
}

}  // namespace

// ---------------------------------------------------------------- StartState

void StartState::OnStateStarted() {
  // Both handlers are in place before the barrier starts, so a share or the switch to the computer
  // finds its receiver while the barrier is still waiting.
  subscriptions.Register<StartGameCommand>(this);
  subscriptions.Subscribe<OnPlayingGameWithAI>(this);
  isCancelled = false;
  _stateSync = std::make_shared<StateSynchronizer>(SynchronizedStates::startGame, PlayerType::NONE);
  _stateSync->OnCompleted.Add(flow::Guarded(this, [this] { BeginState(); }));
  // A cancelled barrier goes on like a completed one, so the presentation opens even when the
  // opponent never arrives; begun_ keeps it from opening twice.
  _stateSync->OnCancelled.Add(flow::Guarded(this, [this] { BeginState(); }));
  _stateSync->Start();
}

void StartState::BeginState() {
  if (begun_) return;
  begun_ = true;
  if (PlayersPresentationPanel* panel = PlayersPresentationPanel::CurrentOrNull()) {
    panel->Open();
    panel->ShowPlayersInfos();
    panel->GameSceneLoadingDone();
  }
}

// The larger share wins. With 10 for OWNER and 20 for PROXY this device names PROXY; the peer sees
// 20 and 10 and names OWNER, which is the same person.
PlayerType StartState::Player1Of(int ownerShare, int proxyShare, bool singleDevice) {
  if (proxyShare > ownerShare) return PlayerType::PROXY;
  if (proxyShare < ownerShare) return PlayerType::OWNER;
  // No second device has to agree here, so a fixed answer is enough.
  if (singleDevice) return PlayerType::PROXY;
  std::string owner = NameOf(PlayerType::OWNER), proxy = NameOf(PlayerType::PROXY);
  // Two missing user names are both empty, hence equal, and also fall back to the display names.
  if (owner == proxy) {
    owner = flow::DisplayNameOf(PlayerType::OWNER);
    proxy = flow::DisplayNameOf(PlayerType::PROXY);
  }
  if (owner < proxy) return PlayerType::OWNER;
  if (proxy < owner) return PlayerType::PROXY;
  engine::LogWarning("StartState: equal seed shares and equal names; PROXY is player 1");
  return PlayerType::PROXY;
}

void StartState::FixSeed() {
  // The sum is the same on both devices, although each sees the shares in swapped roles. It is
  // added unsigned because two 31-bit shares can exceed int, where signed overflow is undefined:
  // 2147483647 twice gives 4294967294, which becomes -2.
  totalSeedValues = static_cast<int>(static_cast<uint32_t>(ownerRandomValue) + static_cast<uint32_t>(proxyRandomValue));
  player1 = Player1Of(ownerRandomValue, proxyRandomValue, isCancelled || MatchFacts::IsLocalMatch());
  GameCore::instance().SetPlayer1Type(player1);
  GameCore::instance().SetBaseSeedValue(totalSeedValues);
}

// Called once for each share. A share of -1 has not arrived yet, and the state goes on only when
// both are non-negative or when the match has been switched to the computer.
void StartState::Execute(StartGameCommand& c) {
  if (isFinished()) return;
  if (c.playerType != PlayerType::OWNER) {
    engine::LogInfo("Execute StartGameCommand from proxy");
    proxyRandomValue = c.randomSeedValue;
  } else {
    engine::LogInfo("Execute StartGameCommand from owner");
    ownerRandomValue = c.randomSeedValue;
  }
  engine::LogInfo("Execute " + std::to_string(ownerRandomValue) + " " + std::to_string(proxyRandomValue));
  if (ownerRandomValue < 0 || proxyRandomValue < 0) {
    engine::LogError(std::string("StartState: isCancelled  Execute ") + Flag(isCancelled) + " " +
                     std::to_string(ownerRandomValue) + " " + std::to_string(proxyRandomValue));
    // In a normal start the first share just waits for the second. After the switch to the
    // computer no other share may come, so missing ones are drawn here and the tutorial is passed
    // over.
    if (!isCancelled) return;
    if (proxyRandomValue < 0) proxyRandomValue = DrawShare();
    if (ownerRandomValue < 0) ownerRandomValue = DrawShare();
    FixSeed();
    Complete();
    return;
  }
  // Player 1 and the seed are fixed before the tutorial, whose texts only delay the completion.
  FixSeed();
  // The state completes after the second text. Where the panel is absent, at the start or between
  // the texts, it completes directly, so a missing panel cannot hold up the match.
  TutorialMessagePanel* tutorial = MatchFacts::isTutorial() ? TutorialMessagePanel::CurrentOrNull() : nullptr;
  if (!tutorial) {
    Complete();
    return;
  }
  tutorial->SetText(
      flow::Text("tutorial_start_1"),
      flow::Guarded(this,
                    [this] {
                      if (TutorialMessagePanel* t = TutorialMessagePanel::CurrentOrNull())
                        t->SetText(flow::Text("tutorial_start_2"), flow::Guarded(this, [this] {
                                     if (TutorialMessagePanel* p = TutorialMessagePanel::CurrentOrNull()) p->Remove();
                                     Complete();
                                   }),
                                   TutorialMessagePosition::center);
                      else
                        Complete();
                    }),
      TutorialMessagePosition::center);
}

void StartState::Update() {
  // Acts only while the barrier is running. Handle cancels the barrier, so later frames do not
  // enter here again.
  if (isStarted() && !isFinished() && _stateSync && _stateSync->isStarted() && !_stateSync->isFinished() &&
      MatchFacts::opponentLeft()) {
    OnPlayingGameWithAI computer;
    Handle(computer);
  }
}

void StartState::Handle(OnPlayingGameWithAI&) {
  if (isFinished()) return;
  // Set before Execute runs, which reads it to decide between waiting and drawing. If OWNER's
  // share is still -1, Execute stores the computer's share, draws the missing one and completes.
  isCancelled = true;
  flow::CancelIfRunning(_stateSync);
  // Cancelling the barrier runs BeginState, and the state may have finished by the time that
  // returns.
  if (isFinished()) return;
  StartGameCommand c(PlayerType::PROXY, DrawShare());
  Execute(c);
}

std::string StartState::GetDebugMessage() const {
  return "StartStateDebug:" + ToString(player1) + " " + SyncStateText() + " " + std::to_string(ownerRandomValue) + " " + std::to_string(proxyRandomValue) + " " +
         std::to_string(totalSeedValues);
}

// ---------------------------------------------------------------- GameLoopState

void GameLoopState::OnStateStarted() {
  subscriptions.Register<GameTimeOutCommand>(this);
  BarrierInbox::Current().atClockEnd = flow::Guarded(this, [this] {
    // Update may have taken the end already after the opponent left; the flag keeps it from being
    // taken twice.
    if (!_clockEndTaken) TakeGameTimeOut();
  });
  SetNewLoop();
}

// Each cycle gets new state objects, because the old ones are finished. Their callbacks are
// attached before the list starts, so an early completion is not missed.
void GameLoopState::SetNewLoop() {
  engine::LogInfo("SetNewLoop  here:");
  ++cycles;
  _faceoffState = std::make_shared<FaceoffState>();
  _movePuckState = std::make_shared<MovePuckState>();
  _swapPlayerState = std::make_shared<SwapPlayerState>();
  _goalerPlayerState = std::make_shared<GoalerPlayerState>();
  _movePuckState->OnCompleted.Add(flow::Guarded(this, [this] { OnMovePuckStateComplete(); }));
  _movePuckState->OnCancelled.Add(flow::Guarded(this, [this] { OnMovePuckStateCancelled(); }));
  _goalerPlayerState->OnCompleted.Add(flow::Guarded(this, [this] { OnGoalerStateCompleted(); }));
  _goalerPlayerState->OnCancelled.Add(flow::Guarded(this, [this] { OnGoalerStateCancelled(); }));
  // The goalie decision runs before the swap, which lets its result cancel the swap.
  loopStates = StateList::Serial(_faceoffState, _movePuckState, _goalerPlayerState, _swapPlayerState);
  loopStates->OnCompleted.Add(flow::Guarded(this, [this] {
    // The end of the list starts the next cycle. Code that ends the match must therefore set
    // endGame before it cancels the list.
    if (!endGame) SetNewLoop();
  }));
  loopStates->Start();
  // Set by a goalie's pass in the previous cycle: play goes on without a faceoff, and the clock
  // that was paused after the decision runs again. Clearing the flag gives the following cycle its
  // faceoff back.
  if (_gamestateshort) {
    _faceoffState->Cancel();
    if (GameTimer* timer = GameTimer::Find()) timer->Resume();
    _gamestateshort = false;
  }
}

void GameLoopState::Update() {
  // The opponent gone before the barrier of the clock's end: this device's clock decides.
  if (_clockRanOut && !_clockEndTaken && !endGame && MatchFacts::IsLocalMatch()) TakeGameTimeOut();
  if (isFinished()) return;
  if (loopStates && loopStates->isStarted() && !loopStates->isFinished() && !endGame) loopStates->Update();
}

void GameLoopState::OnMovePuckStateComplete() {
  // The clock ran out during this possession and the end was put off until its result; the
  // time-out now ends the match, whatever the score.
  if (_gameTimeIsOut) {
    DoGameTimeOut();
    return;
  }
  engine::LogInfo("OnMovePuckStateComplete ACTION:");
  const auto& scores = GameCore::instance().scores;
  int max = GameConfiguration::gameMaxPoints();
  // Reaching or passing the maximum both count: with a maximum of 5, a score of 5 to 2 ends the
  // match.
  if (scores[PlayerType::OWNER] >= max || scores[PlayerType::PROXY] >= max) {
    // Comes before Cancel, so that neither a new cycle nor DoGameTimeOut can start from the
    // callbacks.
    endGame = true;
    loopStates->Cancel();
    ObjectExtensions::Publish(this, std::make_shared<EndGameEvent>());
    Complete();
  }
}

void GameLoopState::OnGoalerStateCompleted() {
  if (_gameTimeIsOut) {
    DoGameTimeOut();
    return;
  }
  // A faceoff drops the swap and leaves the next cycle whole. A pass drops the swap and also marks
  // the next cycle to skip its faceoff. With none the swap runs as usual.
  switch (_goalerPlayerState->GoalerChoiceToTake) {
    case GoalerChoice::faceoff: _swapPlayerState->Cancel(); break;
    case GoalerChoice::pass:
      _gamestateshort = true;
      _swapPlayerState->Cancel();
      break;
    case GoalerChoice::none: break;
  }
  // The clock stops after the decision in all three cases; for a pass, SetNewLoop resumes it.
  if (GameTimer* timer = GameTimer::Find()) timer->Pause();
}

void GameLoopState::OnMovePuckStateCancelled() {
  // A possession broken off after the clock ran out must still end the match, or the postponed end
  // would be lost.
  if (_gameTimeIsOut) DoGameTimeOut();
}

void GameLoopState::OnGoalerStateCancelled() {
  if (_gameTimeIsOut) DoGameTimeOut();
}

void GameLoopState::DoGameTimeOut() {
  if (endGame) return;
  // Set before the list is cancelled: the cancel callbacks can lead back here while _gameTimeIsOut
  // is set, and the guard above then makes them return.
  endGame = true;
  engine::LogInfo("<color=red> DoGameTimeOut </color>");
  if (loopStates && !loopStates->isFinished()) loopStates->Cancel();
  ObjectExtensions::Publish(this, std::make_shared<EndGameEvent>());
  // The state stays open until the message has ended, so the result follows the time-up text;
  // EndGameEvent has already been published by then.
  _timeOutMessage = flow::StartMessage(this, flow::Text("gameMessage_timeUp"), PlayerType::NONE, false, [this] { Complete(); });
}

void GameLoopState::Execute(GameTimeOutCommand&) {
  if (isFinished()) return;
  if (!MatchFacts::IsLocalMatch()) {
    // Online, each device is in its own state when its clock runs out. Player 1's device names
    // the next barrier it will reach; both take the end when that barrier completes, which the
    // peer cannot pass before the announcement arrives. The other device's clock decides nothing.
    _clockRanOut = true;
    // Each device calls its own user OWNER, so this test holds on player 1's device alone. The
    // announced flag keeps a repeated command from naming a second, later barrier.
    if (_clockEndAnnounced || endGame || GameCore::instance().player1() != PlayerType::OWNER) return;
    _clockEndAnnounced = true;
    // The next barrier is one past the messages this device has sent: after 12 it is 13.
    const int at = BarrierInbox::Current().ownMessages + 1;
    engine::LogInfo("match clock out: the match ends at barrier " + std::to_string(at));
    ObjectExtensions::Publish(this, std::make_shared<OnMatchClockEnd>(PlayerType::OWNER, at));
    return;
  }
  TakeGameTimeOut();
}

void GameLoopState::TakeGameTimeOut() {
  _clockEndTaken = true;
  // True once the move has been chosen and the possession is still running. In this case the end
  // waits for the possession's completion or cancel callback; in any other it comes at once.
  if (_movePuckState && _movePuckState->isStarted() && !_movePuckState->isFinished() && _movePuckState->chooseMoveState &&
      _movePuckState->chooseMoveState->isFinished()) {
    // Set before OnGameTimeOut, because the callbacks that may follow from it read this flag.
    _gameTimeIsOut = true;
    _movePuckState->OnGameTimeOut();
    if (MainHUDPanel* hud = MainHUDPanel::CurrentOrNull()) hud->ShowLastActionMessage();
    return;
  }
  DoGameTimeOut();
}

// Returns the code of the first unfinished state in this order. GetCurrentStateMessage tests in
// the same order; if only one of them is changed, the name and the detail text come from different
// states.
GameState GameLoopState::GetCurrentState() const {
  if (_faceoffState && !_faceoffState->isFinished()) return GameState::FaceoffState;
  if (_movePuckState && !_movePuckState->isFinished()) return _movePuckState->GetCurrentState();
  if (_swapPlayerState && !_swapPlayerState->isFinished()) return GameState::SwapPlayerState;
  if (_goalerPlayerState && !_goalerPlayerState->isFinished()) return GameState::GoalerPlayerState;
  if (_timeOutMessage && !_timeOutMessage->isFinished()) return GameState::ShowGameMessageState;
  return GameState::GameLoopState;
}

std::string GameLoopState::GetCurrentStateMessage() const {
  GameState code = GetCurrentState();
  std::string name = ToString(code);
  if (_faceoffState && !_faceoffState->isFinished()) return name + _faceoffState->GetCurrentStateMessage();
  if (_movePuckState && !_movePuckState->isFinished()) return name + _movePuckState->GetCurrentStateMessage();
  if (_swapPlayerState && !_swapPlayerState->isFinished()) return name + _swapPlayerState->GetCurrentStateMessage();
  if (_goalerPlayerState && !_goalerPlayerState->isFinished()) return name + _goalerPlayerState->GetCurrentStateMessage();
  if (_timeOutMessage && !_timeOutMessage->isFinished()) return name + _timeOutMessage->GetCurrentStateMessage();
  return "GameLoopState";
}

void GameLoopState::OnStateCancelled() {
  flow::CancelIfRunning(_faceoffState);
  flow::CancelIfRunning(_movePuckState);
  flow::CancelIfRunning(_swapPlayerState);
  flow::CancelIfRunning(_goalerPlayerState);
  flow::CancelIfRunning(_timeOutMessage);
  flow::CancelIfRunning(loopStates);
}

// ---------------------------------------------------------------- EndGameState

void EndGameState::OnStateStarted() {
  GameType type = MatchFacts::gameType();
  // A rematch is possible only in these two types. In other types the state listens for the way
  // back to the menu alone.
  if (type == GameType::friendly || type == GameType::training) {
    subscriptions.Subscribe<OnPlayerLeft>(this);
    subscriptions.Register<RestartGameCommand>(this);
  }
  subscriptions.Register<GoBackToMenuCommand>(this);
  auto& links = ModelLinks::Current();
  // The model links are optional callbacks, so each is tested before it is called.
  if (type == GameType::ranked && links.deleteData) links.deleteData("GameInProgress");
  if (type != GameType::training && links.backendConnected && links.backendConnected())
    engine::LogInfo("Validate scores on server");
  if (EndGamePresentationPanel* panel = EndGamePresentationPanel::CurrentOrNull()) {
    panel->SetGameResult();
    // Training gets no rematch button here, although its restart command is accepted.
    panel->ShowRematchButton(type == GameType::friendly);
  }
  if (links.saveDataToPlayFab) links.saveDataToPlayFab();
  if (GameSceneManager* scene = GameSceneManager::CurrentOrNull()) scene->OpenEndPresentationPanel(2);
  if (MatchFactsRecord* facts = MatchFacts::CurrentOrNull(); facts && type == GameType::ranked) facts->isStarted = false;
}

void EndGameState::Execute(GoBackToMenuCommand&) {
  if (isFinished()) return;
  // Written before Complete, so whoever reacts to the completion reads the final answer.
  if (MatchFactsRecord* facts = MatchFacts::CurrentOrNull()) facts->restartAfterEndGame = false;
  Complete();
}

void EndGameState::Execute(RestartGameCommand& c) {
  if (isFinished()) return;
  MatchFactsRecord* facts = MatchFacts::CurrentOrNull();
  auto restart = [this, facts] {
    if (facts) facts->restartAfterEndGame = true;
    Complete();
  };
  // A rematch needs both sides, in either order. If PROXY asks first, the wish is kept as 1, a
  // window opens and OWNER's command restarts; if OWNER asks first, PROXY's command restarts.
  // Local test mode and training do not wait for PROXY.
  if (c.playerType == PlayerType::OWNER) {
    _ownerWantsToPlayAgain = true;
    if (_opponentRematchState == 1 || GameConfiguration::localTestMode() || MatchFacts::gameType() == GameType::training)
      restart();
    return;
  }
  if (c.playerType != PlayerType::PROXY) return;
  if (!_ownerWantsToPlayAgain) {
    _opponentRematchState = 1;
    ShowWindow("rematch_title_rematch", "rematch_txt_rematch");
    return;
  }
  restart();
}

void EndGameState::Handle(OnPlayerLeft& e) {
  if (isFinished() || e.playerType == PlayerType::OWNER) return;
  // Replaces an earlier wish of 1, so a later rematch command of OWNER does not restart against
  // someone who has gone.
  _opponentRematchState = 0;
  if (MatchFactsRecord* facts = MatchFacts::CurrentOrNull()) facts->restartAfterEndGame = false;
  ShowWindow("rematch_title_opponentLeft", "rematch_txt_opponentLeft");
}

void EndGameState::ShowWindow(const std::string& title, const std::string& message) {
  auto* ui = MirellFramework::UI::UIManager::Current();
  if (!ui) return;
  // The window keeps the pointer while it is open: the settings live with the device.
  auto& settings = engine::Device::Current().Get<MirellFramework::UI::ModalWindowSettings>();
  // The settings object is shared, so it is reset first; otherwise values of an earlier window
  // would show up in this one.
  settings = {};
  settings.title = flow::Text(title);
  settings.message = flow::Text(message);
  settings.buttons = std::vector<MirellFramework::UI::ModalWindowButton>{{flow::Text("global_upperCase_ok"), {}}};
  ui->ShowModalWindow(&settings, "ModalWindow");
}

std::string EndGameState::GetDebugMessage() const {
  return std::string("isStarted :") + Flag(isStarted()) + " isFinished:" + Flag(isFinished()) + " ";
}

void EndGameState::OnStateCompleted() {
  subscriptions.Clear();
  if (EndGamePresentationPanel* panel = EndGamePresentationPanel::CurrentOrNull()) panel->Close();
}


// ---------------------------------------------------------------- GameStateController

GameStateController::GameStateController() : StateList(true, false) {
  startState = std::make_shared<StartState>();
  placeFigureState = std::make_shared<PlaceAllFiguresState>();
  gameLoopState = std::make_shared<GameLoopState>();
  endGameState = std::make_shared<EndGameState>();
  for (StatePtr s : std::initializer_list<StatePtr>{startState, placeFigureState, gameLoopState, endGameState}) {
    s->Block();
    Add(s);
  }
}

// Asks the states in match order, so the first unfinished one gives the code; the last return is
// reached only when all four are finished.
GameState GameStateController::GetCurrentState() const {
  if (!startState->isFinished()) return GameState::StartState;
  if (!placeFigureState->isFinished()) return GameState::PlaceAllFiguresState;
  if (!gameLoopState->isFinished()) return gameLoopState->GetCurrentState();
  if (!endGameState->isFinished()) return GameState::EndGameState;
  return GameState::GameLoopState;
}

std::string GameStateController::GetCurrentStateMessage() const {
  if (!startState->isFinished()) return startState->GetDebugMessage();
  if (!placeFigureState->isFinished()) return placeFigureState->GetDebugMessage();
  if (!gameLoopState->isFinished()) return gameLoopState->GetCurrentStateMessage();
  if (!endGameState->isFinished()) return endGameState->GetDebugMessage();
  return ToString(GameState::GameLoopState);
}

int GameStateController::GetPlacedFiguresStep() const {
  return placeFigureState ? placeFigureState->size() : 0;
}
