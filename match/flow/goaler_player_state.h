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

class GoalerPlayerState : public State,
                          public MirellFramework::ICommandHandler<TimedActionTimeOutCommand>,
                          public MirellFramework::ICommandHandler<GoalerChoiceCommand>,
                          public MirellFramework::IEventHandler<OnPlayerLeft> {
 public:
  GoalerPlayerState() : State(false) {}
  ~GoalerPlayerState() override;

  PlayerType _playerType = PlayerType::NONE;
  engine::Ref<GameTimer> gameTimer;
  std::shared_ptr<StateSynchronizer> _stateSync;
  std::shared_ptr<ShowGameMessageState> _messageState;
  GoalerChoice GoalerChoiceToTake = GoalerChoice::none;

  void Execute(TimedActionTimeOutCommand& command) override;
  void Execute(GoalerChoiceCommand& command) override;
  void Handle(OnPlayerLeft& e) override;
  // "SyncState:{barrier} ".
  std::string GetCurrentStateMessage() const;
  void Update() override {}
  std::string Name() const override { return "GoalerPlayerState"; }

 protected:
  void OnStateStarted() override;
  void OnStateCompleted() override;
  void OnStateCancelled() override;

 private:
  void BeginState();
  void Finish();
  flow::Registrations<TimedActionTimeOutCommand, GoalerChoiceCommand> registrations_;
  bool subscribed_ = false;
};
