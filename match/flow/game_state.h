/*
 * Gives the steps of a match fixed numbers and turns them into names, for GameStateController and
 * GameLoopState, which pick the code from whichever of their states is still unfinished.
 */
#pragma once
// The codes by which the running step of a match is reported to the match scene's stuck-match
// watch and the diagnostics.

#include <string>

enum class GameState : int {
  StartState = 0,
  PlaceAllFiguresState = 1,
  GameLoopState = 2,
  EndGameState = 3,
  // Codes 21 to 25 start with the 2 of GameLoopState, which reports them while one of its inner
  // states or its closing message is unfinished.
  FaceoffState = 21,
  MovePuckState = 22,
  SwapPlayerState = 23,
  GoalerPlayerState = 24,
  ShowGameMessageState = 25,
  // These start with the 22 of MovePuckState; GameLoopState passes on the code that MovePuckState
  // returns for itself.
  MPSChooseMovePositionState = 221,
  MPSChooseIntervenantState = 222,
  MPSPlayerDicesRollStateHolder = 223,
  MPSPlayerDicesRollStateIntervenant = 224,
  MPSShowGameMessageState = 225,
  MPSChooseFaceoffPuckHolderState = 226,
  None = 999,
};

inline std::string ToString(GameState state) {
  switch (state) {
    case GameState::StartState: return "StartState";
    case GameState::PlaceAllFiguresState: return "PlaceAllFiguresState";
    case GameState::GameLoopState: return "GameLoopState";
    case GameState::EndGameState: return "EndGameState";
    case GameState::FaceoffState: return "FaceoffState";
    case GameState::MovePuckState: return "MovePuckState";
    case GameState::SwapPlayerState: return "SwapPlayerState";
    case GameState::GoalerPlayerState: return "GoalerPlayerState";
    case GameState::ShowGameMessageState: return "ShowGameMessageState";
    case GameState::MPSChooseMovePositionState: return "MPSChooseMovePositionState";
    case GameState::MPSChooseIntervenantState: return "MPSChooseIntervenantState";
    case GameState::MPSPlayerDicesRollStateHolder: return "MPSPlayerDicesRollStateHolder";
    case GameState::MPSPlayerDicesRollStateIntervenant: return "MPSPlayerDicesRollStateIntervenant";
    case GameState::MPSShowGameMessageState: return "MPSShowGameMessageState";
    case GameState::MPSChooseFaceoffPuckHolderState: return "MPSChooseFaceoffPuckHolderState";
    case GameState::None: return "None";
  }
  // Reached only by a value without an enumerator: 7 cast to GameState gives "7".
  return std::to_string(static_cast<int>(state));
}
