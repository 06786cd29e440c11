/*
 * Runs the faceoff from the opening message to the moment one figure holds the puck. Two dice
 * rolls run side by side, and once both are done their shown winning dice are compared. A local
 * match settles the winner directly, while another match publishes its verdict and waits for the
 * event handler to settle it. A tie loops back to new rolls, and a winner goes on to a second,
 * separately synchronized roll that places the puck, unless a bonus or the tutorial script takes
 * another route. Steps are chained through completion callbacks, so control returns to the caller
 * between them.
 */
#include "match/flow/faceoff_state.h"

#include "match/flow/peer_input_gate.h"

#include "framework/core/event_dispatcher.h"
#include "framework/core/extensions.h"
#include "framework/core/object_extensions.h"
#include "framework/events/application_events.h"
#include "match/flow/flow_support.h"
#include "match/flow/match_facts.h"
#include "match/model/bonus_controller.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/stats_manager.h"
#include "match/scene/dices_controller.h"
#include "match/scene/game_timer.h"
#include "match/scene/tutorial_message_panel.h"
#include "platform/engine/device.h"

using MirellFramework::TypeOfSound;

namespace {

// Spells flags as words for the state dump.
const char* Flag(bool b) { return b ? "True" : "False"; }

// Only PROXY selects the proxy centre; any other value, NONE included, falls to the owner's
// centre, so callers that care check the side first.
BoardPosition CentreOf(PlayerType side) {
  return side == PlayerType::PROXY ? BoardPosition::PROXY_FORWARD_2 : BoardPosition::OWNER_FORWARD_2;
}

// An extra winning face counts as one, the same as a plain one: WINNING, WINNINGEXTRA, LOSING
// gives 2.
int WinningFaces(const std::vector<Dice>& faces) {
  int n = 0;
  for (Dice d : faces)
    if (d == Dice::WINNING || d == Dice::WINNINGEXTRA) ++n;
  return n;
}

// A blocking tutorial text; without the overlay the script goes on at once.
void TutorialText(const std::string& key, const MirellFramework::TextParameters& parameters, TutorialMessagePosition position,
                  std::function<void()> then) {
  // The continuation runs in either branch, but without a panel it runs inside this call, so
  // callers must finish their own setup before calling.
  if (TutorialMessagePanel* panel = TutorialMessagePanel::CurrentOrNull())
    panel->SetText(flow::Text(key, parameters), std::move(then), position);
  else
    then();
}

// Sends one event per side, since a hide event names a single side.
void PublishHideDices(const void* sender) {
  MirellFramework::ObjectExtensions::Publish(sender, std::make_shared<HideDicesEvent>(PlayerType::OWNER));
  MirellFramework::ObjectExtensions::Publish(sender, std::make_shared<HideDicesEvent>(PlayerType::PROXY));
}

}  // namespace

// ---------------------------------------------------------------- the puck holder's roll

std::string GetFaceoffPuckHolderState::GetCurrentStateMessage() const {
  // Parts that do not exist yet are printed as NULL words, so the dump can be taken at any stage
  // of the roll.
  return "[" + ToString(_winner) + " SyncState:" + (stateSync ? stateSync->GetDebugMessage() : std::string("NULL")) + " " +
         (_dicesRollState ? _dicesRollState->GetCurrentStateMessage() : std::string("_dicesRollStateNULL")) + " " +
         (_messageState ? _messageState->GetCurrentStateMessage() : std::string("_messageStateNULL")) + "]";
}

// The dice are not rolled here: the synchronizer must complete first, and its callback calls
// Begin. The callback is attached before Start so that a completion during Start is not missed.
void GetFaceoffPuckHolderState::OnStateStarted() {
  stateSync = std::make_shared<StateSynchronizer>(SynchronizedStates::getFaceoffPuckHolder, _winner);
  std::weak_ptr<bool> alive = Alive();
  stateSync->OnCompleted.Add([this, alive] {
    // The liveness token is tested first because isFinished() reads this object, which may be gone
    // when the callback fires.
    if (!alive.expired() && !isFinished()) Begin();
  });
  stateSync->Start();
}

