/*
 * Runs the dice roll of both sides, from set-up to the final report. SetInfo stores a side's
 * allowances and starts a tick shared by both sides; dice are appended first, then their views,
 * and each view reports back through SetRollDone to the attached listeners. Clicks, real or timed
 * out, go through HandleClickedDice, which marks the die BUSY and publishes a request;
 * ChangeXDice, SetXDiceReroll and SetRollBonusDice move it on from there. DiceRollAllDone stops
 * the side's tick and schedules the fade and the all-done event, and Clear cancels both steps
 * before the side is emptied.
 */
#include "match/scene/dices_controller.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "match/model/bonus_controller.h"
#include "match/model/game_core.h"
#include "match/model/model_links.h"
#include "match/scene/dice_component.h"
#include "match/scene/dices_panel.h"
#include "match/scene/game_scene_manager.h"
#include "platform/engine/device.h"

namespace {

struct DicesControllerSlot {
  engine::Ref<DicesController> instance;
};

DicesControllerSlot& Slot() { return engine::Device::Current().Get<DicesControllerSlot>(); }

// The time stamps of a roll come from this one clock, so IsStuck subtracts like from like.
double Now() { return engine::Device::Current().time().realtimeSinceStartup(); }

bool HasSource(const std::vector<Source>& sources, Source s) {
  return std::find(sources.begin(), sources.end(), s) != sources.end();
}

// Keeps the list free of duplicates: a die that already names a source does not name it twice.
void AddSource(std::vector<Source>& sources, Source s) {
  if (!HasSource(sources, s)) sources.push_back(s);
}

void WriteEvent(const std::string& name, const std::string& subject, const std::string& body) {
  // The hook is optional; without one the event is dropped silently.
  if (auto& write = ModelLinks::Current().writeEvent) write(name, subject, body);
}

const char* Flag(bool b) { return b ? "True" : "False"; }

constexpr const char* kUpdateKey = "UpdateDices";

}  // namespace

std::string ToString(DiceState state) {
  switch (state) {
    case DiceState::NONE: return "NONE";
    case DiceState::CLICKABLE: return "CLICKABLE";
    case DiceState::BUSY: return "BUSY";
    case DiceState::BONUSUSEDONIT: return "BONUSUSEDONIT";
    case DiceState::DONE: return "DONE";
  }
  return std::to_string(static_cast<int>(state));
}

DiceAutoCorrection& DiceAutoCorrection::Current() { return engine::Device::Current().Get<DiceAutoCorrection>(); }

// ---------------------------------------------------------------- one die

bool VisualDice::Clickable() const {
  // The clickable flag lives in the view, so a die without a view, or whose view is gone, reads as
  // not clickable.
  DiceComponent* v = view.Get();
  return v && v->isClickable();
}

void VisualDice::SetClickable(bool value) {
  DiceComponent* v = view.Get();
  // Without a view nothing changes, the countdown in autoRerollTime included.
  if (!v) return;
  v->SetClickable(value);
  if (v->isClickable()) {
    diceResult.autoRerollTime = 2;
  } else {
    diceResult.autoRerollTime = 0;
    // A die that may no longer be clicked also loses its listener, so a later enabling of the
    // button cannot fire an old click.
    if (v->buttonComponent) v->buttonComponent->onClick.RemoveAllListeners();
  }
}

void VisualDice::SetFadeOut(bool value) {
  _fadeOut = value;
  if (DiceComponent* v = view.Get()) v->SetFadeOut(value);
}

void VisualDice::SetDiceStatus(DiceState state) {
  // Any state but CLICKABLE withdraws the click as well. The status is stored even without a view
  // while the flag is not, so a viewless die can have the status CLICKABLE and still answer false
  // to Clickable().
  SetClickable(state == DiceState::CLICKABLE);
  _status = state;
}

std::string VisualDice::ToString() const {
  return " Id: " + std::to_string(diceResult.id) + " Dice:" + ::ToString(diceResult.dice) + " Clickable:" + Flag(Clickable()) +
         " DiceStatus:" + ::ToString(_status) + " AutoReRollTime:" + std::to_string(diceResult.autoRerollTime);
}

// ---------------------------------------------------------------- one side

void VisualDices::SetIsStarted(bool value) {
  _isStarted = value;
  // Starting also restarts the clock that IsStuck reads; otherwise the idle time before the roll
  // would count as a stall.
  if (value) LastUpdate = Now();
}

void VisualDices::SetInfo(PlayerType side, int nbBaseDices, const FigurePtr& figure, int nbDicesTobeAdded,
                          int nbXDicesRerollAllowed, int nbXDicesChangeAllowed, bool rerollWinningExtra, bool firePuckEnabled) {
  engine::LogError("SetInfo :" + ::ToString(side) + " " + (figure ? figure->name : std::string()) + " " +
                   std::to_string(nbBaseDices) + " " + std::to_string(nbDicesTobeAdded) + " " +
                   std::to_string(nbXDicesRerollAllowed) + " " + std::to_string(nbXDicesChangeAllowed) + " " +
                   Flag(rerollWinningExtra));
  playerType = side;
  CurrentFigure = figure;
  // Replaces all the allowances in one assignment, so the order in the braces must match
  // RollAllowances. Dice already held and the two Show counters are left as they are; Clear is
  // what resets them between rolls.
  static_cast<RollAllowances&>(*this) = {nbBaseDices, nbDicesTobeAdded, nbXDicesRerollAllowed, nbXDicesChangeAllowed,
                                         rerollWinningExtra, firePuckEnabled};
}

