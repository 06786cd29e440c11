/*
 * Runs puck moves as a chain of child states: choose a destination, choose an intervenant, roll
 * both sides' dice, then act on the winner. Each child reports through a guarded OnCompleted
 * callback that starts the next step, and a pass that gets through or a turnover loops back to the
 * destination choice. A goal or a goalie's save completes the state, while running out of time
 * cancels it after the message. Positions live in GameCore and are read fresh, whereas dice
 * counts, roll states and done flags are members shared by the steps. In the tutorial,
 * currentTutorial selects texts and preset dice.
 */
#include "match/flow/move_puck_state.h"

#include "match/flow/peer_input_gate.h"

#include "framework/core/event_dispatcher.h"
#include "framework/core/extensions.h"
#include "framework/core/object_extensions.h"
#include "framework/events/application_events.h"
#include "match/flow/flow_support.h"
#include "match/flow/match_facts.h"
#include "match/flow/state_support.h"
#include "match/flow/tutorial_script.h"
#include "match/model/bonus_controller.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/model_links.h"
#include "match/model/stats_manager.h"

using MirellFramework::ObjectExtensions;
using MirellFramework::TypeOfSound;

namespace {

using BP = BoardPosition;

const char* Flag(bool b) { return b ? "True" : "False"; }
bool Running(const std::shared_ptr<State>& s) { return s && !s->isFinished(); }
std::string Plain(BP p) { return flow::FigureName(p); }
std::string ColouredName(BP p) { return flow::Colored(flow::FigureName(p), GameCore::GameGetPlayerType(p)); }

}  // namespace

// These accessors cache nothing: they ask GameCore at each call. Once GameSetPuckPosition has run,
// the holder, and with it isShot(), can differ, so methods that move the puck copy what they need
// into locals first.
BoardPosition MovePuckState::currentPuckPosition() const { return GameCore::instance().currentPuckPosition(); }
PlayerType MovePuckState::currentPuckHolder() const { return GameCore::GameGetPlayerType(currentPuckPosition()); }
BoardPosition MovePuckState::currentPuckDestination() const { return GameCore::instance().moveDestination(); }
BoardPosition MovePuckState::currentIntervenantPosition() const { return GameCore::instance().intervenantSelected(); }
PlayerType MovePuckState::currentIntervenant() const { return GameCore::GameGetPlayerType(currentIntervenantPosition()); }
// A move is a shot when its destination belongs to another side than the puck. OWNER_FORWARD_2 to
// PROXY_GOAL is a shot; OWNER_FORWARD_2 to another OWNER position is a pass.
bool MovePuckState::isShot() const { return GameCore::GameGetPlayerType(currentPuckDestination()) != currentPuckHolder(); }
UserPtr MovePuckState::localUser() const { return flow::LocalUser(); }

// True during the tutorial until the required steps have been seen. StoreCounts then skips the
// reroll, change and added-dice counts.
bool MovePuckState::bonusesOff() const { return MatchFacts::isTutorial() && !flow::HasSeen(Tutorials::required); }

// Base, Rerolls, Changes and Added return references, so the same call reads a counter or assigns
// it. Whatever is not PROXY, NONE included, lands on the owner's counter.
int& MovePuckState::Base(PlayerType side) { return side == PlayerType::PROXY ? proxyNbBaseDices : ownerNbBaseDices; }
int& MovePuckState::Rerolls(PlayerType side) {
  return side == PlayerType::PROXY ? proxyNbXDicesRerollAllowed : ownerNbXDicesRerollAllowed;
}
int& MovePuckState::Changes(PlayerType side) {
  return side == PlayerType::PROXY ? proxyNbXDicesChangeAllowed : ownerNbXDicesChangeAllowed;
}
int& MovePuckState::Added(PlayerType side) { return side == PlayerType::PROXY ? proxyNbDicesToBeAdded : ownerNbDicesToBeAdded; }

// The base count is written in every case. With bonuses off the other three keep their previous
// values; they are not set to zero.
void MovePuckState::StoreCounts(PlayerType side, int base, int rerolls, int changes, int added) {
  Base(side) = base;
  if (bonusesOff()) return;
  Rerolls(side) = rerolls;
  Changes(side) = changes;
  Added(side) = added;
}

// Callers show the message first and move the puck afterwards, so a continuation such as
// ChooseMove depends on running after the caller has finished. Run at once, it would still see the
// puck at its old position.
void MovePuckState::ShowMessage(const std::string& text, PlayerType side, std::function<void()> then) {
  _messageState = flow::StartMessage(this, text, side, false, std::move(then));
}

// Subscribes before any child starts, so a verdict or a leaving player is heard from the first
// step on. The state then opens either with the face-off choice or directly with ChooseMove.
void MovePuckState::OnStateStarted() {
  subscriptions.Subscribe<OnDicesWinnerFound>(this);
  subscriptions.Subscribe<OnPlayerLeft>(this);
  engine::LogInfo("<color=green> movepuckstate OnStateStarted </color>");
  BP puck = currentPuckPosition();
  FigurePtr holder = flow::FigureOn(puck);
  // The face-off choice needs three things: bonuses in force, the puck on the second forward slot
  // of either side, and a figure there with the chooseFaceoffPosition bonus. An empty slot fails
  // the holder test and goes on to a normal move.
  if ((!MatchFacts::isTutorial() || flow::HasSeen(Tutorials::required)) &&
      (puck == BP::OWNER_FORWARD_2 || puck == BP::PROXY_FORWARD_2) && holder &&
      holder->bonustype == BonusType::chooseFaceoffPosition) {
    _freePassAvailable = true;
    _choosePuckHolderState = std::make_shared<ChooseFaceoffPuckHolderState>(currentPuckHolder(), true);
    _choosePuckHolderState->OnCompleted.Add(flow::Guarded(this, [this] { ChoosePuckHolderDone(); }));
    _choosePuckHolderState->Start();
    // ChooseMove must not start as well: ChoosePuckHolderDone decides whether it is needed.
    return;
  }
  ChooseMove();
}