// Makes one roll of five dice for the winner. It runs again after a roll without winning dice, so
// the faces are chosen anew on every pass.
void GetFaceoffPuckHolderState::Begin() {
  std::optional<std::vector<Dice>> preset;
  if (presetNbPucks > 0) {
    std::vector<Dice> faces(5, Dice::LOSING);
    // A preset above 5 is capped to the number of dice. With presetNbPucks 2 the list starts as
    // two WINNING and three LOSING faces, and the shuffle below then moves them around.
    for (int i = 0; i < std::min(presetNbPucks, 5); ++i) faces[static_cast<size_t>(i)] = Dice::WINNING;
    // With five winning faces there is no order to mix, so the shuffle is skipped.
    if (presetNbPucks <= 4) MirellExtensions::Shuffle(faces);
    preset = faces;
  } else if (scriptDices) {
    preset = scriptDices();
  }
  // The zeros mean no added dice, no rerolls and no changes: centre bonuses do not reach this
  // roll. An empty preset leaves the faces to the roll itself.
  _dicesRollState = std::make_shared<PlayerDicesRollState>(_winner, flow::FigureOn(CentreOf(_winner)), 5, 0, 0, 0, false, false,
                                                           preset);
  std::weak_ptr<bool> alive = Alive();
  _dicesRollState->OnCompleted.Add([this, alive] {
    if (!alive.expired() && !isFinished()) RollDone();
  });
  _dicesRollState->Start();
}

// Turns the count of winning dice into a puck position, or loops through a message back to Begin.
// The state completes only from here, so it lasts until a roll has at least one winning die.
void GetFaceoffPuckHolderState::RollDone() {
  DicesController* controller = DicesController::Instance();
  // A missing controller counts as zero winning dice and therefore leads to another roll.
  int winning = controller ? controller->CurrentWinningPucks(_winner) : 0;
  if (winning >= 1) {
    // The position must be stored before Complete, because the completion callbacks in
    // FaceoffState read the current puck position straight away.
    GameCore::instance().SetFaceoffPuckPosition(_winner, winning);
    Complete();
    return;
  }
  // The finished roll is dropped before the message, and Begin creates a fresh one when the
  // message ends.
  _dicesRollState.reset();
  _messageState = std::make_shared<ShowGameMessageState>(flow::Text("gameMessage_puckPosition_rollAgain"), _winner, false);
  std::weak_ptr<bool> alive = Alive();
  _messageState->OnCompleted.Add([this, alive] {
    if (!alive.expired() && !isFinished()) Begin();
  });
  _messageState->Start();
}

// Passes the cancellation on to whichever child is still running; finished ones are left alone.
void GetFaceoffPuckHolderState::OnStateCancelled() {
  if (_dicesRollState && !_dicesRollState->isFinished()) _dicesRollState->Cancel();
  if (_messageState && !_messageState->isFinished()) _messageState->Cancel();
  if (stateSync && !stateSync->isFinished()) stateSync->Cancel();
}

// ---------------------------------------------------------------- the faceoff

FaceoffState::FaceoffState() : State(false) {
  // The first tutorial step the user has not seen picks the script, so the order of this chain
  // matters. For example, with pass seen and shotFromAttack unseen, the owner is to win and the
  // puck roll shows 1 winning die. Outside the tutorial, or with all these steps seen, the preset
  // winner stays NONE and the puck count 0, which means ordinary draws.
  localUser = flow::LocalUser();
  if (!MatchFacts::isTutorial() || !localUser) return;
  auto seen = [this](TutorialSteps step) { return localUser->HasSeenRequiredTutorialStep(step); };
  if (!seen(TutorialSteps::pass)) {
    dicesRollPresetWinner = PlayerType::OWNER;
    firstPuckHolderNbDices = 5;
  } else if (!seen(TutorialSteps::shotFromAttack)) {
    dicesRollPresetWinner = PlayerType::OWNER;
    firstPuckHolderNbDices = 1;
  } else if (!seen(TutorialSteps::shotFromDefense)) {
    dicesRollPresetWinner = PlayerType::OWNER;
    firstPuckHolderNbDices = 5;
  } else if (!seen(TutorialSteps::interception) || !seen(TutorialSteps::swap)) {
    dicesRollPresetWinner = PlayerType::PROXY;
    firstPuckHolderNbDices = 2;
  }
}