void VisualDices::Clear() {
  engine::LogError("Clear PlayerType" + ::ToString(playerType));
  // Frees the dice, so pointers from GetDice or GetVisualDices must not be kept past this call.
  // The listeners in RollDoneEvent and ErrorsEvent stay attached and serve the next roll too.
  Dices.clear();
  static_cast<RollAllowances&>(*this) = {};
  NbXDicesRerollAllowedShow = NbXDicesChangeAllowedShow = 0;
  _isStarted = false;
  WeGotProblem = false;
  Done = false;
  _reduceFaded = false;
  CurrentFigure = nullptr;
  LastUpdate = Now();
}

void VisualDices::AppendDice(const DiceResult& die, const std::vector<Source>& sources) {
  LastTimeClicked = Now();
  // An id already held is overwritten in place: a reroll of die 2 changes its face and sources but
  // keeps its position, view, status and fade, and the count does not grow.
  if (VisualDice* held = GetDice(die.id)) {
    held->diceResult = die;
    held->sources = sources;
    return;
  }
  // Each die has its own allocation, so pointers to the others stay valid when the vector grows.
  auto d = std::make_unique<VisualDice>();
  d->diceResult = die;
  d->sources = sources;
  Dices.push_back(std::move(d));
}

VisualDice* VisualDices::GetDice(int id) const {
  for (const auto& d : Dices)
    if (d->diceResult.id == id) return d.get();
  return nullptr;
}

std::vector<DiceResult> VisualDices::GetDices() const {
  std::vector<DiceResult> out;
  for (const auto& d : Dices) out.push_back(d->diceResult);
  return out;
}

std::vector<VisualDice*> VisualDices::GetVisualDices() const {
  std::vector<VisualDice*> out;
  for (const auto& d : Dices) out.push_back(d.get());
  return out;
}

std::vector<Source> VisualDices::GetSourceOfADice(int id) const {
  VisualDice* d = GetDice(id);
  return d ? d->sources : std::vector<Source>{};
}

bool VisualDices::IsDiceAsValue(int id, Dice face) const {
  VisualDice* d = GetDice(id);
  return d && d->diceResult.dice == face;
}

void VisualDices::SetInteractingWithDices() { LastTimeClicked = Now(); }

int VisualDices::DicesRollDone() const {
  // Counts DONE alone; a die in BONUSUSEDONIT is settled too but is not included.
  return static_cast<int>(std::count_if(Dices.begin(), Dices.end(), [](const auto& d) { return d->DiceStatus() == DiceState::DONE; }));
}

bool VisualDices::AppendView(int id, DiceComponent* view) {
  VisualDice* d = GetDice(id);
  // The die must have been appended before its view; with an unknown id the view is not taken and
  // the caller gets false.
  if (!d) return false;
  d->view = view;
  UpdateView(*d, true);
  return true;
}

void VisualDices::UpdateView(VisualDice& die, bool animate) {
  DiceComponent* view = die.view.Get();
  if (!view) return;
  // An extra puck becomes clickable here, before the flag is read below, so that the same call
  // also sets its listener and countdown.
  if (die.diceResult.dice == Dice::WINNINGEXTRA && FirePuckEnabled) die.SetDiceStatus(DiceState::CLICKABLE);
  engine::Button* button = view->buttonComponent.Get();
  if (view->isClickable()) {
    if (playerType == PlayerType::OWNER) {
      // One listener per die, however often the die is shown again.
      if (button) {
        button->onClick.RemoveAllListeners();
        PlayerType side = playerType;
        int id = die.diceResult.id;
        // The listener holds the side and id, not the die, and looks the controller up on each
        // click. A click after Clear then finds no die instead of a freed one.
        button->onClick.AddListener([side, id] {
          if (DicesController* c = DicesController::Instance()) c->HandleClickedDice(side, id);
        });
      }
      die.diceResult.autoRerollTime = 2;
    } else {
      // Overrides the 2 that SetClickable stored: the opponent's die is clicked by the tick after
      // one count, and gets no listener.
      die.diceResult.autoRerollTime = 1;
    }
  } else if (playerType == PlayerType::OWNER && button) {
    button->onClick.RemoveAllListeners();
  }
  // Comes last, since SetResult locks the button and RollDone later applies the flag set above.
  // The view reports the die done even with animate false, so listeners may hear of one die more
  // than once.
  view->SetResult(die.diceResult, playerType, animate);
}

void VisualDices::ClearView() {
  for (auto& d : Dices) {
    if (DiceComponent* v = d->view.Get())
      if (v->buttonComponent) v->buttonComponent->onClick.RemoveAllListeners();
    // Only the tie is cut; the view's object stays as it is, neither hidden nor destroyed.
    d->view = engine::Ref<DiceComponent>();
  }
}

bool VisualDices::RemoveView(int id) {
  VisualDice* d = GetDice(id);
  if (!d || !d->view) return false;
  // Drops the reference without hiding the view or reporting the die, unlike the overload that
  // takes the die itself.
  d->view = engine::Ref<DiceComponent>();
  return true;
}

