#pragma once
// The turns of a move of the puck: the holder's side chooses where the puck goes (a pass to one
// of its positions or a shot at the opponent's goal), and for each intervenant group of that move
// the defending side picks the figure that intervenes.

#include <memory>
#include <string>
#include <vector>

#include "match/flow/match_commands.h"
#include "match/flow/state.h"
#include "match/flow/state_support.h"
#include "match/model/user.h"

class ChooseMovePositionState : public State,
                                public MirellFramework::ICommandHandler<MovePuckCommand>,
                                public MirellFramework::ICommandHandler<TimedActionTimeOutCommand> {
 public:
  ChooseMovePositionState(TutorialSteps currentTutorialStep, BoardPosition target, bool freePass)
      : State(false), presetTarget(target), _currentTutorialStep(currentTutorialStep), _freePass(freePass) {}

  BoardPosition _currentPuckPosition = BoardPosition::NONE;
  PlayerType _playerType = PlayerType::NONE;
  engine::Ref<GameTimer> gameTimer;
  BoardPosition presetTarget;
  TutorialSteps _currentTutorialStep;
  std::shared_ptr<StateSynchronizer> stateSync;
  std::shared_ptr<ShowGameMessageState> _messageState;
  bool _freePass;

  void Execute(MovePuckCommand& command) override;
  void Execute(TimedActionTimeOutCommand& command) override;
  // The move's message: shot, long or short pass of a goalie, or pass.
  std::string GetGameMessage(BoardPosition destination) const;
  // "SyncState:{barrier} {freePass} {message} ".
  std::string GetCurrentStateMessage() const;
  void Update() override {}
  std::string Name() const override { return "ChooseMovePositionState"; }

 protected:
  void OnStateStarted() override;
  void OnStateCompleted() override {}
  void OnStateCancelled() override;

 private:
  flow::PeerTurnGrace _grace;
  void ShowMessageToPlayer();
  void BeginState();
};

class ChooseIntervenantState : public TurnState,
                               public MirellFramework::ICommandHandler<ChooseIntervenantCommand>,
                               public MirellFramework::ICommandHandler<TimedActionTimeOutCommand> {
 public:
  explicit ChooseIntervenantState(bool isShot) : _isShot(isShot) {}

  std::vector<BoardPosition> nextIntervenants;
  PlayerType _playerType = PlayerType::NONE;
  engine::Ref<GameTimer> gameTimer;
  bool _isShot;

  void Execute(ChooseIntervenantCommand& command) override;
  void Execute(TimedActionTimeOutCommand& command) override;
  std::string GetGameMessage(BoardPosition intervenantPosition) const;
  // "[SyncState:{barrier} _isShot:{flag} message:{message}]".
  std::string GetCurrentStateMessage() const;
  std::string Name() const override { return "ChooseIntervenantState"; }

 protected:
  void OnStateStarted() override;

 private:
  flow::PeerTurnGrace _grace;
  void BeginState();
  void ShowMessageToPlayer();
};