// Compares counts only, not the number of dice: 3 against 2 gives OWNER, 2 against 2 gives NONE.
PlayerType FaceoffState::FacesVerdict(const std::vector<Dice>& owner, const std::vector<Dice>& proxy) {
  int a = WinningFaces(owner), b = WinningFaces(proxy);
  return a > b ? PlayerType::OWNER : b > a ? PlayerType::PROXY : PlayerType::NONE;
}

// Wraps a callback that may fire long after it was made. The checks happen at call time, and
// liveness comes before isFinished() so that a destroyed state is not touched.
std::function<void()> FaceoffState::Guard(std::function<void()> then) {
  std::weak_ptr<bool> alive = Alive();
  return [this, alive, then = std::move(then)] {
    if (!alive.expired() && !isFinished()) then();
  };
}

// Evaluated afresh on each call: it turns false once ScriptedPuckPlacement marks the dice roll
// step as seen, even though the preset winner stays set.
bool FaceoffState::InScript() const {
  return dicesRollPresetWinner != PlayerType::NONE && localUser &&
         !localUser->HasSeenRequiredTutorialStep(TutorialSteps::faceoffDiceRoll);
}

// Replaces the previous message. The guarded callback is added before Start, so a message that
// ends at once still continues the flow.
void FaceoffState::ShowMessage(const std::string& text, PlayerType side, std::function<void()> then) {
  _faceoffMessage = std::make_shared<ShowGameMessageState>(text, side, false);
  _faceoffMessage->OnCompleted.Add(Guard(std::move(then)));
  _faceoffMessage->Start();
}

// Subscriptions come before the faceoff begins, so verdict events published later find this
// handler in place.
void FaceoffState::OnStateStarted() {
  subscriptions.Subscribe<OnDicesWinnerFound>(this);
  subscriptions.Subscribe<OnPlayerLeft>(this);
  if (GameTimer* timer = GameTimer::Find()) {
    // The timer outlives a single faceoff: a clock already started is resumed, and only a fresh
    // one is started from the beginning.
    if (timer->isStarted())
      timer->Resume();
    else
      timer->StartTimer();
  }
  BeginFaceoff();
}