bool VisualDices::RemoveView(VisualDice& die) {
  DiceComponent* v = die.view.Get();
  if (!v) return false;
  v->gameObject()->SetActive(false);
  // The done event is sent from here because the view gets no further SetResult call that would
  // report this die.
  if (DicesController* c = DicesController::Instance()) c->SetRollDone(playerType, die.diceResult);
  die.view = engine::Ref<DiceComponent>();
  return true;
}

bool VisualDices::IsStillRolling() const {
  // Dice still to come count as rolling: with 3 base dice and 1 to be added, three DONE dice are
  // not enough. After that, DONE and BONUSUSEDONIT are the two settled states. A cleared side
  // expects 0 dice and so is not rolling.
  if (Count() < NbBaseDices + NbDicesTobeAdded) return true;
  for (const auto& d : Dices) {
    DiceState s = d->DiceStatus();
    if (s == DiceState::NONE || s == DiceState::CLICKABLE || s == DiceState::BUSY) return true;
  }
  return false;
}

int VisualDices::CurrentWinningPucks() const {
  // Faded dice are left out, so the result drops after FadeOut: WINNING, WINNINGEXTRA and LOSING
  // give 2, and 1 once either puck is faded.
  int n = 0;
  for (const auto& d : Dices)
    if ((d->diceResult.dice == Dice::WINNING || d->diceResult.dice == Dice::WINNINGEXTRA) && !d->fadeOut()) ++n;
  return n;
}

int VisualDices::UpdateXDiceClickable(const std::vector<VisualDice*>& list, int k) {
  if (k <= 0) return 0;
  int count = 0;
  for (VisualDice* d : list) {
    if (k <= 0) break;
    // Dice without a view or already offered do not use up k. With k = 2 and three dice of which
    // the first has no view, the second and third are offered and 2 is returned.
    if (d->view && d->DiceStatus() != DiceState::CLICKABLE) {
      d->SetDiceStatus(DiceState::CLICKABLE);
      ++count;
      // Showing the die again makes it report done once more; DiceRollDoneEvent leaves a CLICKABLE
      // die alone, so the offer survives that report.
      UpdateView(*d, false);
      --k;
    }
  }
  return count;
}

bool VisualDices::IsPlayerAvailableBonus() {
  // This is more than a query: it makes X dice clickable and counts them as offered, so a second
  // call can give another answer. After an automatic correction no bonus is offered until Clear.
  if (WeGotProblem) return false;
  if (NbXDicesRerollAllowed == 0 && NbXDicesChangeAllowed == 0) return false;
  if (NbXDicesRerollAllowedShow == NbXDicesRerollAllowed && NbXDicesChangeAllowedShow == NbXDicesChangeAllowed) return false;
  std::vector<VisualDice*> x;
  for (const auto& d : Dices)
    if (d->diceResult.dice == Dice::LOSING && d->DiceStatus() == DiceState::DONE) x.push_back(d.get());
  int n = static_cast<int>(x.size());
  engine::LogError("<color=red>IsPlayerAvailableBonus " + ::ToString(playerType) + " " + std::to_string(n) + ":" +
                   std::to_string(NbXDicesRerollAllowed) + ": " + std::to_string(NbXDicesChangeAllowed) + " nbXUsed : 0</color>");
  if (n == 0) return false;
  // An allowance is used only when what is left of it covers the X dice in question. With two X
  // dice, one reroll and two changes, the reroll is passed over (1 < 2), a stays 0 and both dice
  // are offered for a change; with one change instead, nothing is offered.
  int r = NbXDicesRerollAllowed - NbXDicesRerollAllowedShow;
  int a = 0;
  if (r >= n) {
    a = UpdateXDiceClickable(x, r);
    NbXDicesRerollAllowedShow += a;
  }
  int rest = n - a;
  int c = NbXDicesChangeAllowed - NbXDicesChangeAllowedShow;
  if (c < rest) return a > 0;
  // This bonus spends two X dice on one change (see ChangeXDice), so a single die is not offered
  // for it.
  if (rest <= 1 && BonusController::GetCurrentBonus(playerType) == BonusType::quorvalPair) return false;
  int b = UpdateXDiceClickable(x, c);
  NbXDicesChangeAllowedShow += b;
  return a + b > 0;
}

void VisualDices::CountUnofferedUse(bool change) {
  // Counts a use that did not come from an offer. The cap keeps the counter from passing the
  // allowance, so the remainder that IsPlayerAvailableBonus computes does not go negative: allowed
  // 1 and shown 1 stays at 1.
  if (change)
    NbXDicesChangeAllowedShow = std::min(NbXDicesChangeAllowed, NbXDicesChangeAllowedShow + 1);
  else
    NbXDicesRerollAllowedShow = std::min(NbXDicesRerollAllowed, NbXDicesRerollAllowedShow + 1);
}