// Picks up after the face-off choice. A chosen goal becomes the move's destination without
// ChooseMove; otherwise the destination already held by GameCore is used. A shot then goes on to
// intervenants and dice, while a pass succeeds without a roll.
void MovePuckState::ChoosePuckHolderDone() {
  PlayerType holder = currentPuckHolder();
  int chosen = _choosePuckHolderState ? _choosePuckHolderState->isGoalerChosen : 0;
  if (chosen != 0) {
    // The value 1 selects PROXY_GOAL and any other non-zero value OWNER_GOAL; 0 means no goal was
    // picked and skips this block.
    BP goal = chosen == 1 ? BP::PROXY_GOAL : BP::OWNER_GOAL;
    ObjectExtensions::Publish(this, std::make_shared<MovePositionChosenEvent>(holder, currentPuckPosition(), goal));
    // Has to precede the isShot() test below, which judges the move by the destination in
    // GameCore.
    GameCore::instance().GameMovePuck(goal);
    // The peer learns of the free shot from this announcement; the command itself is not executed.
    ObjectExtensions::Publish(this, std::make_shared<OnExecuteMovePuckCommand>(std::make_shared<MovePuckCommand>(holder, goal)));
    // Clears the choice once it is used, so the same child state cannot yield a second free shot.
    _choosePuckHolderState->isGoalerChosen = 0;
  }
  // ChooseMoveDone is entered directly, as if the destination had just been picked, so the shot
  // gets the usual dice counts and intervenants.
  if (isShot()) {
    ChooseMoveDone();
    return;
  }
  // Both ends are copied before GameSetPuckPosition, since afterwards currentPuckPosition() would
  // give the new spot and the event would lose its origin.
  BP from = currentPuckPosition(), to = currentPuckDestination();
  ShowMessage(flow::Text("gameMessage_interceptionFailed_pass", {{"#FROM", Plain(from)}, {"#TO", Plain(to)}}), holder,
              [this] { ChooseMove(); });
  ObjectExtensions::Publish(this, std::make_shared<NewPuckPositionEvent>(from, to));
  GameCore::instance().GameSetPuckPosition(to);
}

// Entry point of every new move, reached again after each completed pass and each interception by
// a field figure. It hides the dice of the previous duel and builds a new child state.
void MovePuckState::ChooseMove() {
  ObjectExtensions::Publish(this, std::make_shared<HideDicesEvent>(PlayerType::OWNER));
  ObjectExtensions::Publish(this, std::make_shared<HideDicesEvent>(PlayerType::PROXY));
  // Must come before the child is created, because it also sets currentTutorial, which the
  // constructor receives.
  BP presetTarget = ChooseTutorialStep();
  chooseMoveState = std::make_shared<ChooseMovePositionState>(currentTutorial, presetTarget, _freePassAvailable);
  chooseMoveState->OnCompleted.Add(flow::Guarded(this, [this] { ChooseMoveDone(); }));
  chooseMoveState->Start();
}

// Records the tutorial steps that are fulfilled by choosing a destination. The interception step
// is recorded after the intervenant pick and the equality step after the dice comparison, so they
// are absent here.
void MovePuckState::ChooseMoveDone() {
  if (currentTutorial == TutorialSteps::pass || currentTutorial == TutorialSteps::shotFromAttack ||
      currentTutorial == TutorialSteps::shotFromDefense)
    MarkLocalStep(currentTutorial);
  BP puck = currentPuckPosition(), destination = currentPuckDestination();
  FigurePtr holder = flow::FigureOn(puck);
  // A goalie with automaticSuccess passing to a defender skips intervenants and dice: the puck
  // moves at once and the next move starts from the defender. The same goalie passing to a
  // forward, or shooting, takes the normal path.
  if (IsGoal(puck) && holder && holder->bonustype == BonusType::automaticSuccess && IsDefender(destination)) {
    // No dice follow, but this call still registers the bonus in use with BonusController.
    SetPuckHolderDiceRollStats();
    ShowMessage(flow::Text("gameMessage_interceptionFailed_pass", {{"#FROM", Plain(puck)}, {"#TO", Plain(destination)}}),
                currentPuckHolder(), [this] { ChooseMove(); });
    ObjectExtensions::Publish(this, std::make_shared<NewPuckPositionEvent>(puck, destination));
    GameCore::instance().GameSetPuckPosition(destination);
    return;
  }
  // The holder's counts are set once per move, before the first intervenant, and serve all duels
  // of that move.
  SetPuckHolderDiceRollStats();
  ChooseIntervenant();
}

