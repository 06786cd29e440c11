#pragma once
// The free pass: after a faceoff won by a centre with the bonus chooseFaceoffPosition, the
// centre's side sends the puck without a duel to one of its own positions the puck can reach, or
// at a goal.

#include <memory>
#include <string>

#include "framework/core/command_dispatcher.h"
#include "match/flow/match_commands.h"
#include "match/flow/state.h"
#include "match/flow/state_support.h"
#include "match/flow/state_synchronizer.h"

class GameTimer;

class ChooseFaceoffPuckHolderState : public TurnState,
                                     public MirellFramework::ICommandHandler<ChooseFaceOffPuckHolderCommand>,
                                     public MirellFramework::ICommandHandler<TimedActionTimeOutCommand> {
 public:
  ChooseFaceoffPuckHolderState(PlayerType playerType, bool freepass) : _playerType(playerType), freePass(freepass) {}

  PlayerType _playerType;
  engine::Ref<GameTimer> gameTimer;
  // 0: no goal chosen, 1: PROXY_GOAL, 2: OWNER_GOAL.
  int isGoalerChosen = 0;
  bool freePass;

  void Execute(ChooseFaceOffPuckHolderCommand& command) override;
  void Execute(TimedActionTimeOutCommand& command) override;
  std::string Name() const override { return "ChooseFaceoffPuckHolderState"; }

 protected:
  void OnStateStarted() override;

 private:
  flow::PeerTurnGrace _grace;
  // The expiry by the rule of a local match (the opponent gone, or after the grace).
  void SettleExpiry();
  void Begin();
};