// Runs once per state. The dice and bonus counts it stores are reused by CreateRolls after a tie,
// without being computed again.
void FaceoffState::BeginFaceoff() {
  flow::PlaySound(TypeOfSound::VORA_Faceoff, 1, 1);
  FigurePtr ownerCentre = flow::FigureOn(BoardPosition::OWNER_FORWARD_2);
  FigurePtr proxyCentre = flow::FigureOn(BoardPosition::PROXY_FORWARD_2);
  // With no figure on the centre position that side has no base dice and its bonus block below is
  // skipped.
  ownerNbBaseDices = ownerCentre ? ownerCentre->faceoff : 0;
  proxyNbBaseDices = proxyCentre ? proxyCentre->faceoff : 0;
  // Until the required tutorial is seen, the reroll, change and added dice counts keep their zero
  // defaults, so bonuses cannot disturb the scripted result.
  if (!MatchFacts::isTutorial() || flow::HasSeen(Tutorials::required)) {
    if (ownerCentre) {
      BonusController::SetCurrentBonus(PlayerType::OWNER, ownerCentre, ownerCentre->bonustype, ActionType::faceoff);
      ownerNbXDicesRerollAllowed = BonusController::GetNbReRoll(*ownerCentre, ActionType::faceoff, PlayerType::OWNER);
      ownerNbXDicesChangeAllowed = BonusController::GetNbChange(*ownerCentre, ActionType::faceoff, PlayerType::OWNER);
      ownerNbDicesToBeAdded = BonusController::GetNbToBeAdded(*ownerCentre, ActionType::faceoff, PlayerType::OWNER);
    }
    if (proxyCentre) {
      BonusController::SetCurrentBonus(PlayerType::PROXY, proxyCentre, proxyCentre->bonustype, ActionType::faceoff);
      proxyNbXDicesRerollAllowed = BonusController::GetNbReRoll(*proxyCentre, ActionType::faceoff, PlayerType::PROXY);
      proxyNbXDicesChangeAllowed = BonusController::GetNbChange(*proxyCentre, ActionType::faceoff, PlayerType::PROXY);
      proxyNbDicesToBeAdded = BonusController::GetNbToBeAdded(*proxyCentre, ActionType::faceoff, PlayerType::PROXY);
    }
  }
  ShowMessage(flow::Text("actionType_firstUpper_faceoff"), PlayerType::NONE, [this] { CreateRolls(); });
  if (StatsManager* stats = StatsManager::Find()) {
    if (ownerCentre) stats->AddActivity(PlayerType::OWNER, *ownerCentre);
    if (proxyCentre) stats->AddActivity(PlayerType::PROXY, *proxyCentre);
  }
}

// Prepares a round: clears the verdict flags, picks faces if a winner is scripted, and builds both
// rolls without starting them. It is entered after the opening message and again after each tie.
void FaceoffState::CreateRolls() {
  _ownerFoundAWinner = _proxyFoundAWinner = rollEndDone = false;
  // The predicate lets peer verdicts in only while this round is undecided. It relies on
  // rollEndDone having been cleared just above, otherwise a round after a tie would stay closed.
  PeerInputGate::Current().Open(PeerInputGate::Input::Verdict, Alive(), [this] { return !isFinished() && !rollEndDone; });
  std::optional<std::vector<Dice>> ownerFaces, proxyFaces;
  if (dicesRollPresetWinner != PlayerType::NONE) {
    // Only the proxy's draw follows the AI difficulty, and only when the AI plays; the owner's
    // draw uses medium.
    AIDifficulty proxyDifficulty = MatchFacts::UseAI() ? MatchFacts::getAIDifficulty() : AIDifficulty::medium;
    for (int draw = 0; draw < kMaxPresetDraws; ++draw) {
      ownerFaces = GameCore::GetNewDicesElement(ownerNbBaseDices, PlayerType::OWNER, true, AIDifficulty::medium);
      proxyFaces = GameCore::GetNewDicesElement(proxyNbBaseDices, PlayerType::PROXY, true, proxyDifficulty);
      // A draw without a result becomes an empty list, so the lists can be dereferenced here and
      // after the loop.
      if (!ownerFaces) ownerFaces = std::vector<Dice>();
      if (!proxyFaces) proxyFaces = std::vector<Dice>();
      if (FacesVerdict(*ownerFaces, *proxyFaces) == dicesRollPresetWinner) break;
    }
    // The loop also ends when its draws run out, so the verdict is checked again before the faces
    // are forced.
    if (FacesVerdict(*ownerFaces, *proxyFaces) != dicesRollPresetWinner) {
      // The draws did not give the script's winner: its dice show pucks, the other side's X dice.
      std::vector<Dice>& winner = dicesRollPresetWinner == PlayerType::OWNER ? *ownerFaces : *proxyFaces;
      std::vector<Dice>& loser = dicesRollPresetWinner == PlayerType::OWNER ? *proxyFaces : *ownerFaces;
      // assign keeps the number of dice and replaces their faces. With 4 dice for the scripted
      // winner and 3 for the other side, the result is 4 winning faces against 0.
      winner.assign(winner.size(), Dice::WINNING);
      loser.assign(loser.size(), Dice::LOSING);
      engine::LogWarning("FaceoffState: the scripted winner was set after " + std::to_string(kMaxPresetDraws) + " draws");
    }
  }
  FigurePtr ownerCentre = flow::FigureOn(BoardPosition::OWNER_FORWARD_2);
  FigurePtr proxyCentre = flow::FigureOn(BoardPosition::PROXY_FORWARD_2);
  // The face list is empty when no winner is scripted, and the roll then gets its faces without a
  // preset.
  _ownerDicesState = std::make_shared<PlayerDicesRollState>(PlayerType::OWNER, ownerCentre, ownerNbBaseDices, ownerNbDicesToBeAdded,
                                                            ownerNbXDicesRerollAllowed, ownerNbXDicesChangeAllowed, true, true,
                                                            ownerFaces);
  _ownerDicesState->OnCompleted.Add(Guard([this] { RollDone(PlayerType::OWNER); }));
  _proxyDicesState = std::make_shared<PlayerDicesRollState>(PlayerType::PROXY, proxyCentre, proxyNbBaseDices, proxyNbDicesToBeAdded,
                                                            proxyNbXDicesRerollAllowed, proxyNbXDicesChangeAllowed, true, true,
                                                            proxyFaces);
  _proxyDicesState->OnCompleted.Add(Guard([this] { RollDone(PlayerType::PROXY); }));
  if (!InScript()) {
    StartRolls();
    return;
  }
  // The three texts are chained, each opened by the end of the one before, and the rolls start
  // after the third. Each link is guarded, so cancelling the state stops the chain.
  TutorialText("tutorial_faceOff_1", {}, TutorialMessagePosition::center, Guard([this] {
                 TutorialText("tutorial_faceOff_2", {}, TutorialMessagePosition::center, Guard([this] {
                                TutorialText("tutorial_faceOff_3", {}, TutorialMessagePosition::center,
                                             Guard([this] { StartRolls(); }));
                              }));
               }));
}

