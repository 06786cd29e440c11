#pragma once
// The swap phase after a goal: the side that conceded may exchange two of its figures on the
// board, bring one from its collection in place of one on the board, or pass (both positions
// NONE). One swap per phase: a second one while the result message shows is refused.

#include <memory>
#include <string>

#include "match/flow/match_commands.h"
#include "match/flow/state.h"
#include "match/flow/state_support.h"

class SwapPlayerState : public State,
                        public MirellFramework::ICommandHandler<SwapFigureOnBoardCommand>,
                        public MirellFramework::ICommandHandler<SwapFigureInInventoryCommand>,
                        public MirellFramework::ICommandHandler<TimedActionTimeOutCommand> {
 public:
  SwapPlayerState() : State(false) {}

  PlayerType _playerType = PlayerType::NONE;
  engine::Ref<GameTimer> gameTimer;
  BoardPosition presetTutorialPosition = BoardPosition::NONE;
  std::shared_ptr<StateSynchronizer> _stateSync;
  std::shared_ptr<ShowGameMessageState> _messageState;

  void Execute(SwapFigureOnBoardCommand& command) override;
  void Execute(SwapFigureInInventoryCommand& command) override;
  void Execute(TimedActionTimeOutCommand& command) override;
  // "SyncState:{barrier} ".
  std::string GetCurrentStateMessage() const;
  void Update() override {}
  std::string Name() const override { return "SwapPlayerState"; }

 protected:
  void OnStateStarted() override;
  void OnStateCompleted() override;
  void OnStateCancelled() override;

 private:
  void BeginState();
  void SwapTutorial();
  void ShowResult(const std::string& text);
  bool Accepting(PlayerType side);
  flow::Registrations<SwapFigureOnBoardCommand, SwapFigureInInventoryCommand, TimedActionTimeOutCommand> registrations_;
  bool swapDone_ = false;
};
