#pragma once
// One possession of the match loop: the side holding the puck chooses a target, the defending side
// picks an intervenant for each group on the way, holder and intervenant roll, and the dice decide
// each duel. A shot needs strictly more winning dice shown than its intervenant, a pass at least as
// many; online, both devices exchange their verdict before acting on it. A shot that beats every
// group scores and ends the possession, a save by the goalie ends it, any other won duel of the
// defender turns the puck over, and a pass that beats every group moves the puck on.
// In the tutorial match the state also runs the tutorial script of a move: each move
// takes the first step of the holder's side that the local profile has not seen, which fixes the
// move's target, shows its chain of tutorial messages, fixes the faces of both rolls and marks
// the step as seen.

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
#include "match/scene/tutorial_message_panel.h"

class MovePuckState : public State,
                      public MirellFramework::IEventHandler<OnDicesWinnerFound>,
                      public MirellFramework::IEventHandler<OnPlayerLeft> {
 public:
  MovePuckState() : State(false) {}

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
  // A test's faces for the holder's (true) or the intervenant's (false) next roll; they take the
  // place of the tutorial script's faces. None from it (or no hook) leaves the roll to the script,
  // which outside the tutorial match leaves it to a normal draw.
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

  // ---- the tutorial script of a move
  // Pass chain: "tutorial_pass_1", its tap "tutorial_pass_2", its tap the instruction
  // "tutorial_pass_3" at the top.
  void BeginPassTutorial();
  void ShowPassToAttackMessage();
  void ShowHowToPassMessage();
  // Shot-from-attack chain: "tutorial_shotFromForward_1", its tap the instruction
  // "tutorial_shotFromForward_2" at the bottom (the move choice shows "..._3").
  void BeginShotfromAttackTutorial();
  void ShowShotFromAttackMessage();
  // Shot-from-defense chain: publishes OnFirstGoal, then "tutorial_shotFromDefense_1", "..._2",
  // and the instruction "..._3" at the bottom.
  void BeginShotFromDefenseTutorial();
  void ShowShotFromDefenseMessage();
  void TryAShotFromDefenseMessage();
  // Interception chain, before each pick while the step is interception: "tutorial_interception_1",
  // "..._2", then the instruction "..._3" at the top.
  void BeginInterceptionTutorialMessages();
  void ShowIntervenantsMessage();
  void ShowChooseIntervenantMessage();
  // The holder's faces of the move's roll by the step (none: a normal roll). Read when the holder's
  // roll is created: the intervenant's base count of the first duel is known by then.
  std::optional<std::vector<Dice>> GetPuckHolderTutorialDices();
  // The intervenant's faces of the current duel by the step, measured against the holder's preset
  // (none: a normal roll). Every redraw is bounded (tutorial::kMaxTutorialDraws).
  std::optional<std::vector<Dice>> GetIntervenantTutorialDices();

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
  bool bonusesOff() const;
  // The step and the preset target of a new move; begins its message chain.
  BoardPosition ChooseTutorialStep();
  // A blocking tutorial message at the centre whose tap runs `next` while `step` is still the
  // move's step; without the overlay `next` runs at once.
  void TutorialText(const std::string& key, TutorialSteps step, void (MovePuckState::*next)());
  void TutorialInstruction(const std::string& key, TutorialSteps step, TutorialMessagePosition position);
  void MarkLocalStep(TutorialSteps step);
};