void VisualDices::HandleClickedDice(int id) {
  VisualDice* d = GetDice(id);
  if (!d) return;
  d->SetClickable(false);
  // Set before the request is published, so that a handler that answers during Publish has the
  // last word on the status.
  d->SetDiceStatus(DiceState::BUSY);
  engine::LogError("HandleClickedDice for " + ::ToString(playerType) + "  Dice Number " + std::to_string(id) +
                   " and value : " + ::ToString(d->diceResult.dice));
  PlayerType side = playerType;
  if (d->diceResult.dice == Dice::WINNINGEXTRA) {
    MirellFramework::ObjectExtensions::Publish(this, std::make_shared<TryRollBonusDiceEvent>(side, id));
  } else if (d->diceResult.dice == Dice::LOSING) {
    // With rerolls allowed and no changes, the click asks for a reroll; as soon as a change is
    // allowed it asks for a change, whatever the reroll count.
    if (NbXDicesRerollAllowed >= 1 && NbXDicesChangeAllowed == 0)
      MirellFramework::ObjectExtensions::Publish(this, std::make_shared<TryRerollXDiceEvent>(side, id));
    else if (NbXDicesChangeAllowed >= 1)
      MirellFramework::ObjectExtensions::Publish(this, std::make_shared<TryChangeXDiceEvent>(side, id));
  }
  int held = Count();
  // From 20 dice on, those with ids 0 to held - 1 are settled, the clicked one included, so none
  // of them stays clickable or BUSY.
  if (held >= 20)
    for (auto& die : Dices)
      if (die->diceResult.id >= 0 && die->diceResult.id <= held - 1) die->SetDiceStatus(DiceState::DONE);
}

bool VisualDices::IsStuck() const {
  const DiceAutoCorrection& settings = DiceAutoCorrection::Current();
  // The roll counts as stuck when LastUpdate is more than SpeedOfCorrection seconds old.
  // AutoCorrection must be on, and a set AutoCorrectionOnTutorial blocks the correction.
  return Now() - LastUpdate > settings.SpeedOfCorrection && settings.AutoCorrection && !settings.AutoCorrectionOnTutorial;
}

void VisualDices::AutoCorrect() {
  engine::LogError("DiceControllers: UpdateDices Problem : " + ::ToString(playerType) + " " + PrintDices() + " " +
                   std::to_string(DiceAutoCorrection::Current().SpeedOfCorrection));
  WriteEvent("DicesControllers",
             "Problem for " + ::ToString(playerType) + " id:" + std::to_string(CurrentFigure ? CurrentFigure->id : 0),
             PrintDices());
  // Settling the dice comes first, so the listeners called below see none of them pending.
  for (auto& d : Dices) d->SetDiceStatus(DiceState::DONE);
  if (WeGotProblem) return;
  // Raised before the listeners run, so a nested call cannot report a second time; only Clear
  // lowers it in this code, which limits the correction to once per roll. The error report goes
  // out before the all-done event that ends the roll.
  WeGotProblem = true;
  NotifyErrors();
  SetRollALLDone();
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnPlayingGameWithAI>());
}

void VisualDices::UpdateDices() {
  if (!_isStarted) return;
  // Checked before the wait for NONE below: a die that never finishes its roll keeps the status
  // NONE, and the early return would hide the stall.
  if (IsStuck()) {
    AutoCorrect();
    return;
  }
  for (const auto& d : Dices)
    if (d->DiceStatus() == DiceState::NONE) return;
  std::vector<VisualDice*> clickable;
  for (const auto& d : Dices)
    if (d->DiceStatus() == DiceState::CLICKABLE) clickable.push_back(d.get());
  // One die is counted down per tick, and one is clicked. Two own dice at 2 each: tick 1 takes the
  // first to 1, tick 2 to 0 and clicks it, ticks 3 and 4 do the same with the second. Each count
  // renews LastUpdate, so a running countdown is not taken for a stall.
  for (VisualDice* d : clickable)
    if (d->diceResult.autoRerollTime > 0) {
      d->diceResult.autoRerollTime -= 1;
      LastUpdate = Now();
      break;
    }
  for (VisualDice* d : clickable)
    if (d->diceResult.autoRerollTime <= 0 && d->DiceStatus() == DiceState::CLICKABLE) {
      d->SetClickable(false);
      d->SetDiceStatus(DiceState::BUSY);
      LastTimeClicked = Now();
      engine::LogError("AutoClick On:" + ::ToString(playerType) + " " + d->ToString());
      HandleClickedDice(d->diceResult.id);
      break;
    }
}

void VisualDices::ChangeXDice(int id) {
  VisualDice* d = GetDice(id);
  if (!d) {
    WriteEvent("DicesController_ChangeX", "ChangeXFor for " + ::ToString(playerType) + " id:" + std::to_string(id), PrintDices());
    engine::LogError("ChangeXDiceQuorval Fail " + std::to_string(id));
    return;
  }
  // Marks the puck as owed to the bonus, so FadeOut can take it away when the bonus turns out not
  // to be enabled.
  AddSource(d->sources, Source::Bonus);
  d->diceResult.dice = Dice::WINNING;
  d->SetClickable(false);
  d->SetDiceStatus(DiceState::BONUSUSEDONIT);
  UpdateView(*d, false);
  if (BonusController::GetCurrentBonus(playerType) != BonusType::quorvalPair) return;
  for (auto& other : Dices) {
    // The pair bonus also uses up one more offered X die. With dice 1 and 3 clickable, changing 1
    // makes it a puck and removes the view of 3, which stays LOSING and adds nothing to the
    // result.
    if (other->diceResult.dice == Dice::LOSING && other->DiceStatus() == DiceState::CLICKABLE) {
      other->SetClickable(false);
      // Must precede RemoveView, which reports the die done: DiceRollDoneEvent keeps
      // BONUSUSEDONIT, whereas a BUSY or NONE die would become DONE and could be offered again.
      other->SetDiceStatus(DiceState::BONUSUSEDONIT);
      AddSource(other->sources, Source::Bonus);
      RemoveView(*other);
      return;
    }
  }
}

