#pragma once
// One side's roll of dice inside a duel. The state draws the side's dice from the shared seeded
// sequence (or takes preset faces in a scripted roll), hands them to the dice controller, which
// shows and animates them, applies the side's clicks on its dice (a bonus die for a fire puck, a
// reroll or a change of an X die) and completes when the controller reports the roll all done.
// Its result is the number of winning dice the side shows at the end.
//
// Every click, the owner's, the controller's automatic one or a peer's, is checked against what
// both devices know alike rather than against the local animation: the die exists, its face fits
// the action, no bonus was used on it yet, and the side's bonus dice, rerolls and changes stay
// within the allowances of the roll. A refused click is logged as a warning; a die of this device
// that waits for the answer is then settled as a plain die.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/core/event_dispatcher.h"
#include "match/flow/match_events.h"
#include "match/flow/state.h"
#include "match/model/figure.h"

struct DiceEventData;
class VisualDices;

class PlayerDicesRollState : public State,
                             public MirellFramework::IEventHandler<TryRollBonusDiceEvent>,
                             public MirellFramework::IEventHandler<TryRerollXDiceEvent>,
                             public MirellFramework::IEventHandler<TryChangeXDiceEvent> {
 public:
  // Talks to the dice controller already: build it right before starting it.
  PlayerDicesRollState(PlayerType playerType, FigurePtr currentFigure, int nbBaseDices, int nbDicesToBeAdded,
                       int nbXDicesRerollAllowed, int nbXDicesChangeAllowed, bool rerollWinningExtra, bool firePuckEnabled,
                       std::optional<std::vector<Dice>> presetDices = std::nullopt);
  ~PlayerDicesRollState() override;

  PlayerType playerType;
  FigurePtr currentFigure;
  bool isTutorial = false;

  // The side's winning dice shown and not faded, never below 0: the roll's result.
  int nbCurrentShownWinningDices() const;

  void DiceRollDoneHandler(VisualDices& sender, const DiceEventData& data);
  void Handle(TryRollBonusDiceEvent& e) override;
  void Handle(TryRerollXDiceEvent& e) override;
  void Handle(TryChangeXDiceEvent& e) override;

  // "[{count} {figure id or NoFigure}]" followed by the controller's dice text of the side.
  std::string GetCurrentStateMessage() const;

  void Update() override {}
  std::string Name() const override { return "PlayerDicesRollState"; }

 protected:
  void OnStateStarted() override;
  void OnStateCompleted() override;
  void OnStateCancelled() override;

 private:
  enum class Click { Bonus, Reroll, Change };
  // Whether the click may be applied; logs the refusal and settles a waiting die otherwise.
  bool Accept(Click kind, int index);
  void Settle(int index);
  // Ends the roll once every die is final and no bonus is left to use.
  void EndIfDone(bool available);
  void Unsubscribe();
  void StartDicesTutorial();
  void StartXDiceTutorial();

  int nbBaseDices_, nbDicesToBeAdded_, nbXDicesRerollAllowed_, nbXDicesChangeAllowed_;
  bool firePuckEnabled_;
  int bonusDiceUsed_ = 0, rerollsUsed_ = 0, changesUsed_ = 0;
  std::set<int> usedDice_;
  bool allDoneAsked_ = false;
  bool xDiceTutorialShown_ = false;
};
