#pragma once
// The free pass: after a faceoff won by a centre with the bonus chooseFaceoffPosition, the
// centre's side sends the puck without a duel to one of its own positions the puck can reach, or
// at a goal.

#include <memory>
#include <string>

#include "framework/core/command_dispatcher.h"
#include "match/flow/match_commands.h"
#include "match/flow/state.h"
#include "match/flow/state_synchronizer.h"

class GameTimer;

class ChooseFaceoffPuckHolderState : public State,
                                     public MirellFramework::ICommandHandler<ChooseFaceOffPuckHolderCommand>,
                                     public MirellFramework::ICommandHandler<TimedActionTimeOutCommand> {
 public:
  ChooseFaceoffPuckHolderState(PlayerType playerType, bool freepass) : State(false), _playerType(playerType), freePass(freepass) {}
  ~ChooseFaceoffPuckHolderState() override;

  PlayerType _playerType;
  engine::Ref<GameTimer> gameTimer;
  // 0: no goal chosen, 1: PROXY_GOAL, 2: OWNER_GOAL.
  int isGoalerChosen = 0;
  std::shared_ptr<ShowGameMessageState> _messageState;
  std::shared_ptr<StateSynchronizer> _stateSync;
  bool freePass;

  void Execute(ChooseFaceOffPuckHolderCommand& command) override;
  void Execute(TimedActionTimeOutCommand& command) override;
  void Update() override {}
  std::string Name() const override { return "ChooseFaceoffPuckHolderState"; }

 protected:
  void OnStateStarted() override;
  void OnStateCompleted() override;
  void OnStateCancelled() override;

 private:
  void Begin();
  void Unregister();
  bool registered_ = false;
};