// Turns the kind of move into a base dice count and an action type, which in turn decides the
// bonus counts. For a goalie with shortpass 3 and longpass 2, a pass to a defender stores 3 as
// shortPass and a pass further up stores 2 as longPass.
void MovePuckState::SetPuckHolderDiceRollStats() {
  BP puck = currentPuckPosition();
  FigurePtr figure = flow::FigureOn(puck);
  PlayerType side = currentPuckHolder();
  // An empty position gives a base of zero dice, so the duel can still be run without a figure.
  if (!figure) {
    StoreCounts(side, 0, 0, 0, 0);
    return;
  }
  int stat;
  ActionType action;
  // Tested before the goalie case, so a shot taken by a goalie uses the shot stat and not one of
  // its pass stats.
  if (isShot()) {
    stat = figure->shot;
    action = ActionType::shot;
  } else if (IsGoal(puck)) {
    bool toDefender = IsDefender(currentPuckDestination());
    stat = toDefender ? figure->shortpass : figure->longpass;
    action = toDefender ? ActionType::shortPass : ActionType::longPass;
  } else {
    stat = figure->pass;
    action = ActionType::anyPass;
  }
  BonusController::SetCurrentBonus(side, figure, figure->bonustype, action);
  StoreCounts(side, stat, BonusController::GetNbReRoll(*figure, action, side), BonusController::GetNbChange(*figure, action, side),
              BonusController::GetNbToBeAdded(*figure, action, side));
}

// Runs once per intervenant, not once per move: OnInterceptionFailed calls it again while others
// are left. The interception texts still start only once, because ChooseIntervenantDone switches
// the step to swap.
void MovePuckState::ChooseIntervenant() {
  if (currentTutorial == TutorialSteps::interception) BeginInterceptionTutorialMessages();
  _chooseIntervenantState = std::make_shared<ChooseIntervenantState>(isShot());
  _chooseIntervenantState->OnCompleted.Add(flow::Guarded(this, [this] { ChooseIntervenantDone(); }));
  _chooseIntervenantState->Start();
}

void MovePuckState::ChooseIntervenantDone() {
  if (currentTutorial == TutorialSteps::interception) {
    // The rest of the move (the goalie's duel of the same shot) follows the swap rules.
    MarkLocalStep(TutorialSteps::interception);
    currentTutorial = TutorialSteps::swap;
    if (TutorialMessagePanel* panel = TutorialMessagePanel::CurrentOrNull()) panel->Remove();
  }
  // Asked after the pick and kept for the outcome: it decides whether a beaten intervenant is
  // followed by another one or the move succeeds.
  _isLastIntervenant = !GameCore::instance().GameGetNextIntervenants().has_value();
  // Must precede RollDices, which passes these counts to the roll state and, in the tutorial,
  // measures preset dice against them.
  SetIntervenantDiceRollStats();
  RollDices();
}

// Mirror of SetPuckHolderDiceRollStats for the defending side: shotblock against a shot,
// interception against a pass. It runs again for each new intervenant and overwrites that side's
// counts.
void MovePuckState::SetIntervenantDiceRollStats() {
  BP position = currentIntervenantPosition();
  PlayerType side = OtherSide(currentPuckHolder());
  FigurePtr figure = flow::FigureOn(position);
  if (!figure) {
    // The hook is optional and is called only when one is set.
    if (auto& write = ModelLinks::Current().writeEvent) write("MovePuckState", "SetIntervenantDiceRollStats", "missing:" + ToString(position));
    // Nobody stands there: the intervenant rolls no die.
    StoreCounts(side, 0, 0, 0, 0);
    return;
  }
  int stat = isShot() ? figure->shotblock : figure->interception;
  ActionType action = isShot() ? ActionType::shotBlock : ActionType::interception;
  BonusController::SetCurrentBonus(side, figure, figure->bonustype, action);
  StoreCounts(side, stat, BonusController::GetNbReRoll(*figure, action, side), BonusController::GetNbChange(*figure, action, side),
              BonusController::GetNbToBeAdded(*figure, action, side));
}

// Starts one duel. The holder's roll state outlives a beaten intervenant, so a second duel creates
// dice for the new intervenant only. If the holder showed 3 winning dice against the first, the
// same roll is compared with the second.
void MovePuckState::RollDices() {
  PlayerType holder = currentPuckHolder();
  PlayerType intervenant = holder == PlayerType::PROXY ? PlayerType::OWNER : PlayerType::PROXY;
  FigurePtr holderFigure = flow::FigureOn(currentPuckPosition());
  FigurePtr intervenantFigure = flow::FigureOn(currentIntervenantPosition());
  // Activity is counted per duel, so a holder facing two intervenants in one move is credited
  // twice.
  if (StatsManager* stats = StatsManager::Find()) {
    if (holderFigure) stats->AddActivity(holder, *holderFigure);
    if (intervenantFigure) stats->AddActivity(intervenant, *intervenantFigure);
  }
  // Verdicts of the previous duel are forgotten before the gate opens. A leftover flag would let
  // Handle pair an old verdict with a new one.
  _ownerFoundAWinner = _proxyFoundAWinner = rollEndDone = false;
  // The condition handed over stays true until the duel is decided or the state ends, so the
  // verdict input is tied to this duel.
  PeerInputGate::Current().Open(PeerInputGate::Input::Verdict, Alive(), [this] { return !isFinished() && !rollEndDone; });
  intervenantPresetDices.reset();
  // Empty on the first duel of a move or after DropRolls(true). The holder's preset is reset
  // inside this block only, since the dice of later intervenants are still measured against it.
  if (!_puckHolderDicesRollState) {
    _puckHolderDone = false;
    puckHolderPresetDices.reset();
    // scriptDices has first say, then the tutorial; if neither supplies faces, the empty optional
    // is passed on.
    if (scriptDices) puckHolderPresetDices = scriptDices(true);
    if (!puckHolderPresetDices) puckHolderPresetDices = GetPuckHolderTutorialDices();
    _puckHolderDicesRollState = std::make_shared<PlayerDicesRollState>(holder, holderFigure, Base(holder), Added(holder),
                                                                       Rerolls(holder), Changes(holder), true, true,
                                                                       puckHolderPresetDices);
    _puckHolderDicesRollState->OnCompleted.Add(flow::Guarded(this, [this, holder] { OnDicesRollDone(holder); }));
    _puckHolderDicesRollState->Start();
  }
  // Starting the holder's roll can run callbacks, and one of them may have ended this state; an
  // intervenant roll started now would outlive it.
  if (isFinished()) return;
  _intervenantDone = false;
  if (scriptDices) intervenantPresetDices = scriptDices(false);
  // Depends on puckHolderPresetDices being filled already, as the tutorial rules compare the two
  // sets.
  if (!intervenantPresetDices) intervenantPresetDices = GetIntervenantTutorialDices();
  _intervenantDicesRollState = std::make_shared<PlayerDicesRollState>(intervenant, intervenantFigure, Base(intervenant),
                                                                      Added(intervenant), Rerolls(intervenant),
                                                                      Changes(intervenant), true, true, intervenantPresetDices);
  _intervenantDicesRollState->OnCompleted.Add(flow::Guarded(this, [this, intervenant] { OnDicesRollDone(intervenant); }));
  _intervenantDicesRollState->Start();
}

