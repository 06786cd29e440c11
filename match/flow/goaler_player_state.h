#pragma once
// The goalie's choice at the end of a possession: when the puck ends with a goalie, the goalie's
// side chooses between keeping the puck for a move from the goal (pass) and a new faceoff. With
// the puck anywhere else the state ends at once with none. Only the side whose goalie holds the
// puck may choose.

#include <memory>
#include <string>

#include "framework/core/event_dispatcher.h"
#include "match/flow/match_events.h"
#include "match/flow/state.h"
#include "match/flow/state_support.h"

class GoalerPlayerState : public TurnState,
                          public MirellFramework::ICommandHandler<TimedActionTimeOutCommand>,
                          public MirellFramework::ICommandHandler<GoalerChoiceCommand>,
                          public MirellFramework::IEventHandler<OnPlayerLeft> {
 public:
  PlayerType _playerType = PlayerType::NONE;
  engine::Ref<GameTimer> gameTimer;
  GoalerChoice GoalerChoiceToTake = GoalerChoice::none;

  void Execute(TimedActionTimeOutCommand& command) override;
  void Execute(GoalerChoiceCommand& command) override;
  void Handle(OnPlayerLeft& e) override;
  // "SyncState:{barrier} ".
  std::string GetCurrentStateMessage() const;
  std::string Name() const override { return "GoalerPlayerState"; }

 protected:
  void OnStateStarted() override;

 private:
  flow::PeerTurnGrace _grace;
  void BeginState();
};