void FaceoffState::StartRolls() {
  // Both devices draw from the shared seed in the same order of seats.
  auto owner = _ownerDicesState, proxy = _proxyDicesState;
  // The local copies keep both rolls alive through this function, even if starting the first one
  // leads to the members being reset. For the same reason the state is checked again before the
  // second Start.
  if (GameCore::instance().player1() == PlayerType::PROXY) {
    if (proxy) proxy->Start();
    if (owner && !isFinished()) owner->Start();
  } else {
    if (owner) owner->Start();
    if (proxy && !isFinished()) proxy->Start();
  }
}

// The rolls exist before they start, for instance while tutorial texts are open, so only running
// ones are updated.
void FaceoffState::Update() {
  if (_ownerDicesState && _ownerDicesState->isStarted() && !_ownerDicesState->isFinished()) _ownerDicesState->Update();
  if (_proxyDicesState && _proxyDicesState->isStarted() && !_proxyDicesState->isFinished()) _proxyDicesState->Update();
}

// The rolls may end in either order; whichever comes second triggers the verdict. Decide clears
// both flags for the next round.
void FaceoffState::RollDone(PlayerType side) {
  if (side == PlayerType::OWNER)
    _ownerDone = true;
  else
    _proxyDone = true;
  if (_ownerDone && _proxyDone) Verdict();
}