void VisualDices::SetXDiceReroll(int id) {
  VisualDice* d = GetDice(id);
  if (!d) {
    WriteEvent("DicesController_SetXDiceReroll", "XDiceReroll for " + ::ToString(playerType) + " id:" + std::to_string(id),
               PrintDices());
    engine::LogError("<color=green>SetXDiceReroll:playerType: " + ::ToString(playerType) + " id:" + std::to_string(id) +
                     " not found</color>");
    return;
  }
  d->SetClickable(false);
  // IsPlayerAvailableBonus picks DONE dice only, so this status keeps the die from being offered a
  // second time.
  d->SetDiceStatus(DiceState::BONUSUSEDONIT);
}

void VisualDices::SetRollBonusDice(int id) {
  VisualDice* d = GetDice(id);
  if (!d) {
    WriteEvent("DicesController_SetRollBonus", "SetRollBonus for " + ::ToString(playerType) + " id:" + std::to_string(id),
               PrintDices());
    return;
  }
  d->SetClickable(false);
  // The extra puck has spent its click but keeps its face, so it goes on counting as a puck.
  d->SetDiceStatus(DiceState::DONE);
}

void VisualDices::FadeOut() {
  if (!FirePuckEnabled) return;
  bool fire = BonusController::IsFirePuckEnabled(playerType);
  bool bonusOn = BonusController::IsBonusEnabled(playerType);
  int reduce = BonusController::ReduceResultBonus(playerType);
  if (BonusController::DisableBonus(playerType)) return;
  // With both bonuses in force and nothing to reduce there is no die to fade.
  if (fire && bonusOn && reduce == 0) return;
  for (auto& d : Dices) {
    // Each die is judged by its sources: fire-puck dice fade when the fire puck is not enabled,
    // bonus dice when the bonus is not. A die with both sources fades as soon as one of them
    // fails.
    if (!fire && HasSource(d->sources, Source::FirePucks)) d->SetFadeOut(true);
    if (!bonusOn && HasSource(d->sources, Source::Bonus)) d->SetFadeOut(true);
  }
  // The reduce-result fade takes one winning die per roll, however many fade steps run.
  if (reduce > 0 && !_reduceFaded)
    for (auto it = Dices.rbegin(); it != Dices.rend(); ++it) {
      // The search runs from the last die back and skips faded ones. WINNING, LOSING, WINNING
      // loses the third die and keeps one puck, and a reduce of 2 still takes only one.
      VisualDice& d = **it;
      if ((d.diceResult.dice == Dice::WINNING || d.diceResult.dice == Dice::WINNINGEXTRA) && !d.fadeOut()) {
        d.SetFadeOut(true);
        _reduceFaded = true;
        break;
      }
    }
}

void VisualDices::CleanFadeOut() {
  for (auto& d : Dices) d->SetFadeOut(false);
  // Without this reset the reduction could not fade a die again in a later fade step.
  _reduceFaded = false;
}

void VisualDices::SetRollDone(const DiceResult& die) {
  DiceEventData data{playerType, die, false};
  // The copy lets a handler attach or detach listeners while the loop runs; the change takes
  // effect from the next event.
  auto listeners = RollDoneEvent;
  for (auto& l : listeners)
    if (l.call) l.call(*this, data);
}

void VisualDices::SetRollALLDone() {
  // This event carries no die, so a handler must test for one before reading it, as
  // DiceRollDoneEvent does.
  DiceEventData data{playerType, std::nullopt, true};
  auto listeners = RollDoneEvent;
  for (auto& l : listeners)
    if (l.call) l.call(*this, data);
  _isStarted = false;
}

void VisualDices::NotifyErrors() {
  // The report is built once, before the loop, so all listeners receive the same snapshot even if
  // one of them alters the dice.
  DicesEventData data{playerType, ToJson()};
  auto listeners = ErrorsEvent;
  for (auto& l : listeners)
    if (l.call) l.call(*this, data);
}

std::string VisualDices::ToJson() const {
  nlohmann::ordered_json j;
  j["NbXDicesRerollAllowed"] = NbXDicesRerollAllowed;
  j["NbXDicesChangeAllowed"] = NbXDicesChangeAllowed;
  j["NbXDicesRerollAllowedUsed"] = 0;
  j["NbXDicesChangeAllowedUsed"] = 0;
  j["NbDicesTobeAdded"] = NbDicesTobeAdded;
  j["NbBaseDices"] = NbBaseDices;
  nlohmann::ordered_json dices = nlohmann::ordered_json::object();
  // Faces are written as numbers under the die's id as text, the form ErrorsDices reads back.
  for (const auto& d : Dices) dices[std::to_string(d->diceResult.id)] = static_cast<int>(d->diceResult.dice);
  j["Dices"] = dices;
  return j.dump();
}

