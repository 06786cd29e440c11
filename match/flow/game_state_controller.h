#pragma once
// One match: the root state list that runs the meeting of both devices and the seed shares, the
// placement, the loop of faceoff, possession, goalie decision and swap until the maximum score or
// the clock, and the result with the way back to the menu or a rematch.

#include <memory>
#include <string>

#include "framework/core/event_dispatcher.h"
#include "match/flow/faceoff_state.h"
#include "match/flow/game_state.h"
#include "match/flow/goaler_player_state.h"
#include "match/flow/match_commands.h"
#include "match/flow/match_events.h"
#include "match/flow/move_puck_state.h"
#include "match/flow/place_figures_state.h"
#include "match/flow/state.h"
#include "match/flow/state_support.h"
#include "match/flow/state_synchronizer.h"
#include "match/flow/swap_player_state.h"

// Both devices meet, exchange their seed shares, and fix player 1 and the dice's base seed.
class StartState : public TurnState,
                   public MirellFramework::ICommandHandler<StartGameCommand>,
                   public MirellFramework::IEventHandler<OnPlayingGameWithAI> {
 public:
  int ownerRandomValue = -1;
  int proxyRandomValue = -1;
  bool isCancelled = false;
  int totalSeedValues = 0;
  PlayerType player1 = PlayerType::NONE;

  void Execute(StartGameCommand& c) override;
  void Handle(OnPlayingGameWithAI& e) override;
  // The opponent gone while the start barrier waits: the computer's share stands in for its.
  void Update() override;
  // "StartStateDebug:{0} {1} {2} {3} {4}".
  std::string GetDebugMessage() const;
  std::string Name() const override { return "StartState"; }

  // Player 1 from the two shares as this device sees them. Equal shares: on one device PROXY; in an
  // online match the side whose user name (then display name) sorts first, which both devices,
  // seeing the pair reversed, name alike.
  static PlayerType Player1Of(int ownerShare, int proxyShare, bool singleDevice);

 protected:
  void OnStateStarted() override;

 private:
  void BeginState();
  void FixSeed();
  bool begun_ = false;
};

// The repeated cycle of the match until a side reaches the maximum score or the clock runs out.
class GameLoopState : public State, public MirellFramework::ICommandHandler<GameTimeOutCommand> {
 public:
  GameLoopState() : State(false) {}

  std::shared_ptr<StateList> loopStates;
  std::shared_ptr<FaceoffState> _faceoffState;
  std::shared_ptr<MovePuckState> _movePuckState;
  std::shared_ptr<SwapPlayerState> _swapPlayerState;
  std::shared_ptr<GoalerPlayerState> _goalerPlayerState;
  std::shared_ptr<ShowGameMessageState> _timeOutMessage;
  bool endGame = false;
  bool _gameTimeIsOut = false;
  bool _gamestateshort = false;
  // Cycles built so far (the first one included).
  int cycles = 0;
  // Online with the opponent present: this device's clock ran out; the clock's end was announced
  // (player 1's device); the clock's end was taken.
  bool _clockRanOut = false;
  bool _clockEndAnnounced = false;
  bool _clockEndTaken = false;

  GameState GetCurrentState() const;
  std::string GetCurrentStateMessage() const;
  void Execute(GameTimeOutCommand& c) override;
  void Update() override;
  std::string Name() const override { return "GameLoopState"; }

 protected:
  void OnStateStarted() override;
  void OnStateCompleted() override {}
  void OnStateCancelled() override;

 private:
  void SetNewLoop();
  void OnMovePuckStateComplete();
  void OnMovePuckStateCancelled();
  void OnGoalerStateCompleted();
  void OnGoalerStateCancelled();
  void DoGameTimeOut();
  // The clock's end: during a duel the possession ends after its current result, else at once.
  void TakeGameTimeOut();
};

// The result panel, then back to the menu or a rematch.
class EndGameState : public State,
                     public MirellFramework::ICommandHandler<GoBackToMenuCommand>,
                     public MirellFramework::ICommandHandler<RestartGameCommand>,
                     public MirellFramework::IEventHandler<OnPlayerLeft> {
 public:
  EndGameState() : State(false) {}

  bool _ownerWantsToPlayAgain = false;
  int _opponentRematchState = -1;

  void Execute(GoBackToMenuCommand& c) override;
  void Execute(RestartGameCommand& c) override;
  void Handle(OnPlayerLeft& e) override;
  // "isStarted :{0} isFinished:{1} ".
  std::string GetDebugMessage() const;
  void Update() override {}
  std::string Name() const override { return "EndGameState"; }

 protected:
  void OnStateStarted() override;
  void OnStateCompleted() override;
  void OnStateCancelled() override {}

 private:
  void ShowWindow(const std::string& title, const std::string& message);
};

class GameStateController : public StateList {
 public:
  GameStateController();

  std::shared_ptr<StartState> startState;
  std::shared_ptr<PlaceAllFiguresState> placeFigureState;
  std::shared_ptr<GameLoopState> gameLoopState;
  std::shared_ptr<EndGameState> endGameState;

  GameState GetCurrentState() const;
  std::string GetCurrentStateMessage() const;
  // Placement turns still queued in the placement list.
  int GetPlacedFiguresStep() const;
  std::string Name() const override { return "GameStateController"; }
};
