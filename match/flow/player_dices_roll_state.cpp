/*
 * Runs one side's dice roll on top of the DicesController, which holds the dice and their counts.
 * The constructor sets up the controller and appends preset faces; the start attaches the handler
 * and draws dice if there are none yet. Each die's report then goes through DiceRollDoneHandler,
 * while click events may add a bonus die, reroll an X die or change one. Once the dice lie still
 * and no bonus is open, EndIfDone asks the controller for the final report, and that report
 * completes the state. The subscriptions end on completion, cancellation or destruction.
 */
#include "match/flow/player_dices_roll_state.h"

#include "match/flow/peer_input_gate.h"

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "framework/events/application_events.h"
#include "match/flow/flow_support.h"
#include "match/flow/match_facts.h"
#include "match/model/game_core.h"
#include "match/scene/dices_controller.h"
#include "match/scene/tutorial_message_panel.h"
#include "platform/engine/device.h"

namespace {

const char* Flag(bool b) { return b ? "True" : "False"; }

// Works on a copy, so the clicked die keeps its own sources while the new die inherits them plus
// s, which is never listed twice.
std::vector<Source> With(std::vector<Source> sources, Source s) {
  if (std::find(sources.begin(), sources.end(), s) == sources.end()) sources.push_back(s);
  return sources;
}

}  // namespace

PlayerDicesRollState::PlayerDicesRollState(PlayerType side, FigurePtr figure, int nbBaseDices, int nbDicesToBeAdded,
                                           int nbXDicesRerollAllowed, int nbXDicesChangeAllowed, bool rerollWinningExtra,
                                           bool firePuckEnabled, std::optional<std::vector<Dice>> presetDices)
    : State(false),
      playerType(side),
      nbBaseDices_(nbBaseDices),
      nbDicesToBeAdded_(nbDicesToBeAdded),
      nbXDicesRerollAllowed_(nbXDicesRerollAllowed),
      nbXDicesChangeAllowed_(nbXDicesChangeAllowed),
      firePuckEnabled_(firePuckEnabled) {
  engine::LogError("PlayerDicesRollState " + ToString(side) + " figure:" + (figure ? figure->name : std::string("NoFigure")) +
                   " nbBaseDices:" + std::to_string(nbBaseDices) + " nbDicesToBeAdded:" + std::to_string(nbDicesToBeAdded) +
                   " nbXDicesRerollAllowed:" + std::to_string(nbXDicesRerollAllowed) + " nbXDicesChangeAllowed:" +
                   std::to_string(nbXDicesChangeAllowed) + " rerollWinningExtra:" + Flag(rerollWinningExtra) +
                   " firePuckEnabled:" + Flag(firePuckEnabled) + " presetDices:" + Flag(presetDices.has_value()));
  DicesController* controller = DicesController::Instance();
  // A preset roll is its faces: a count above them would wait for dice that never come.
  if (presetDices) {
    // The parameters feed SetInfo below and the members keep the state's own record, so both take
    // the preset's size. Three preset faces with a base count of 5 make a roll of 3 and no added
    // dice.
    nbBaseDices = static_cast<int>(presetDices->size());
    nbDicesToBeAdded = 0;
    nbBaseDices_ = nbBaseDices;
    nbDicesToBeAdded_ = 0;
  }
  if (controller) {
    // Clear has to come before SetInfo and the preset dice, since it would otherwise wipe what
    // this constructor has just set up.
    controller->Clear(side);
    controller->SetInfo(side, figure, nbBaseDices, nbDicesToBeAdded, nbXDicesRerollAllowed, nbXDicesChangeAllowed,
                        rerollWinningExtra, firePuckEnabled);
  }
  // Moved only now because SetInfo above still needs the figure.
  currentFigure = std::move(figure);
  if (presetDices) {
    engine::LogError("<color=red>presetDices</color>");
    // Set for any preset roll, whoever supplied the faces; it later fixes the face of a bonus die.
    isTutorial = true;
    auto& sequence = GameCore::instance().playerDicesSequence[side];
    for (size_t i = 0; i < presetDices->size(); ++i) {
      // Preset dice are numbered -1, -2, -3 and so on, which keeps them apart from positions in
      // the sequence, as those start at 0.
      if (controller) controller->AppendDice(side, DiceResult((*presetDices)[i], -1 - static_cast<int>(i)), {});
      // The side's sequence takes the same faces from its start, so it agrees with the dice shown.
      // Faces beyond the sequence's length are shown but not stored.
      if (i < sequence.size()) sequence[i] = (*presetDices)[i];
    }
  }
}