void VisualDices::ErrorsDices(const std::string& json) {
  // Parsing does not throw; malformed text yields a value that is no object. Everything is read
  // and checked before the first field is written, so a refused report leaves the roll untouched.
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(json, nullptr, false);
  if (!j.is_object()) return;
  auto integer = [&j](const char* name, int& out) -> bool {
    auto it = j.find(name);
    // A missing count reads as 0, but one of the wrong type rejects the whole report.
    if (it == j.end()) {
      out = 0;
      return true;
    }
    if (!it->is_number_integer()) return false;
    out = it->get<int>();
    return true;
  };
  int reroll, change, rerollUsed, changeUsed, added, base;
  if (!integer("NbXDicesRerollAllowed", reroll) || !integer("NbXDicesChangeAllowed", change) ||
      !integer("NbXDicesRerollAllowedUsed", rerollUsed) || !integer("NbXDicesChangeAllowedUsed", changeUsed) ||
      !integer("NbDicesTobeAdded", added) || !integer("NbBaseDices", base))
    return;
  std::vector<std::pair<int, Dice>> reported;
  if (auto it = j.find("Dices"); it != j.end()) {
    if (!it->is_object()) return;
    for (auto& [key, value] : it->items()) {
      int id = 0;
      auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
      // The key must be a number to its last character: "3" is accepted, "3a" and an empty key are
      // not.
      if (error != std::errc() || end != key.data() + key.size() || !value.is_number_integer()) return;
      int face = value.get<int>();
      if (face != -1 && face != 0 && face != 1 && face != 3) return;
      reported.emplace_back(id, static_cast<Dice>(face));
    }
  }
  // A peer's report only settles the opponent's running roll, within what this device set up.
  std::string why;
  const auto& sequence = GameCore::instance().playerDicesSequence[playerType];
  int changed = 0;
  if (playerType != PlayerType::PROXY || !_isStarted) {
    why = "no roll of PROXY is running";
  } else if (static_cast<int>(reported.size()) > GameCore::MAX_DICE) {
    why = std::to_string(reported.size()) + " dice, more than " + std::to_string(GameCore::MAX_DICE);
  } else if (reroll < 0 || change < 0 || added < 0 || base < 0 || rerollUsed < 0 || changeUsed < 0 ||
             reroll > NbXDicesRerollAllowed || change > NbXDicesChangeAllowed || added > NbDicesTobeAdded ||
             base > NbBaseDices || rerollUsed > NbXDicesRerollAllowed || changeUsed > NbXDicesChangeAllowed) {
    // Counts may be lower than this device's set-up but not higher: with NbBaseDices 3, a report
    // of 2 passes and one of 4 is refused.
    why = "counts beyond the roll's set-up";
  } else {
    for (auto& [id, face] : reported) {
      // Must come before the lookup below, which uses the id as an index into the drawn sequence.
      if (id < 0 || id >= GameCore::MAX_DICE) {
        why = "unknown die id " + std::to_string(id);
        break;
      }
      // Faces come from this device's draw; only a change may show an X die as a puck.
      Dice drawn = sequence[static_cast<size_t>(id)];
      if (drawn == Dice::LOSING && face == Dice::WINNING) {
        // With one change allowed, the first X die reported as a puck is accepted and a second
        // refuses the whole report. Other differences do not refuse it; the drawn face simply
        // replaces the reported one.
        if (++changed > NbXDicesChangeAllowed) {
          why = "more changed dice than the " + std::to_string(NbXDicesChangeAllowed) + " allowed";
          break;
        }
      } else {
        face = drawn;
      }
    }
  }
  if (!why.empty()) {
    engine::LogWarning("ErrorsDices " + ::ToString(playerType) + " refused: " + why);
    return;
  }
  NbXDicesRerollAllowed = reroll;
  NbXDicesChangeAllowed = change;
  NbDicesTobeAdded = added;
  NbBaseDices = base;
  NbXDicesRerollAllowedShow = rerollUsed;
  NbXDicesChangeAllowedShow = changeUsed;
  // When the numbers differ the list is rebuilt: with 3 dice held and 4 reported, all four are
  // made anew by ReplaceFixDice. With equal numbers the held dice keep their views and only
  // differing faces are set.
  if (static_cast<int>(reported.size()) != Count()) Dices.clear();
  for (auto& [id, face] : reported) {
    if (VisualDice* d = GetDice(id)) {
      if (d->diceResult.dice != face) d->diceResult.dice = face;
    } else {
      ReplaceFixDice(id, face);
    }
  }
  // Settled before the all-done event, so its listeners find no die waiting for a click.
  for (auto& d : Dices) d->SetDiceStatus(DiceState::DONE);
  SetRollALLDone();
}

void VisualDices::ReplaceFixDice(int id, Dice face) {
  // The die goes in first because AppendView finds it by id. Without a panel or a free view it
  // still counts, it is just not shown.
  AppendDice(DiceResult(face, id), {Source::Fixes});
  if (DicesPanel* panel = DicesPanel::CurrentOrNull())
    if (DiceComponent* view = panel->CreateProxyDice()) AppendView(id, view);
}

