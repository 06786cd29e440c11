#pragma once
// One possession of the match loop: the side holding the puck chooses a target, the defending side
// picks an intervenant for each group on the way, holder and intervenant roll, and the dice decide
// each duel. A shot needs strictly more winning dice shown than its intervenant, a pass at least as
// many; online, both devices exchange their verdict before acting on it. A shot that beats every
// group scores and ends the possession, a save by the goalie ends it, any other won duel of the
// defender turns the puck over, and a pass that beats every group moves the puck on.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/event_dispatcher.h"
#include "match/flow/choose_faceoff_puck_holder_state.h"
#include "match/flow/choose_move_position_state.h"
#include "match/flow/game_state.h"
#include "match/flow/match_events.h"
#include "match/flow/player_dices_roll_state.h"
#include "match/flow/state.h"
#include "match/model/user.h"

class MovePuckState : public State,
                      public MirellFramework::IEventHandler<OnDicesWinnerFound>,
                      public MirellFramework::IEventHandler<OnPlayerLeft> {
 public:
  MovePuckState() : State(false) {}
  ~MovePuckState() override;

  std::shared_ptr<ChooseMovePositionState> chooseMoveState;
  std::shared_ptr<ChooseIntervenantState> _chooseIntervenantState;
  std::shared_ptr<PlayerDicesRollState> _puckHolderDicesRollState;
  std::shared_ptr<PlayerDicesRollState> _intervenantDicesRollState;
  std::shared_ptr<ShowGameMessageState> _messageState;
  std::shared_ptr<ChooseFaceoffPuckHolderState> _choosePuckHolderState;
  int ownerNbBaseDices = 0, proxyNbBaseDices = 0;
  int ownerNbXDicesRerollAllowed = 0, proxyNbXDicesRerollAllowed = 0;
  int ownerNbXDicesChangeAllowed = 0, proxyNbXDicesChangeAllowed = 0;
  int ownerNbDicesToBeAdded = 0, proxyNbDicesToBeAdded = 0;
  bool _puckHolderDone = false, _intervenantDone = false;
  TutorialSteps currentTutorial = TutorialSteps::none;
  std::optional<std::vector<Dice>> puckHolderPresetDices, intervenantPresetDices;
  bool _isLastIntervenant = false;
  bool _freePassAvailable = false;
  bool _gameTimeIsOut = false;
  bool _ownerFoundAWinner = false, _proxyFoundAWinner = false;
  PlayerType winnerFoundByOwner = PlayerType::NONE, winnerFoundByProxy = PlayerType::NONE;
  bool rollEndDone = false;
  // Where the tutorial script fixes a move: the target of the next move (NONE: free) and the
  // faces of the holder's (true) or the intervenant's (false) next roll (none: drawn).
  std::function<BoardPosition()> scriptTarget;
  std::function<std::optional<std::vector<Dice>>(bool holder)> scriptDices;

  BoardPosition currentPuckPosition() const;
  PlayerType currentPuckHolder() const;
  BoardPosition currentPuckDestination() const;
  BoardPosition currentIntervenantPosition() const;
  PlayerType currentIntervenant() const;
  bool isShot() const;
  UserPtr localUser() const;

  // The match clock ran out while a duel is under way: the possession ends after its result.
  void OnGameTimeOut() { _gameTimeIsOut = true; }
  GameState GetCurrentState() const;
  std::string GetCurrentStateMessage() const;
  std::string GetDebugMessage() const;

  // The end of a roll of the current duel.
  void OnDicesRollDone(PlayerType type);
  void OnInterceptionSucceeded();
  void OnInterceptionFailed();

  void Handle(OnDicesWinnerFound& e) override;
  void Handle(OnPlayerLeft& e) override;
  void Update() override {}
  std::string Name() const override { return "MovePuckState"; }

 protected:
  void OnStateStarted() override;
  void OnStateCompleted() override;
  void OnStateCancelled() override;

 private:
  void ChoosePuckHolderDone();
  void ChooseMove();
  void ChooseMoveDone();
  void SetPuckHolderDiceRollStats();
  void ChooseIntervenant();
  void ChooseIntervenantDone();
  void SetIntervenantDiceRollStats();
  void RollDices();
  void Decide(PlayerType winner);
  void StoreCounts(PlayerType side, int base, int rerolls, int changes, int added);
  int& Base(PlayerType side);
  int& Rerolls(PlayerType side);
  int& Changes(PlayerType side);
  int& Added(PlayerType side);
  void DropRolls(bool holderToo);
  void ShowMessage(const std::string& text, PlayerType side, std::function<void()> then);
  void Unsubscribe();
  bool bonusesOff() const;
  bool subscribed_ = false;
};
