#pragma once
// The match scene's dice: one set per side holding the dice of that side's current roll (face,
// where each die came from, its view, its fade-out mark and its state) with the side's bonus
// allowances, and the controller through which everything else reaches them. The controller
// runs the once-per-second dice update (automatic clicks and the watch for a roll that makes no
// progress), fades both sides 0.4 s after a side is done once both are, and reports each side
// all done 0.6 s after that. A roll's reduce-result fade applies once, and clearing a side
// cancels its pending fade and all-done steps.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "match/flow/match_events.h"
#include "match/model/dice.h"
#include "match/model/figure.h"
#include "match/model/types.h"
#include "platform/engine/object.h"

class DiceComponent;

enum class DiceState : int { NONE = 0, CLICKABLE = 1, BUSY = 2, BONUSUSEDONIT = 3, DONE = 4 };
// Why a die is in a roll.
enum class Source : int { None = 0, FirePucks = 1, Bonus = 2, Fixes = 3 };

std::string ToString(DiceState state);

// Argument of a roll-done notification: one die shown, or the whole roll done.
struct DiceEventData {
  PlayerType playerType = PlayerType::NONE;
  std::optional<DiceResult> dice;
  bool ALLDone = false;
};

// Argument of a dice-error report: the side's dice as JSON.
struct DicesEventData {
  PlayerType playerType = PlayerType::NONE;
  std::string data;
};

class VisualDices;

// A listener identified by its target and operation: detaching with the same pair removes it.
template <class Data>
struct DiceListener {
  const void* target = nullptr;
  int operation = 0;
  std::function<void(VisualDices&, const Data&)> call;
};
using RollDoneEventHandler = DiceListener<DiceEventData>;
using DicesErrorsEventHandler = DiceListener<DicesEventData>;

// The switches of the dice auto-correction, which the network manager sets from the remote
// configuration. Off until it does: a stuck side then stays stuck.
struct DiceAutoCorrection {
  bool AutoCorrection = false;
  bool AutoCorrectionOnTutorial = false;
  float SpeedOfCorrection = 10;
  static DiceAutoCorrection& Current();
};

// One die of a set.
class VisualDice {
 public:
  DiceResult diceResult;
  engine::Ref<DiceComponent> view;
  std::vector<Source> sources;

  int ID() const { return diceResult.id; }
  // The view's clickable flag (false without a view).
  bool Clickable() const;
  // Without a view nothing happens; otherwise the view's flag, and the automatic-click time 2
  // (clickable) or 0 with every click listener removed.
  void SetClickable(bool value);
  bool fadeOut() const { return _fadeOut; }
  void SetFadeOut(bool value);
  DiceState DiceStatus() const { return _status; }
  // Also sets the clickable mark to (state == CLICKABLE).
  void SetDiceStatus(DiceState state);
  // " Id: {0} Dice:{1} Clickable:{2} DiceStatus:{3} AutoReRollTime:{4}".
  std::string ToString() const;

 private:
  bool _fadeOut = false;
  DiceState _status = DiceState::NONE;
};

// What a roll lets its side do: its base dice and the dice it adds, the rerolls and changes of
// X dice its bonuses allow, whether a winning extra face may be rerolled and whether fire pucks
// count. Set whole by SetInfo, reset whole by Clear.
struct RollAllowances {
  int NbBaseDices = 0;
  int NbDicesTobeAdded = 0;
  int NbXDicesRerollAllowed = 0;
  int NbXDicesChangeAllowed = 0;
  bool RerollWinningExtra = false;
  bool FirePuckEnabled = true;
};

class VisualDices : public RollAllowances {
 public:
  PlayerType playerType = PlayerType::NONE;
  // The rerolls and changes already offered on the dice.
  int NbXDicesRerollAllowedShow = 0;
  int NbXDicesChangeAllowedShow = 0;
  bool Done = false;
  double LastUpdate = 0;
  FigurePtr CurrentFigure;
  double LastTimeClicked = 0;
  bool WeGotProblem = false;
  std::vector<RollDoneEventHandler> RollDoneEvent;
  std::vector<DicesErrorsEventHandler> ErrorsEvent;

  bool IsStarted() const { return _isStarted; }
  void SetIsStarted(bool value);

  void SetInfo(PlayerType side, int nbBaseDices, const FigurePtr& figure, int nbDicesTobeAdded, int nbXDicesRerollAllowed,
               int nbXDicesChangeAllowed, bool rerollWinningExtra, bool firePuckEnabled);
  void Clear();
  void AppendDice(const DiceResult& die, const std::vector<Source>& sources);
  VisualDice* GetDice(int id) const;
  std::vector<DiceResult> GetDices() const;
  std::vector<VisualDice*> GetVisualDices() const;
  int Count() const { return static_cast<int>(Dices.size()); }
  std::vector<Source> GetSourceOfADice(int id) const;
  bool IsDiceAsValue(int id, Dice face) const;
  void SetInteractingWithDices();
  int DicesRollDone() const;