// Covers a state dropped before it completed or was cancelled; the controller's handler holds a
// raw pointer to this object.
PlayerDicesRollState::~PlayerDicesRollState() { Unsubscribe(); }

int PlayerDicesRollState::nbCurrentShownWinningDices() const {
  DicesController* controller = DicesController::Instance();
  return controller ? controller->CurrentWinningPucks(playerType) : 0;
}

std::string PlayerDicesRollState::GetCurrentStateMessage() const {
  DicesController* controller = DicesController::Instance();
  return "[" + std::to_string(nbCurrentShownWinningDices()) + " " +
         (currentFigure ? std::to_string(currentFigure->id) : std::string("NoFigure")) + "]" +
         (controller ? controller->PrintDices(playerType) : std::string());
}

void PlayerDicesRollState::OnStateStarted() {
  // Only PROXY's clicks come from the peer. The gate lets them through while this roll runs, so a
  // click that arrives early waits for the roll to start.
  if (playerType == PlayerType::PROXY)
    PeerInputGate::Current().Open(PeerInputGate::Input::ProxyClick, Alive(), [this] { return isStarted() && !isFinished(); });
  subscriptions.Subscribe<TryRollBonusDiceEvent>(this);
  subscriptions.Subscribe<TryRerollXDiceEvent>(this);
  subscriptions.Subscribe<TryChangeXDiceEvent>(this);
  DicesController* controller = DicesController::Instance();
  if (!controller) {
    engine::LogError("PlayerDicesRollState: no dice controller; the roll shows no die");
    Complete();
    return;
  }
  // Attached before the normal draw, so that no report of those dice is missed. The this pointer
  // is also the key by which Unsubscribe detaches the handler.
  controller->AttachToRollDone(playerType, {this, 0, [this](VisualDices& sender, const DiceEventData& data) {
                                              DiceRollDoneHandler(sender, data);
                                            }});
  // Preset dice were appended by the constructor, so a draw happens only when the side has no dice
  // yet.
  if (controller->Count(playerType) <= 0) {
    // The AI's difficulty applies only to PROXY's dice when the AI plays that side; other rolls
    // use medium.
    AIDifficulty difficulty = playerType == PlayerType::PROXY && MatchFacts::UseAI() ? MatchFacts::getAIDifficulty()
                                                                                      : AIDifficulty::medium;
    if (auto dices = GameCore::GetNewDices(controller->GetnbBaseDices(playerType), playerType, false, difficulty))
      for (const DiceResult& die : *dices) controller->AppendDice(playerType, die, {});
  }
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<BeginDicesRollEvent>(playerType));
  // A roll without dice gets no die report: it ends at once, with 0 winning dice.
  if (controller->Count(playerType) == 0) EndIfDone(false);
}

// Asks for the end of the roll once no die is rolling and no bonus is available. With a bonus
// still open it leaves the roll running, and a later report or Settle calls it again.
void PlayerDicesRollState::EndIfDone(bool available) {
  DicesController* controller = DicesController::Instance();
  if (!controller || allDoneAsked_ || isFinished()) return;
  if (controller->Count(playerType) > 0 && controller->IsStillRolling(playerType)) return;
  engine::LogError("<color=green> IsStillRolling false " + ToString(playerType) + " " +
                   std::to_string(controller->Count(playerType)) + "</color>");
  if (available) return;
  // Set before the call because DiceRollAllDone can report back into DiceRollDoneHandler at once;
  // the flag keeps the end from being asked for twice.
  allDoneAsked_ = true;
  controller->DiceRollAllDone(playerType);
}