// Called once for each finished roll, in either order. The first call sets its flag and returns;
// the second finds both flags set and compares. In a second duel the holder's flag is still set,
// so the intervenant's call alone is enough.
void MovePuckState::OnDicesRollDone(PlayerType type) {
  if (type == currentPuckHolder()) {
    _puckHolderDone = true;
  } else {
    _intervenantDone = true;
    if (!_puckHolderDone) return;
  }
  if (!_intervenantDone) return;
  // The flags alone are not enough: both roll states must exist and be finished before their dice
  // are counted.
  if (!_puckHolderDicesRollState || !_intervenantDicesRollState || !_puckHolderDicesRollState->isFinished() ||
      !_intervenantDicesRollState->isFinished())
    return;
  int h = _puckHolderDicesRollState->nbCurrentShownWinningDices();
  int i = _intervenantDicesRollState->nbCurrentShownWinningDices();
  if (currentTutorial == TutorialSteps::shotFromDefense) {
    // The step shows that a tie stops a shot: the defender wins on equal counts.
    if (h == i) {
      MarkLocalStep(TutorialSteps::equality);
      rollEndDone = true;
      OnInterceptionSucceeded();
      return;
    }
    // Counts that differ (a holder's preset of more winning faces than the intervenant's five)
    // are decided by the normal rule below rather than left waiting.
    engine::LogError(tutorial::kEqualityError);
  }
  if (!MatchFacts::isTutorial()) engine::LogInfo("Result:" + std::to_string(h) + ":" + std::to_string(i));
  // A tie favours the pass but not the shot. At 3:3 a pass gets through and a shot is stopped; at
  // 4:3 both succeed.
  bool holderWins = isShot() ? h > i : h >= i;
  PlayerType winner = holderWins ? currentPuckHolder() : OtherSide(currentPuckHolder());
  // A local match has no second verdict to wait for and acts immediately. Otherwise the result is
  // published as the OWNER's verdict, and rollEndDone stays false until Handle reaches a decision.
  if (MatchFacts::IsLocalMatch()) {
    if (!MatchFacts::isTutorial())
      engine::LogInfo(std::string(holderWins ? "Result OnInterceptionFailed:" : "Result OnInterceptionSucceeded:") +
                      std::to_string(h) + ":" + std::to_string(i) + ":" + Flag(isShot()));
    rollEndDone = true;
    if (holderWins)
      OnInterceptionFailed();
    else
      OnInterceptionSucceeded();
    return;
  }
  ObjectExtensions::Publish(this, std::make_shared<OnDicesWinnerFound>(PlayerType::OWNER, winner));
}

// Collects one verdict per side and decides when both are in, whichever comes first. Verdicts that
// arrive after the decision or after the end of the state are dropped.
void MovePuckState::Handle(OnDicesWinnerFound& e) {
  if (rollEndDone || isFinished()) return;
  if (e.playerType == PlayerType::OWNER) {
    _ownerFoundAWinner = true;
    winnerFoundByOwner = e.winnerType;
  } else {
    _proxyFoundAWinner = true;
    winnerFoundByProxy = e.winnerType;
  }
  // With ownerResult set, the owner's verdict is enough and the proxy's is not awaited. If the
  // owner has none yet, the verdict just stored remains, and a later one from the owner can
  // complete the pair.
  if (e.ownerResult) {
    if (_ownerFoundAWinner) Decide(winnerFoundByOwner);
    return;
  }
  if (!_ownerFoundAWinner || !_proxyFoundAWinner) return;
  // Differing verdicts are logged with both dice counts and published as an error. The duel is
  // then still settled by the owner's verdict below.
  if (winnerFoundByOwner != winnerFoundByProxy) {
    int h = _puckHolderDicesRollState ? _puckHolderDicesRollState->nbCurrentShownWinningDices() : 0;
    int i = _intervenantDicesRollState ? _intervenantDicesRollState->nbCurrentShownWinningDices() : 0;
    engine::LogError("Owner and proxy didn't find the same winner after dices roll");
    engine::LogError("last one who have found his winner is " + ToString(e.playerType));
    engine::LogError("owner winner = " + ToString(winnerFoundByOwner) + " : " + std::to_string(h) +
                     "  |  proxy winner = " + ToString(winnerFoundByProxy) + " : " + std::to_string(i));
    ObjectExtensions::Publish(this, std::make_shared<ErrorEvents>(ErrorCodes::DicesCompareNotEqual,
                                                                   "Owner and proxy didn't find the same winner after dices roll"));
  }
  Decide(winnerFoundByOwner);
}