  bool AppendView(int id, DiceComponent* view);
  void UpdateView(VisualDice& die, bool animate);
  void ClearView();
  bool RemoveView(int id);
  bool RemoveView(VisualDice& die);

  bool IsStillRolling() const;
  int CurrentWinningPucks() const;
  bool IsPlayerAvailableBonus();
  void HandleClickedDice(int id);
  void UpdateDices();
  void ChangeXDice(int id);
  void SetXDiceReroll(int id);
  void SetRollBonusDice(int id);
  void FadeOut();
  void CleanFadeOut();
  // A bonus of that kind was used on a die this device never offered (a peer's click that came
  // before the die finished showing here): the offer counts follow, so that the die is not
  // offered again here.
  void CountUnofferedUse(bool change);

  void SetRollDone(const DiceResult& die);
  void SetRollALLDone();
  void NotifyErrors();

  // The dice report, compact JSON.
  std::string ToJson() const;
  // Applies a peer's report; an unreadable one changes nothing.
  void ErrorsDices(const std::string& json);
  void ReplaceFixDice(int id, Dice face);

  // "[noDices]", or "[{id}{face}{state}] " per die.
  std::string PrintDices() const;
  std::string ToString() const;

  // Whether the side made no progress for too long (the auto-correction's test).
  bool IsStuck() const;

 private:
  int UpdateXDiceClickable(const std::vector<VisualDice*>& list, int k);
  void AutoCorrect();
  std::vector<std::unique_ptr<VisualDice>> Dices;
  bool _isStarted = false;
  // The reduce-result fade of this roll was applied.
  bool _reduceFaded = false;
};

class DicesController : public engine::Behaviour,
                        public MirellFramework::IEventHandler<ErrorEvents>,
                        public MirellFramework::IEventHandler<EndGameEvent> {
 public:
  // The scene's controller; none when there is none.
  static DicesController* Instance();

  SideArray<VisualDices> VisualDicesSet;
  bool IsStarted = false;

  VisualDices& Side(PlayerType side);

  void SetInfo(PlayerType side, const FigurePtr& figure, int nbBaseDices, int nbDicesToBeAdded, int nbXDicesRerollAllowed,
               int nbXDicesChangeAllowed, bool rerollWinningExtra, bool firePuckEnabled);
  void Clear(PlayerType side);
  void Stop();
  void AppendDice(PlayerType side, const DiceResult& die, const std::vector<Source>& sources);
  bool AppendView(PlayerType side, int id, DiceComponent* view);
  void ClearView(PlayerType side);
  bool RemoveView(PlayerType side, int id);
  std::vector<DiceResult> GetDices(PlayerType side);
  VisualDice* GetVisualDice(PlayerType side, int id);
  int Count(PlayerType side);
  int GetnbBaseDices(PlayerType side);
  bool IsStillRolling(PlayerType side);
  bool IsPlayerAvailableBonus(PlayerType side);
  int NbXDicesRerollAllowed(PlayerType side);
  int NbXDicesChangeAllowed(PlayerType side);
  bool IsDiceAsValue(PlayerType side, int id, Dice face);
  int DicesRollDone(PlayerType side);
  int CurrentWinningPucks(PlayerType side);
  void SetDiceState(PlayerType side, int id, DiceState state);
  void HandleClickedDice(PlayerType side, int id);
  void ChangeXDice(PlayerType side, int id);
  void SetXDiceReroll(PlayerType side, int id);
  void SetRollBonusDice(PlayerType side, int id);
  std::vector<Source> GetSourcesOfADice(PlayerType side, int id);
  void SetInteractingWithDices(PlayerType side);
  void SetRollDone(PlayerType side, const DiceResult& die);
  void AttachToRollDone(PlayerType side, RollDoneEventHandler handler);
  void DetachToRollDone(PlayerType side, const void* target, int operation = 0);
  void AttachToErrorsDices(PlayerType side, DicesErrorsEventHandler handler);
  void DetachToErrorsDices(PlayerType side, const void* target, int operation = 0);
  void ErrorsDices(PlayerType side, const std::string& json);
  void DiceRollDoneEvent(const DiceEventData& data);
  void DiceRollAllDone(PlayerType side);
  // "Onwer:[{0}]Proxy:[{1}]".
  std::string PrintDices();
  // "{0}:[{1}]".
  std::string PrintDices(PlayerType side);
  // The PROXY side's dice are driven on this device (training, or the opponent gone).
  bool IsLocal() const;

  void Handle(ErrorEvents& e) override;
  void Handle(EndGameEvent& e) override;
  std::string ToString() const;

  const char* TypeName() const override { return "DicesController"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void StartDicesUpdate(PlayerType side);
  void StopDicesUpdate(PlayerType side);
  void UpdateDices();
  void DelayFade(PlayerType side);
  static std::string FadeKey(PlayerType side);
  static std::string AllDoneKey(PlayerType side);

 private:
  MirellFramework::Subscriptions subscriptions_;
};