// Takes two kinds of report: ALLDone completes the state, any other is the end of a single die.
void PlayerDicesRollState::DiceRollDoneHandler(VisualDices&, const DiceEventData& data) {
  if (data.playerType != playerType) return;
  if (data.ALLDone) {
    Complete();
    return;
  }
  DicesController* controller = DicesController::Instance();
  if (!controller || isFinished()) return;
  // The controller has to record this die first, as the checks for open bonuses and rolling dice
  // below read its state.
  controller->DiceRollDoneEvent(data);
  if (data.dice) MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnDiceRollDoneEvent>(playerType, *data.dice));
  bool available = controller->IsPlayerAvailableBonus(playerType);
  if (!controller->IsStillRolling(playerType)) {
    EndIfDone(available);
    // With no bonus left the roll is ending, so no tutorial may start. With one left, the roll
    // waits for the player and the tutorials below can explain it.
    if (!available) return;
  }
  // The tutorials address the local player, so PROXY's dice never start one.
  if (playerType == PlayerType::PROXY || !data.dice) return;
  Dice face = data.dice->dice;
  // Comes before the X die tutorial, so one report starts at most one of the two.
  if (MatchFacts::isTutorial() && !flow::HasSeen(Tutorials::dices) && face == Dice::WINNINGEXTRA) {
    StartDicesTutorial();
    return;
  }
  if (!flow::HasSeen(Tutorials::xDice) &&
      ((face == Dice::LOSING && controller->NbXDicesRerollAllowed(playerType) >= 1) ||
       controller->NbXDicesChangeAllowed(playerType) >= 1))
    StartXDiceTutorial();
}

void PlayerDicesRollState::StartDicesTutorial() {
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MirellFramework::OnFirstTimeSwap>());
  TutorialMessagePanel* panel = TutorialMessagePanel::CurrentOrNull();
  if (!panel) return;
  // Each tap opens the next message. The callbacks capture nothing and look the panel up again,
  // because a tap can come after this state or that panel is gone.
  panel->SetTextInDicesPanel(
      flow::Text("tutorial_dices_1"),
      [] {
        if (TutorialMessagePanel* p = TutorialMessagePanel::CurrentOrNull())
          p->SetText(flow::Text("tutorial_dices_2"),
                     [] {
                       if (TutorialMessagePanel* q = TutorialMessagePanel::CurrentOrNull())
                         q->SetPermanentText(flow::Text("tutorial_dices_3"), TutorialMessagePosition::top, true);
                     },
                     TutorialMessagePosition::center);
      },
      TutorialMessagePosition::center);
}

void PlayerDicesRollState::StartXDiceTutorial() {
  // The tutorial is marked as seen only when an X die is used, so without this flag each further X
  // die of the roll would open the message again.
  if (xDiceTutorialShown_) return;
  xDiceTutorialShown_ = true;
  TutorialMessagePanel* panel = TutorialMessagePanel::CurrentOrNull();
  if (!panel) return;
  panel->SetText(flow::Text("tutorial_dices_4"),
                 [] {
                   if (TutorialMessagePanel* p = TutorialMessagePanel::CurrentOrNull())
                     p->SetPermanentText(flow::Text("tutorial_dices_5"), TutorialMessagePosition::top, false);
                 },
                 TutorialMessagePosition::center);
}