void FaceoffState::Verdict() {
  int a = _ownerDicesState ? _ownerDicesState->nbCurrentShownWinningDices() : 0;
  int b = _proxyDicesState ? _proxyDicesState->nbCurrentShownWinningDices() : 0;
  // The counts are kept in members because Decide drops the roll states, while the tutorial text
  // still quotes the numbers.
  lastOwnerCount_ = a;
  lastProxyCount_ = b;
  // Counts of 3 and 2 make OWNER the winner. Equal counts publish no skill event and leave _winner
  // untouched; it is still NONE then, since only ties lead to another round.
  if (a != b) {
    _winner = a > b ? PlayerType::OWNER : PlayerType::PROXY;
    // The record counts the winner's faceoff won and the other centre's lost, for either side.
    auto skill = std::make_shared<SkillEvent>(flow::FigureOn(CentreOf(_winner)), ActionType::faceoff, true, -1);
    skill->PuckHolderPlayerType = _winner;
    skill->IntervenantFigureType = OtherSide(_winner);
    skill->IntervenantFigure = flow::FigureOn(CentreOf(OtherSide(_winner)));
    MirellFramework::ObjectExtensions::Publish(this, skill);
  }
  engine::LogInfo("_winner = " + ToString(_winner));
  // Outside a local match this side only announces its result, a tie included as NONE. Handle
  // receives the event and calls Decide once the conditions there are met.
  if (!MatchFacts::IsLocalMatch()) {
    MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnDicesWinnerFound>(PlayerType::OWNER, _winner));
    return;
  }
  // Set before Decide so that a verdict event arriving from now on is ignored.
  rollEndDone = true;
  Decide(_winner);
}

void FaceoffState::Handle(OnDicesWinnerFound& e) {
  // One round is decided once: late or repeated verdicts are dropped until CreateRolls clears the
  // flag.
  if (rollEndDone || isFinished()) return;
  if (e.playerType == PlayerType::PROXY) {
    _proxyFoundAWinner = true;
    winnerFoundByProxy = e.winnerType;
  } else {
    _ownerFoundAWinner = true;
    winnerFoundByOwner = e.winnerType;
  }
  // An event flagged as the owner's result settles the round without waiting for the other side.
  if (e.ownerResult) {
    rollEndDone = true;
    Decide(winnerFoundByOwner);
    return;
  }
  // Otherwise both verdicts are needed, in whichever order they arrive.
  if (!_ownerFoundAWinner || !_proxyFoundAWinner) return;
  // A disagreement is logged and published as an error, and the round then continues with the
  // owner's verdict. If the owner found OWNER and the proxy found PROXY, Decide gets OWNER.
  if (winnerFoundByProxy != winnerFoundByOwner) {
    engine::LogError("Owner and proxy didn't found the same winner after face-off dices roll");
    MirellFramework::ObjectExtensions::Publish(
        this, std::make_shared<ErrorEvents>(ErrorCodes::DicesCompareNotEqual,
                                            "Owner and proxy didn't find the same winner after dices roll"));
  }
  rollEndDone = true;
  Decide(winnerFoundByOwner);
}

