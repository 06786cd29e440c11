#pragma once
// The scene manager of the match scene "Game": it carries the facts of the running match that the
// match flow reads (MatchFactsRecord), and the match controller it starts, steps each frame,
// restarts for a rematch and leaves for the menu. The loading of the scene with its opponent
// search comes with the rest of the match scene; until then the code that sets up a match
// (tests, the headless match) sets the facts, registers both users and calls StartController.

#include <memory>
#include <string>

#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "match/flow/match_commands.h"
#include "match/flow/match_events.h"
#include "match/flow/match_facts.h"
#include "match/model/types.h"

class GameStateController;

class GameSceneManager : public MirellFramework::SceneManager,
                         public MatchFactsRecord,
                         public MirellFramework::ICommandHandler<LeaveGameCommand>,
                         public MirellFramework::IEventHandler<OnPlayingGameWithAI> {
 public:
  std::shared_ptr<GameStateController> controller;
  bool _opponentFound = false;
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

 private:
  MirellFramework::Subscriptions subscriptions_;
};