std::string VisualDices::PrintDices() const {
  if (Dices.empty()) return "[noDices]";
  std::string out;
  for (const auto& d : Dices)
    out += "[" + std::to_string(d->diceResult.id) + ::ToString(d->diceResult.dice) + ::ToString(d->DiceStatus()) + "] ";
  return out;
}

std::string VisualDices::ToString() const {
  std::string out = ::ToString(playerType);
  for (const auto& d : Dices) out += "[" + d->ToString() + "]";
  return out;
}

// ---------------------------------------------------------------- the controller

DicesController* DicesController::Instance() { return Slot().instance.Get(); }

void DicesController::Awake() {
  Slot().instance = this;
  VisualDicesSet[0].playerType = PlayerType::OWNER;
  VisualDicesSet[1].playerType = PlayerType::PROXY;
  subscriptions_.Subscribe<ErrorEvents>(this);
  subscriptions_.Subscribe<EndGameEvent>(this);
}

void DicesController::OnDestroy() {
  subscriptions_.Clear();
  // Clears the slot only if it still points here, so the end of an older controller does not
  // unregister a newer one.
  if (Slot().instance.Get() == this) Slot().instance = engine::Ref<DicesController>();
}

VisualDices& DicesController::Side(PlayerType side) { return VisualDicesSet[side]; }

void DicesController::StartDicesUpdate(PlayerType side) {
  // Both sides share one timer, and the guard keeps the second side from starting another. It
  // fires at once and then every second, which makes autoRerollTime a count of seconds.
  if (!IsStarted) {
    IsStarted = true;
    InvokeRepeating(kUpdateKey, 0, 1, [this] { UpdateDices(); });
  }
  Side(side).SetIsStarted(true);
}

void DicesController::StopDicesUpdate(PlayerType side) {
  Side(side).SetIsStarted(false);
  // The timer goes on while the other side is still rolling and is cancelled when neither is.
  if (!VisualDicesSet[0].IsStarted() && !VisualDicesSet[1].IsStarted()) {
    IsStarted = false;
    CancelRepeating(kUpdateKey);
  }
}

void DicesController::UpdateDices() {
  VisualDicesSet[0].UpdateDices();
  // The opponent's dice are clicked and corrected from here only in training or after the opponent
  // left; in other matches the tick passes them by.
  if (IsLocal()) VisualDicesSet[1].UpdateDices();
}

bool DicesController::IsLocal() const {
  return MatchFacts::gameType() == GameType::training || MatchFacts::opponentLeft();
}

void DicesController::SetInfo(PlayerType side, const FigurePtr& figure, int nbBaseDices, int nbDicesToBeAdded,
                              int nbXDicesRerollAllowed, int nbXDicesChangeAllowed, bool rerollWinningExtra,
                              bool firePuckEnabled) {
  Side(side).SetInfo(side, nbBaseDices, figure, nbDicesToBeAdded, nbXDicesRerollAllowed, nbXDicesChangeAllowed,
                     rerollWinningExtra, firePuckEnabled);
  StartDicesUpdate(side);
}

void DicesController::Clear(PlayerType side) {
  StopDicesUpdate(side);
  // The side's pending fade and all-done steps belong to the roll being cleared.
  CancelInvoke(FadeKey(side));
  CancelInvoke(AllDoneKey(side));
  Side(side).Clear();
  // The other side keeps its dice but loses its fades, and its reduce-result fade may run again.
  Side(OtherSide(side)).CleanFadeOut();
  BonusController::ClearCurrentBonus(side);
}

void DicesController::Stop() {
  Clear(PlayerType::OWNER);
  Clear(PlayerType::PROXY);
}

void DicesController::AppendDice(PlayerType side, const DiceResult& die, const std::vector<Source>& sources) {
  Side(side).AppendDice(die, sources);
}
bool DicesController::AppendView(PlayerType side, int id, DiceComponent* view) { return Side(side).AppendView(id, view); }
void DicesController::ClearView(PlayerType side) { Side(side).ClearView(); }
bool DicesController::RemoveView(PlayerType side, int id) { return Side(side).RemoveView(id); }
std::vector<DiceResult> DicesController::GetDices(PlayerType side) { return Side(side).GetDices(); }
VisualDice* DicesController::GetVisualDice(PlayerType side, int id) { return Side(side).GetDice(id); }
int DicesController::Count(PlayerType side) { return Side(side).Count(); }
// The number of dice expected in this roll, not the number held so far; Count gives that.
int DicesController::GetnbBaseDices(PlayerType side) { return Side(side).NbBaseDices + Side(side).NbDicesTobeAdded; }
bool DicesController::IsStillRolling(PlayerType side) { return Side(side).IsStillRolling(); }
bool DicesController::IsPlayerAvailableBonus(PlayerType side) { return Side(side).IsPlayerAvailableBonus(); }
int DicesController::NbXDicesRerollAllowed(PlayerType side) { return Side(side).NbXDicesRerollAllowed; }
int DicesController::NbXDicesChangeAllowed(PlayerType side) { return Side(side).NbXDicesChangeAllowed; }
bool DicesController::IsDiceAsValue(PlayerType side, int id, Dice face) { return Side(side).IsDiceAsValue(id, face); }
int DicesController::DicesRollDone(PlayerType side) { return Side(side).DicesRollDone(); }