// The flag goes first: the outcome methods publish events, and a verdict handled meanwhile must
// not settle the duel a second time.
void MovePuckState::Decide(PlayerType winner) {
  rollEndDone = true;
  if (winner == currentPuckHolder())
    OnInterceptionFailed();
  else
    OnInterceptionSucceeded();
}

// Cancels a roll and clears its done flag together, so OnDicesRollDone cannot take an old flag for
// a new roll. With holderToo false the holder's dice survive for the next intervenant; with true
// the next duel starts with fresh dice on both sides.
void MovePuckState::DropRolls(bool holderToo) {
  flow::CancelIfRunning(_intervenantDicesRollState);
  _intervenantDone = false;
  _intervenantDicesRollState.reset();
  if (!holderToo) return;
  flow::CancelIfRunning(_puckHolderDicesRollState);
  _puckHolderDone = false;
  _puckHolderDicesRollState.reset();
}

// The defender won. The puck goes to the intervenant, and the move ends with a save if that is a
// goalie, or continues as a new move for the other side. All facts about the duel are read at the
// top, because the last line changes the holder.
void MovePuckState::OnInterceptionSucceeded() {
  PlayerType holder = currentPuckHolder();
  PlayerType intervenantSide = OtherSide(holder);
  BP intervenantPosition = currentIntervenantPosition();
  FigurePtr holderFigure = flow::FigureOn(currentPuckPosition());
  FigurePtr intervenantFigure = flow::FigureOn(intervenantPosition);
  bool shot = isShot();
  if (StatsManager* stats = StatsManager::Find())
    if (intervenantFigure) stats->AddActivityWinner(intervenantSide, *intervenantFigure);
  ObjectExtensions::Publish(this, std::make_shared<OnGameActionResult>(holder, holderFigure, intervenantFigure, shot, false));
  ObjectExtensions::Publish(this, std::make_shared<SkillEvent>(holder, holderFigure, intervenantFigure, shot, false, -1));
  DropRolls(true);
  std::string name = ColouredName(intervenantPosition);
  // A failed move by PROXY has its own sound. For the owner, the goal-fail sound needs a shot
  // stopped by the last intervenant; a shot blocked earlier sounds like a failed pass.
  TypeOfSound sound = holder == PlayerType::PROXY              ? TypeOfSound::VORA_Crowd_Opponent_Fail
                      : (shot && _isLastIntervenant) ? TypeOfSound::VORA_Crowd_Goal_Fail
                                                             : TypeOfSound::VORA_Crowd_pass_fail;
  flow::PlaySound(sound, 1, flow::RandomPitch());
  std::string text = flow::Text(shot ? "gameMessage_interceptionSucceed_shot" : "gameMessage_interceptionSucceed_pass",
                                {{"#INTERVENANT", name}});
  // Out of time, the state is cancelled after the message and the puck is not handed over.
  if (_gameTimeIsOut) {
    ShowMessage(text, intervenantSide, [this] { Cancel(); });
    return;
  }
  bool save = IsGoal(intervenantPosition);
  ShowMessage(text, intervenantSide, [this, save] {
    if (save)
      Complete();
    else
      ChooseMove();
  });
  ObjectExtensions::Publish(this, std::make_shared<NewPuckPositionEvent>(currentPuckPosition(), intervenantPosition));
  GameCore::instance().GameSetPuckPosition(intervenantPosition);
}

