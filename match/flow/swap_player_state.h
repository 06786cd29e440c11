#pragma once
// The swap phase after a goal: the side that conceded may exchange two of its figures on the
// board, bring one from its collection in place of one on the board, or pass (both positions
// NONE). One swap per phase: a second one while the result message shows is refused.

#include <memory>
#include <string>

#include "match/flow/match_commands.h"
#include "match/flow/state.h"
#include "match/flow/state_support.h"

class SwapPlayerState : public TurnState,
                        public MirellFramework::ICommandHandler<SwapFigureOnBoardCommand>,
                        public MirellFramework::ICommandHandler<SwapFigureInInventoryCommand>,
                        public MirellFramework::ICommandHandler<TimedActionTimeOutCommand> {
 public:
  PlayerType _playerType = PlayerType::NONE;
  engine::Ref<GameTimer> gameTimer;
  BoardPosition presetTutorialPosition = BoardPosition::NONE;

  void Execute(SwapFigureOnBoardCommand& command) override;
  void Execute(SwapFigureInInventoryCommand& command) override;
  void Execute(TimedActionTimeOutCommand& command) override;
  // "SyncState:{barrier} ".
  std::string GetCurrentStateMessage() const;
  std::string Name() const override { return "SwapPlayerState"; }

 protected:
  void OnStateStarted() override;
  void OnStateCompleted() override;

 private:
  flow::PeerTurnGrace _grace;
  void BeginState();
  void SwapTutorial();
  void ShowResult(const std::string& text);
  bool Accepting(PlayerType side);
  bool swapDone_ = false;
};