// Chooses the next step for a settled round: a new roll on a tie, the roll for the puck, the
// centre keeping the puck, or the tutorial's placement.
void FaceoffState::Decide(PlayerType w) {
  if (dicesRollPresetWinner != PlayerType::NONE && dicesRollPresetWinner != w)
    engine::LogError("The winner has been preset for tutorial but the real winner is not the same");
  // A tie has no winning side, so no activity win is recorded for it.
  if (IsSide(w))
    if (StatsManager* stats = StatsManager::Find())
      if (FigurePtr centre = flow::FigureOn(CentreOf(w))) stats->AddActivityWinner(w, *centre);
  if (_ownerDicesState && !_ownerDicesState->isFinished())
    _ownerDicesState->Cancel();
  else if (_proxyDicesState && !_proxyDicesState->isFinished())
    _proxyDicesState->Cancel();
  bool owner = w == PlayerType::OWNER;
  if (!InScript()) {
    if (w != PlayerType::OWNER && w != PlayerType::PROXY) {
      // The next round starts only after the tie message has ended, with the same dice and bonus
      // counts.
      ShowMessage(flow::Text("gameMessage_faceOff_tie"), PlayerType::NONE, [this] { CreateRolls(); });
    } else {
      FigurePtr centre = flow::FigureOn(CentreOf(w));
      bool requiredTutorial = MatchFacts::isTutorial() && !flow::HasSeen(Tutorials::required);
      // The ordinary path applies when there is no centre, when it lacks the position bonus, or
      // while the required tutorial is running, which switches bonuses off.
      if (!centre || centre->bonustype != BonusType::chooseFaceoffPosition || requiredTutorial) {
        // Sound and text are told from the owner's view; in local test mode a win by either side
        // counts as good.
        bool good = owner || GameConfiguration::localTestMode();
        flow::PlaySound(good ? TypeOfSound::VORA_Crowd_Pass_Good : TypeOfSound::VORA_Crowd_pass_fail, good ? 0.7f : 1.0f,
                        flow::RandomPitch());
        std::string name = flow::Colored(flow::DisplayNameOf(w), w);
        ShowMessage(flow::Text(good ? "gameMessage_faceOff_won" : "gameMessage_faceOff_lost", {{"#USERNAME", name}}), w,
                    [this] { RollForPuckHolder(); });
      } else {
        // The bonus skips the five-dice roll: the puck goes to the centre itself and the state
        // completes after the message.
        GameCore::instance().SetFaceoffPuckPosition(CentreOf(w));
        ShowMessage(flow::Text("gameMessage_bonus_choosePuckPosition", {{"#FIGURE_NAME", centre->name}}), w,
                    [this] { Complete(); });
      }
    }
  } else {
    TutorialText(owner ? "tutorial_faceOff_4_won" : "tutorial_faceOff_4_lost",
                 {{"#OWNER", std::to_string(lastOwnerCount_)}, {"#PROXY", std::to_string(lastProxyCount_)}},
                 TutorialMessagePosition::center, Guard([this] { ScriptedPuckPlacement(); }));
  }
  if (owner)
    if (TutorialMessagePanel* panel = TutorialMessagePanel::CurrentOrNull()) panel->ShowPositionNumbers();
  // Cleared so that a further round waits for two new rolls again.
  _ownerDone = _proxyDone = false;
  _ownerDicesState.reset();
  _proxyDicesState.reset();
}

void FaceoffState::RollForPuckHolder() {
  // Covers a user who has seen the dice roll step but not the placement step: the first half of
  // the script is skipped and the second still plays.
  if (MatchFacts::isTutorial() && localUser && !localUser->HasSeenRequiredTutorialStep(TutorialSteps::faceoffPuckPosition)) {
    ScriptedPuckPlacement();
    return;
  }
  PublishHideDices(this);
  // firstPuckHolderNbDices is 0 without a script, which makes this an ordinary draw.
  _getFaceoffPuckHolderState = std::make_shared<GetFaceoffPuckHolderState>(_winner, firstPuckHolderNbDices);
  _getFaceoffPuckHolderState->OnCompleted.Add(Guard([this] {
    engine::LogInfo("Faceoff puck position roll completed");
    // The position is read only now, because the roll stores it just before completing. The side
    // follows from the position rather than from _winner.
    BoardPosition puck = GameCore::instance().currentPuckPosition();
    PlayerType side = GameCore::GameGetPlayerType(puck);
    ShowMessage(flow::Text("gameMessage_puckPosition", {{"#FIGURE_NAME", flow::Colored(flow::FigureName(puck), side)}}), side,
                [this] { Complete(); });
  }));
  _getFaceoffPuckHolderState->Start();
}