int DicesController::CurrentWinningPucks(PlayerType side) {
  int n = std::max(0, Side(side).CurrentWinningPucks());
  engine::LogError("<color=cyan> CurrentWinningPucks " + ::ToString(side) + " " + std::to_string(n) + " </color>");
  return n;
}

void DicesController::SetDiceState(PlayerType side, int id, DiceState state) {
  if (VisualDice* d = Side(side).GetDice(id)) d->SetDiceStatus(state);
}

void DicesController::HandleClickedDice(PlayerType side, int id) { Side(side).HandleClickedDice(id); }
void DicesController::ChangeXDice(PlayerType side, int id) { Side(side).ChangeXDice(id); }
void DicesController::SetXDiceReroll(PlayerType side, int id) { Side(side).SetXDiceReroll(id); }
void DicesController::SetRollBonusDice(PlayerType side, int id) { Side(side).SetRollBonusDice(id); }
std::vector<Source> DicesController::GetSourcesOfADice(PlayerType side, int id) { return Side(side).GetSourceOfADice(id); }
void DicesController::SetInteractingWithDices(PlayerType side) { Side(side).SetInteractingWithDices(); }
void DicesController::SetRollDone(PlayerType side, const DiceResult& die) { Side(side).SetRollDone(die); }

void DicesController::AttachToRollDone(PlayerType side, RollDoneEventHandler handler) {
  Side(side).RollDoneEvent.push_back(std::move(handler));
}

void DicesController::DetachToRollDone(PlayerType side, const void* target, int operation) {
  // Handlers are matched by target and operation, so both must be the values given when attaching;
  // every entry with that pair goes.
  std::erase_if(Side(side).RollDoneEvent, [&](const auto& l) { return l.target == target && l.operation == operation; });
}

void DicesController::AttachToErrorsDices(PlayerType side, DicesErrorsEventHandler handler) {
  Side(side).ErrorsEvent.push_back(std::move(handler));
}

void DicesController::DetachToErrorsDices(PlayerType side, const void* target, int operation) {
  std::erase_if(Side(side).ErrorsEvent, [&](const auto& l) { return l.target == target && l.operation == operation; });
}

void DicesController::ErrorsDices(PlayerType side, const std::string& json) { Side(side).ErrorsDices(json); }

void DicesController::DiceRollDoneEvent(const DiceEventData& data) {
  VisualDices& set = Side(data.playerType);
  set.LastTimeClicked = Now();
  if (!data.dice) return;
  VisualDice* d = set.GetDice(data.dice->id);
  if (!d) return;
  // A view reports again when UpdateView shows it once more. Making such a die DONE would withdraw
  // a running offer, or put a die already used by a bonus back among those that can be offered.
  if (d->DiceStatus() != DiceState::CLICKABLE && d->DiceStatus() != DiceState::BONUSUSEDONIT) d->SetDiceStatus(DiceState::DONE);
}

std::string DicesController::FadeKey(PlayerType side) {
  // Each side has its own key, so clearing one side leaves the other's delayed step in place.
  return side == PlayerType::OWNER ? "DelayFadeOwner" : "DelayFadeProxy";
}

std::string DicesController::AllDoneKey(PlayerType side) {
  return side == PlayerType::OWNER ? "DelayOwnerAllDone" : "DelayProxyAllDone";
}

void DicesController::DiceRollAllDone(PlayerType side) {
  StopDicesUpdate(side);
  Side(side).Done = true;
  // The all-done event comes about 1 s after this call: 0.4 s to the fade step and 0.6 s more to
  // the event.
  Invoke(FadeKey(side), 0.4, [this, side] { DelayFade(side); });
}

void DicesController::DelayFade(PlayerType side) {
  // Fades wait until both sides are done, so the later side triggers them for both. If the owner
  // finishes at 0 s and the opponent at 3 s, the owner's all-done event comes at 1 s and the fades
  // at 3.4 s.
  if (VisualDicesSet[0].Done && VisualDicesSet[1].Done) {
    VisualDicesSet[0].FadeOut();
    VisualDicesSet[1].FadeOut();
  }
  Invoke(AllDoneKey(side), 0.6, [this, side] { Side(side).SetRollALLDone(); });
}

std::string DicesController::PrintDices() {
  return "Onwer:[" + VisualDicesSet[0].PrintDices() + "]Proxy:[" + VisualDicesSet[1].PrintDices() + "]";
}

std::string DicesController::PrintDices(PlayerType side) { return ::ToString(side) + ":[" + Side(side).PrintDices() + "]"; }

std::string DicesController::ToString() const { return VisualDicesSet[0].ToString() + VisualDicesSet[1].ToString(); }

void DicesController::Handle(ErrorEvents& e) {
  std::string name = e.Code == ErrorCodes::TimeOutOnGameState ? "DicesControllers_TimeOutOnGameState_Handling"
                                                              : "DicesControllers_TimeOutOnGameState";
  // Only records the dice of both sides with the error; the roll itself goes on unchanged.
  WriteEvent(name, "Code Error: " + ::ToString(e.Code) + " message:" + e.Message, PrintDices());
}

// Ends both rolls with their timers and delayed steps, so no all-done event follows the end of the
// game.
void DicesController::Handle(EndGameEvent&) { Stop(); }