// The holder won this duel. With intervenants left the move goes on against the next one; after
// the last one it ends in a goal or a completed pass.
void MovePuckState::OnInterceptionFailed() {
  PlayerType holder = currentPuckHolder();
  BP puck = currentPuckPosition();
  BP intervenantPosition = currentIntervenantPosition();
  FigurePtr holderFigure = flow::FigureOn(puck);
  FigurePtr intervenantFigure = flow::FigureOn(intervenantPosition);
  bool shot = isShot();
  if (StatsManager* stats = StatsManager::Find())
    if (holderFigure) stats->AddActivityWinner(holder, *holderFigure);
  GameCore::instance().GameSetPuckPositionOnArrow();
  TypeOfSound passSound = holder == PlayerType::OWNER ? TypeOfSound::VORA_Crowd_Pass_Good : TypeOfSound::VORA_Crowd_pass_fail;
  // The time limit is not tested here, so a move already under way is played against its remaining
  // intervenants. The action result and the skill event are also held back until the last duel, so
  // a successful move reports them once.
  if (!_isLastIntervenant) {
    DropRolls(false);
    std::string name = ColouredName(intervenantPosition);
    flow::PlaySound(passSound, 1, flow::RandomPitch());
    ShowMessage(flow::Text(shot ? "gameMessage_interceptionFailed_shot_intervenantLeft"
                                : "gameMessage_interceptionFailed_pass_intervenantLeft",
                           {{"#INTERVENANT", name}}),
                OtherSide(holder), [this] { ChooseIntervenant(); });
    return;
  }
  ObjectExtensions::Publish(this, std::make_shared<OnGameActionResult>(holder, holderFigure, intervenantFigure, shot, true));
  ObjectExtensions::Publish(this, std::make_shared<SkillEvent>(holder, holderFigure, intervenantFigure, shot, true, -1));
  std::string from = ColouredName(puck);
  // The holder's dice are dropped too, since the next move needs its own roll.
  DropRolls(true);
  BP destination = currentPuckDestination();
  FigurePtr destinationFigure = flow::FigureOn(destination);
  engine::LogInfo("<color=blue> Movepuckstate:</color>" + (destinationFigure ? ToString(destinationFigure->figuretype) : "NONE"));
  // Comes before the time check: a goal counts and completes the state even when the time is out.
  if (shot) {
    ShowMessage(flow::Text("gameMessage_interceptionFailed_score", {{"#FROM", from}}), PlayerType::NONE, [this] { Complete(); });
    auto& scores = GameCore::instance().scores;
    // Keeps scores from being indexed with a value that is neither side. The increment precedes
    // OnGoalEvent, so listeners already read the new score.
    if (IsSide(holder)) ++scores[holder];
    ObjectExtensions::Publish(this, std::make_shared<OnGoalEvent>(GameCore::GameGetPlayerType(puck)));
    return;
  }
  flow::PlaySound(passSound, 1, flow::RandomPitch());
  std::string text = flow::Text("gameMessage_interceptionFailed_pass", {{"#FROM", from}, {"#TO", ColouredName(destination)}});
  // As with an interception, time running out cancels the state and leaves the puck where it was.
  if (_gameTimeIsOut) {
    ShowMessage(text, holder, [this] { Cancel(); });
    return;
  }
  ShowMessage(text, holder, [this] { ChooseMove(); });
  ObjectExtensions::Publish(this, std::make_shared<NewPuckPositionEvent>(puck, destination));
  GameCore::instance().GameSetPuckPosition(destination);
}

// Only reports the error; the state neither completes nor cancels itself here.
void MovePuckState::Handle(OnPlayerLeft&) {
  ObjectExtensions::Publish(this, std::make_shared<ErrorEvents>(ErrorCodes::MovePuckError));
}

// Returns the first running child in this order. While both rolls run, the holder's is reported,
// and the intervenant's shows up once the holder's has finished. During the face-off choice the
// plain MovePuckState is returned.
GameState MovePuckState::GetCurrentState() const {
  if (Running(chooseMoveState)) return GameState::MPSChooseMovePositionState;
  if (Running(_chooseIntervenantState)) return GameState::MPSChooseIntervenantState;
  if (Running(_puckHolderDicesRollState)) return GameState::MPSPlayerDicesRollStateHolder;
  if (Running(_intervenantDicesRollState)) return GameState::MPSPlayerDicesRollStateIntervenant;
  if (Running(_messageState)) return GameState::MPSShowGameMessageState;
  return GameState::MovePuckState;
}

std::string MovePuckState::GetDebugMessage() const {
  return std::string("[_isLastIntervenant:") + Flag(_isLastIntervenant) + " : _freePassAvailable :" + Flag(_freePassAvailable) +
         " _gameTimeIsOut:" + Flag(_gameTimeIsOut) + " isShot:" + Flag(isShot()) + " _puckHolderDone:" + Flag(_puckHolderDone) +
         " _intervenantDone:" + Flag(_intervenantDone) + "]";
}

// The child pointers are used without a null check because GetCurrentState returns a child's code
// only when that child exists and is running. A new case needs the same guarantee.
std::string MovePuckState::GetCurrentStateMessage() const {
  GameState code = GetCurrentState();
  std::string sub;
  switch (code) {
    case GameState::MPSChooseMovePositionState: sub = chooseMoveState->GetCurrentStateMessage(); break;
    case GameState::MPSChooseIntervenantState: sub = _chooseIntervenantState->GetCurrentStateMessage(); break;
    case GameState::MPSPlayerDicesRollStateHolder: sub = _puckHolderDicesRollState->GetCurrentStateMessage(); break;
    case GameState::MPSPlayerDicesRollStateIntervenant: sub = _intervenantDicesRollState->GetCurrentStateMessage(); break;
    case GameState::MPSShowGameMessageState: sub = _messageState->GetCurrentStateMessage(); break;
    default: break;
  }
  return ToString(code) + sub + GetDebugMessage();
}

void MovePuckState::OnStateCompleted() {
  subscriptions.Clear();
  ObjectExtensions::Publish(this, std::make_shared<HideDicesEvent>(PlayerType::OWNER));
  ObjectExtensions::Publish(this, std::make_shared<HideDicesEvent>(PlayerType::PROXY));
}

// Several children can be active at once, for example both dice rolls, so all of them are
// cancelled rather than just the one GetCurrentState reports.
void MovePuckState::OnStateCancelled() {
  flow::CancelIfRunning(_choosePuckHolderState);
  flow::CancelIfRunning(chooseMoveState);
  flow::CancelIfRunning(_chooseIntervenantState);
  flow::CancelIfRunning(_puckHolderDicesRollState);
  flow::CancelIfRunning(_intervenantDicesRollState);
  flow::CancelIfRunning(_messageState);
  subscriptions.Clear();
  ObjectExtensions::Publish(this, std::make_shared<HideDicesEvent>(PlayerType::OWNER));
  ObjectExtensions::Publish(this, std::make_shared<HideDicesEvent>(PlayerType::PROXY));
}