// The common gate of the three click handlers: checks the die, its face and the uses left, and
// records the use. With one reroll allowed, the first click finds 0 used and passes, the second
// finds 1 and is refused.
bool PlayerDicesRollState::Accept(Click kind, int index) {
  DicesController* controller = DicesController::Instance();
  VisualDice* die = controller ? controller->GetVisualDice(playerType, index) : nullptr;
  const char* what = kind == Click::Bonus ? "bonus die" : kind == Click::Reroll ? "reroll" : "change";
  std::string why;
  if (!die) {
    // usedDice_ remembers a die from its first accepted click, so a repeated click is refused even
    // if the die's status does not show the use yet.
    why = "no such die";
  } else if (usedDice_.count(index) || die->DiceStatus() == DiceState::BONUSUSEDONIT) {
    why = "a bonus was used on it already";
  } else if (kind == Click::Bonus && (die->diceResult.dice != Dice::WINNINGEXTRA || !firePuckEnabled_)) {
    why = "it is no fire puck of this roll";
  } else if (kind != Click::Bonus && die->diceResult.dice != Dice::LOSING) {
    why = "it is no X die";
  } else if (kind == Click::Reroll && rerollsUsed_ >= nbXDicesRerollAllowed_) {
    why = "no reroll left";
  } else if (kind == Click::Change && changesUsed_ >= nbXDicesChangeAllowed_) {
    why = "no change left";
  }
  if (!why.empty()) {
    engine::LogWarning("PlayerDicesRollState " + ToString(playerType) + ": " + what + " on die " + std::to_string(index) +
                       " refused: " + why);
    // A refused click may have left the die BUSY; Settle releases it so that the roll can still
    // end.
    Settle(index);
    return false;
  }
  // A die used before it was offered here (the peer's click came first) counts as offered.
  if (kind != Click::Bonus && die->DiceStatus() != DiceState::CLICKABLE && die->DiceStatus() != DiceState::BUSY)
    controller->Side(playerType).CountUnofferedUse(kind == Click::Change);
  // The use is spent here, before any new die is drawn, and it is not given back if the sequence
  // turns out to be empty.
  usedDice_.insert(index);
  if (kind == Click::Bonus) ++bonusDiceUsed_;
  if (kind == Click::Reroll) ++rerollsUsed_;
  if (kind == Click::Change) ++changesUsed_;
  return true;
}

// Closes a die whose click brings no new die. Only a BUSY die is touched, so dice that are still
// clickable stay open. The check for the end follows because this die may have been the last one
// holding up the roll.
void PlayerDicesRollState::Settle(int index) {
  DicesController* controller = DicesController::Instance();
  VisualDice* die = controller ? controller->GetVisualDice(playerType, index) : nullptr;
  if (!die || die->DiceStatus() != DiceState::BUSY) return;
  die->SetDiceStatus(DiceState::DONE);
  EndIfDone(controller->IsPlayerAvailableBonus(playerType));
}

void PlayerDicesRollState::Handle(TryRollBonusDiceEvent& e) {
  if (e.playerType != playerType || isFinished()) return;
  DicesController* controller = DicesController::Instance();
  if (!controller || !Accept(Click::Bonus, e.index)) return;
  VisualDice* clicked = controller->GetVisualDice(playerType, e.index);
  if (playerType == PlayerType::OWNER && MatchFacts::isTutorial() && !flow::HasSeen(Tutorials::dices) &&
      clicked->diceResult.dice == Dice::WINNINGEXTRA) {
    // Using the fire puck is what the tutorial asked for: its permanent text goes, and only now
    // does the tutorial count as seen.
    if (TutorialMessagePanel* panel = TutorialMessagePanel::CurrentOrNull()) panel->Remove();
    flow::MarkSeen(Tutorials::dices);
  }
  engine::LogInfo("Received RollBonusDiceCommand SetRollBonusDice:" + ToString(playerType) + " " + std::to_string(e.index));
  engine::LogInfo(std::string("isTutorial:") + Flag(isTutorial));
  // In a preset roll the bonus die is always WINNING and takes nothing from the sequence, so the
  // scripted result holds.
  std::optional<DiceResult> bonus = isTutorial ? std::optional<DiceResult>(DiceResult(Dice::WINNING, -2))
                                               : GameCore::GetNextDice(playerType);
  if (!bonus) {
    engine::LogWarning("PlayerDicesRollState " + ToString(playerType) + ": no bonus die left in the sequence");
    Settle(e.index);
    return;
  }
  // Copied before the append, so the event carries the clicked die as it was, whatever the
  // controller does to its dice.
  DiceResult clickedDie = clicked->diceResult;
  controller->AppendDice(playerType, *bonus, With(clicked->sources, Source::FirePucks));
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<RollBonusDiceEvent>(e.playerType, clickedDie, *bonus));
}

