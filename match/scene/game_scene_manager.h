#pragma once
// The scene manager of the match scene "Game": the facts about the running match that the match
// flow reads (game type, tutorial, computer player, opponent gone, ranked start, rematch flag,
// points budgets), and the match controller it starts, steps each frame, restarts for a rematch
// and leaves for the menu. The loading of the scene with its opponent search comes with the rest
// of the match scene; until then the code that sets up a match (tests, the headless match) sets
// the facts, registers both users and calls StartController.

#include <array>
#include <memory>
#include <string>

#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "match/flow/match_commands.h"
#include "match/flow/match_events.h"
#include "match/model/types.h"

class GameStateController;

class GameSceneManager : public MirellFramework::SceneManager,
                         public MirellFramework::ICommandHandler<LeaveGameCommand>,
                         public MirellFramework::IEventHandler<OnPlayingGameWithAI> {
 public:
  std::shared_ptr<GameStateController> controller;
  bool _opponentFound = false;
  GameType gameType = GameType::training;
  // This training match is the required tutorial.
  bool isTutorial = false;
  // The online opponent left or was replaced by the computer player.
  bool opponentLeft = false;
  // Ranked: set while the placement and the loop run.
  bool isStarted = false;
  bool restartAfterEndGame = false;
  // Points budget of each side, by PlayerType: kPointsBudget at the start of every match, a
  // rematch included; raised by salary discounts during placement.
  static constexpr int kPointsBudget = 25;
  std::array<int, 2> pointTotals{kPointsBudget, kPointsBudget};

  // Whether a computer player is attached, and its difficulty (medium when none is attached).
  bool UseAI() const { return _useAI; }
  AIDifficulty getAIDifficulty() const { return _useAI ? _aiDifficulty : AIDifficulty::medium; }
  void AttachAIPlayer(AIDifficulty difficulty) {
    _useAI = true;
    _aiDifficulty = difficulty;
  }
  // Attaches a computer player to this object with the difficulty, unless one is attached.
  void ReplacePlayerByAI(AIDifficulty difficulty);

  // Opens the match record and starts a new controller (the end of the scene's loading, with
  // both users registered).
  void StartController();
  // The controller's completion and cancellation.
  void GameCompleted();
  void GameCancelled();
  // Rematch: a new board, OnGameResetEvent, a new controller.
  void ResetGame();
  void GoBackToMenu();
  // Plays the score screen, the arena's zoom out, then opens the result panel after `value` s.
  void OpenEndPresentationPanel(int value);
  // The name of the controller's current step, or "Not Started Controller".
  std::string GetCurrentState() const;

  void Execute(LeaveGameCommand& command) override;
  void Handle(OnPlayingGameWithAI& e) override;

  // The current scene manager when it is the match scene's, else the match scene manager made
  // last on this device; none when there is none.
  static GameSceneManager* Current();

  engine::Task Load() override;
  const char* TypeName() const override { return "GameSceneManager"; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // A new controller with the completion and cancellation callbacks, started.
  void StartNewController();
  engine::Task OpenEndPresentation(int value);
  bool _useAI = false;
  AIDifficulty _aiDifficulty = AIDifficulty::medium;
};

// The facts as the match flow reads them when no match scene manager exists: a training match
// without computer player, opponent present.
namespace MatchFacts {
GameType gameType();
bool isTutorial();
bool opponentLeft();
bool UseAI();
AIDifficulty getAIDifficulty();
// Local test mode, training, or the opponent gone: nothing waits for a peer device.
bool IsLocalMatch();
}  // namespace MatchFacts