// ---------------------------------------------------------------- the tutorial script

void MovePuckState::MarkLocalStep(TutorialSteps step) {
  // Without a local user the step is simply not recorded.
  if (UserPtr local = localUser()) local->AddSeenTutorialStep(step);
}

// Called at the start of each move. It returns the destination the script prescribes, or NONE when
// there is no tutorial or no local user.
BoardPosition MovePuckState::ChooseTutorialStep() {
  // Reset first, so a step from the previous move, such as swap, does not leak into one that has
  // no script.
  currentTutorial = TutorialSteps::none;
  if (!MatchFacts::isTutorial()) return BP::NONE;
  UserPtr local = localUser();
  if (!local) return BP::NONE;
  tutorial::MoveStep step = tutorial::StepOfMove(currentPuckHolder(), *local);
  currentTutorial = step.step;
  switch (currentTutorial) {
    case TutorialSteps::pass: BeginPassTutorial(); break;
    case TutorialSteps::shotFromAttack: BeginShotfromAttackTutorial(); break;
    case TutorialSteps::shotFromDefense: BeginShotFromDefenseTutorial(); break;
    default: break;  // interception shows its chain at the pick; swap shows none
  }
  return step.presetTarget;
}

// Shows one text and links it to the next member function of the chain, as long as the step is
// unchanged.
void MovePuckState::TutorialText(const std::string& key, TutorialSteps step, void (MovePuckState::*next)()) {
  // A tap that comes after the step has moved on (the pick turned interception into swap) or
  // after the state ended does nothing; Remove() also forgets the stored callback.
  auto then = flow::Guarded(this, [this, step, next] {
    if (currentTutorial == step) (this->*next)();
  });
  // Without a panel the chain advances at once and ends in TutorialInstruction, which then does
  // nothing, so the match never waits for a tap that cannot come.
  if (TutorialMessagePanel* panel = TutorialMessagePanel::CurrentOrNull())
    panel->SetText(flow::Text(key), then, TutorialMessagePosition::center);
  else
    then();
}

// Last link of a chain: the text is permanent and has no callback, so play goes on through the
// child state that is already running.
void MovePuckState::TutorialInstruction(const std::string& key, TutorialSteps step, TutorialMessagePosition position) {
  if (TutorialMessagePanel* panel = TutorialMessagePanel::CurrentOrNull()) panel->SetPermanentText(flow::Text(key), step, position);
}

void MovePuckState::BeginPassTutorial() {
  TutorialText("tutorial_pass_1", TutorialSteps::pass, &MovePuckState::ShowPassToAttackMessage);
}
void MovePuckState::ShowPassToAttackMessage() {
  TutorialText("tutorial_pass_2", TutorialSteps::pass, &MovePuckState::ShowHowToPassMessage);
}
void MovePuckState::ShowHowToPassMessage() {
  TutorialInstruction("tutorial_pass_3", TutorialSteps::pass, TutorialMessagePosition::top);
}

void MovePuckState::BeginShotfromAttackTutorial() {
  TutorialText("tutorial_shotFromForward_1", TutorialSteps::shotFromAttack, &MovePuckState::ShowShotFromAttackMessage);
}
void MovePuckState::ShowShotFromAttackMessage() {
  TutorialInstruction("tutorial_shotFromForward_2", TutorialSteps::shotFromAttack, TutorialMessagePosition::bottom);
}

void MovePuckState::BeginShotFromDefenseTutorial() {
  // Published when the step begins, independently of a goal; scoring itself announces OnGoalEvent.
  ObjectExtensions::Publish(this, std::make_shared<MirellFramework::OnFirstGoal>());
  TutorialText("tutorial_shotFromDefense_1", TutorialSteps::shotFromDefense, &MovePuckState::ShowShotFromDefenseMessage);
}
void MovePuckState::ShowShotFromDefenseMessage() {
  TutorialText("tutorial_shotFromDefense_2", TutorialSteps::shotFromDefense, &MovePuckState::TryAShotFromDefenseMessage);
}
void MovePuckState::TryAShotFromDefenseMessage() {
  TutorialInstruction("tutorial_shotFromDefense_3", TutorialSteps::shotFromDefense, TutorialMessagePosition::bottom);
}

// Started by ChooseIntervenant, not by ChooseTutorialStep, so the texts appear while the player is
// picking the intervenant.
void MovePuckState::BeginInterceptionTutorialMessages() {
  TutorialText("tutorial_interception_1", TutorialSteps::interception, &MovePuckState::ShowIntervenantsMessage);
}
void MovePuckState::ShowIntervenantsMessage() {
  TutorialText("tutorial_interception_2", TutorialSteps::interception, &MovePuckState::ShowChooseIntervenantMessage);
}
void MovePuckState::ShowChooseIntervenantMessage() {
  TutorialInstruction("tutorial_interception_3", TutorialSteps::interception, TutorialMessagePosition::top);
}