// Plays the tutorial's version of the puck roll: an explanation, the roll with its preset count, a
// closing text, then completion.
void FaceoffState::ScriptedPuckPlacement() {
  PublishHideDices(this);
  // From here on InScript() returns false.
  if (localUser) localUser->AddSeenTutorialStep(TutorialSteps::faceoffDiceRoll);
  TutorialMessagePanel* panel = TutorialMessagePanel::CurrentOrNull();
  // Held back until the first text is closed, so the puck roll does not run behind the
  // explanation.
  auto afterTap = Guard([this] {
    _getFaceoffPuckHolderState = std::make_shared<GetFaceoffPuckHolderState>(_winner, firstPuckHolderNbDices);
    _getFaceoffPuckHolderState->OnCompleted.Add(Guard([this] {
      engine::LogInfo("tutorial faceoff puck position roll completed");
      BoardPosition puck = GameCore::instance().currentPuckPosition();
      PlayerType side = GameCore::GameGetPlayerType(puck);
      TutorialText("tutorial_faceOffPosition_2",
                   {{"#FIGURE_NAME", flow::Colored(flow::FigureName(puck), side)},
                    {"#NB_DICES", std::to_string(firstPuckHolderNbDices)}},
                   TutorialMessagePosition::top, Guard([this] {
                     if (TutorialMessagePanel* p = TutorialMessagePanel::CurrentOrNull()) p->HidePositionNumbers();
                     // Marked only after the roll and its closing text, so a state cancelled
                     // earlier leaves the step unseen.
                     if (localUser) localUser->AddSeenTutorialStep(TutorialSteps::faceoffPuckPosition);
                     Complete();
                   }));
    }));
    _getFaceoffPuckHolderState->Start();
  });
  if (panel) panel->ShowPositionNumbers();
  // Published before the text, because without a panel TutorialText runs the continuation
  // immediately.
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MirellFramework::OnFirstMatchStart>());
  TutorialText("tutorial_faceOffPosition_1", {}, TutorialMessagePosition::top, afterTap);
}

std::string FaceoffState::GetCurrentStateMessage() const {
  // A generic lambda, since the four children have different types but share the same dump method;
  // a null child prints its given word.
  auto text = [](const auto& s, const char* none) { return s ? s->GetCurrentStateMessage() : std::string(none); };
  return "[" + text(_ownerDicesState, "ownerDicesStateNULL") + " " + text(_proxyDicesState, "proxyDicesStateNULL") + " " +
         text(_getFaceoffPuckHolderState, "getFaceoffPuckHolderStateNULL") + " " + text(_faceoffMessage, "faceoffMessageNULL") +
         "][" + ToString(_winner) + " " + Flag(_ownerDone) + " " + Flag(_proxyDone) + " " + std::to_string(ownerNbBaseDices) +
         " " + std::to_string(proxyNbBaseDices) + " " + std::to_string(ownerNbXDicesRerollAllowed) + " " +
         std::to_string(proxyNbXDicesRerollAllowed) + " " + std::to_string(ownerNbXDicesChangeAllowed) + " " +
         std::to_string(proxyNbXDicesChangeAllowed) + "]";
}

// Only reports the error; the state neither completes nor cancels itself here.
void FaceoffState::Handle(OnPlayerLeft&) {
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<ErrorEvents>(ErrorCodes::FaceoffError));
}

// Stops event delivery first, then clears what the faceoff left on screen: both sides' dice and
// the position numbers.
void FaceoffState::OnStateCompleted() {
  subscriptions.Clear();
  PublishHideDices(this);
  if (TutorialMessagePanel* panel = TutorialMessagePanel::CurrentOrNull()) panel->HidePositionNumbers();
}

// Stops the children that are still running. Callbacks they may fire later are held back by Guard
// once this state is finished.
void FaceoffState::OnStateCancelled() {
  if (_ownerDicesState && !_ownerDicesState->isFinished()) _ownerDicesState->Cancel();
  if (_proxyDicesState && !_proxyDicesState->isFinished()) _proxyDicesState->Cancel();
  if (_faceoffMessage && !_faceoffMessage->isFinished()) _faceoffMessage->Cancel();
  if (_getFaceoffPuckHolderState && !_getFaceoffPuckHolderState->isFinished()) _getFaceoffPuckHolderState->Cancel();
}