void PlayerDicesRollState::Handle(TryRerollXDiceEvent& e) {
  DicesController* controller = DicesController::Instance();
  if (e.playerType != playerType) {
    engine::LogInfo("<color=green> TryRerollXDiceEvent ----> :</color>" + ToString(e.playerType) + " " + ToString(playerType));
    if (controller)
      engine::LogInfo("<color=green>_nbDicesRollDone = </color>" + std::to_string(controller->DicesRollDone(playerType)) +
                      " / " + std::to_string(controller->Count(playerType)));
    return;
  }
  if (isFinished() || !controller) return;
  // Comes before Accept, so even a refused click counts as the side interacting with its dice.
  controller->SetInteractingWithDices(playerType);
  if (!Accept(Click::Reroll, e.index)) return;
  VisualDice* old = controller->GetVisualDice(playerType, e.index);
  // Unlike the fire puck tutorial, this one is not tied to the tutorial match: the first X die
  // OWNER uses closes it in any match.
  if (playerType == PlayerType::OWNER && !flow::HasSeen(Tutorials::xDice) && old->diceResult.dice == Dice::LOSING) {
    if (TutorialMessagePanel* panel = TutorialMessagePanel::CurrentOrNull()) panel->Remove();
    flow::MarkSeen(Tutorials::xDice);
  }
  std::optional<DiceResult> fresh = GameCore::GetNextDice(playerType);
  if (!fresh) {
    engine::LogWarning("PlayerDicesRollState " + ToString(playerType) + ": no die left in the sequence for the reroll");
    Settle(e.index);
    return;
  }
  DiceResult oldDie = old->diceResult;
  // The old die's sources carry over with Bonus added, so the new die still shows where it came
  // from.
  controller->AppendDice(playerType, *fresh, With(old->sources, Source::Bonus));
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<RerollXDiceEvent>(playerType, oldDie, fresh));
}

void PlayerDicesRollState::Handle(TryChangeXDiceEvent& e) {
  engine::LogInfo("TryChangeXDiceEvent " + ToString(e.playerType) + " " + std::to_string(e.index));
  if (e.playerType != playerType || isFinished()) return;
  DicesController* controller = DicesController::Instance();
  if (!controller) return;
  controller->SetInteractingWithDices(playerType);
  engine::LogInfo("TryChangeXDiceEvent1 " + ToString(e.playerType) + " " + std::to_string(e.index));
  if (!Accept(Click::Change, e.index)) return;
  VisualDice* die = controller->GetVisualDice(playerType, e.index);
  if (playerType == PlayerType::OWNER && !flow::HasSeen(Tutorials::xDice) && die->diceResult.dice == Dice::LOSING) {
    if (TutorialMessagePanel* panel = TutorialMessagePanel::CurrentOrNull()) panel->Remove();
    flow::MarkSeen(Tutorials::xDice);
  }
  // A change draws nothing from the sequence and appends no die here; the event hands the die's
  // result to its handlers.
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<ChangeXDiceEvent>(playerType, die->diceResult));
}

void PlayerDicesRollState::Unsubscribe() {
  // An empty list means the roll never subscribed or has already cleaned up, so the destructor can
  // follow completion without detaching twice. Without a current device the detaching is skipped.
  if (subscriptions.empty() || !engine::Device::CurrentOrNull()) return;
  subscriptions.Clear();
  if (DicesController* controller = DicesController::Instance()) controller->DetachToRollDone(playerType, this);
  engine::LogInfo(ToString(playerType) + " unsubscribed");
}

void PlayerDicesRollState::OnStateCompleted() { Unsubscribe(); }
void PlayerDicesRollState::OnStateCancelled() { Unsubscribe(); }