// Returns faces for the holder, or an empty optional when no tutorial rule applies. It relies on
// both base counts, so it may run only after the two stats methods.
std::optional<std::vector<Dice>> MovePuckState::GetPuckHolderTutorialDices() {
  if (!MatchFacts::isTutorial()) return std::nullopt;
  using S = TutorialSteps;
  PlayerType holder = currentPuckHolder();
  if (holder == PlayerType::OWNER) {
    if (currentTutorial == S::pass || currentTutorial == S::shotFromAttack) {
      auto faces = GameCore::GetNewDicesElement(ownerNbBaseDices, PlayerType::OWNER, true, AIDifficulty::medium);
      // A roll whose WX is 0 gets WINNING as its first die, because the intervenant's dice for
      // these steps are drawn against WX of this roll. An empty roll is left alone, as it has no
      // first die.
      if (faces && !faces->empty() && tutorial::WX(*faces) == 0) faces->front() = Dice::WINNING;
      return faces;
    }
    if (currentTutorial == S::shotFromDefense) {
      // Copied to a local so the predicate holds a plain number. With an intervenant base of 3, a
      // draw is accepted when its W is 3 or less.
      const int intervenantBase = proxyNbBaseDices;
      return tutorial::DrawUntil(ownerNbBaseDices, PlayerType::OWNER, true, AIDifficulty::medium,
                                 [intervenantBase](const std::vector<Dice>& f) { return tutorial::W(f) <= intervenantBase; },
                                 "the shot-from-defense holder's W <= the intervenant's base count")
          .faces;
    }
    return std::nullopt;
  }
  // From here on the holder is PROXY; a puck without a side gets no preset.
  if (holder != PlayerType::PROXY) return std::nullopt;
  if (currentTutorial == S::interception || currentTutorial == S::swap) {
    auto faces = GameCore::GetNewDicesElement(proxyNbBaseDices, PlayerType::PROXY, false, MatchFacts::getAIDifficulty());
    // Same guard as for the owner's steps, but the replaced face is WINNINGEXTRA.
    if (faces && !faces->empty() && tutorial::WX(*faces) == 0) faces->front() = Dice::WINNINGEXTRA;
    return faces;
  }
  if (currentTutorial == S::none && isShot()) {
    // The computer's shots of the tutorial match never show more pucks than the player's goalie
    // blocks with. Without a goalie on the board there is nothing to measure: a normal roll.
    FigurePtr goalie = flow::FigureOn(BP::OWNER_GOAL);
    if (!goalie) return std::nullopt;
    const int shotblock = goalie->shotblock;
    return tutorial::DrawUntil(proxyNbBaseDices, PlayerType::OWNER, true, AIDifficulty::medium,
                               [shotblock](const std::vector<Dice>& f) { return tutorial::W(f) <= shotblock; },
                               "the computer's shot W <= the goalie's shotblock")
        .faces;
  }
  return std::nullopt;
}

// Supplies the intervenant's faces so that the duel ends as the current step needs it, measured
// against the holder's preset. An empty optional leaves the intervenant without a preset.
std::optional<std::vector<Dice>> MovePuckState::GetIntervenantTutorialDices() {
  using S = TutorialSteps;
  if (!MatchFacts::isTutorial()) return std::nullopt;
  bool goalieRule = false;
  // Outside the scripted steps one rule remains: the owner's goalie, once the local user has seen
  // all required steps. Other intervenants get no preset.
  if (currentTutorial == S::none) {
    UserPtr local = localUser();
    goalieRule = local && local->HasSeenRequiredTutorialStep(S::allRequired) &&
                 currentIntervenantPosition() == BP::OWNER_GOAL;
    if (!goalieRule) return std::nullopt;
  }
  // Every rule measures against the holder's preset; a holder that rolled normally has none.
  if (!puckHolderPresetDices) return std::nullopt;
  const std::vector<Dice> H = *puckHolderPresetDices;
  const int wH = tutorial::W(H), wxH = tutorial::WX(H);
  const AIDifficulty difficulty = MatchFacts::getAIDifficulty();
  auto draw = [&](int count, bool noWinningExtra, std::function<bool(const std::vector<Dice>&)> holds, const char* rule) {
    return tutorial::DrawUntil(count, PlayerType::PROXY, noWinningExtra, difficulty, holds, rule).faces;
  };
  // The comparisons follow the tie rule in OnDicesRollDone. With wxH at 2, the pass accepts a W(I)
  // of 2, since a tie is enough, while the shot from attack needs 1 or less.
  switch (currentTutorial) {
    case S::pass:
      return draw(proxyNbBaseDices, true, [wxH](const std::vector<Dice>& I) { return wxH >= tutorial::W(I); },
                  "the pass's WX(H) >= W(I)");
    case S::shotFromAttack:
      return draw(proxyNbBaseDices, true, [wxH](const std::vector<Dice>& I) { return wxH > tutorial::W(I); },
                  "the shot from attack's WX(H) > W(I)");
    case S::shotFromDefense: {
      // These faces are built from wH, not drawn, and proxyNbBaseDices plays no part here.
      // Shuffling changes their order only, so the tie this step shows is kept.
      std::vector<Dice> faces = tutorial::EqualityFaces(wH);
      MirellExtensions::Shuffle(faces);
      return faces;
    }
    case S::interception:
    case S::swap:
      return draw(ownerNbBaseDices, true, [wxH](const std::vector<Dice>& I) { return tutorial::W(I) < wxH; },
                  "the computer's shot W(I) < WX(H)");
    // Reached only through the goalie rule above. Equality is accepted because a tied shot is
    // stopped.
    case S::none:
      return draw(ownerNbBaseDices, false, [wH](const std::vector<Dice>& I) { return tutorial::WX(I) >= wH; },
                  "the goalie's WX(I) >= W(H)");
    default:
      return std::nullopt;
  }
}
