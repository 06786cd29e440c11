#pragma once
// The scene manager of the match scene "Game": its loading (the match's parameters, the arena,
// the opponent search or the computer opponent, the controller's start), the facts about the
// running match that the match flow reads (game type, tutorial, computer player, opponent gone,
// ranked start, rematch flag, points budgets), and the match controller it steps each frame,
// restarts for a rematch and leaves for the menu. The headless match sets the facts itself,
// registers both users and calls StartController.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "match/flow/game_state.h"
#include "match/flow/match_commands.h"
#include "match/flow/match_events.h"
#include "match/flow/match_facts.h"
#include "match/model/types.h"

class GameStateController;
class User;
namespace engine {
class Animation;
class Image;
}  // namespace engine

class GameSceneManager : public MirellFramework::SceneManager,
                         public MatchFactsRecord,
                         public MirellFramework::ICommandHandler<LeaveGameCommand>,
                         public MirellFramework::IEventHandler<OnPlayerLeft>,
                         public MirellFramework::IEventHandler<OnPlayingGameWithAI>,
                         public MirellFramework::IEventHandler<ErrorEvents> {
 public:
  std::shared_ptr<GameStateController> controller;
  bool _opponentFound = false;
  // Leave the loading for the menu.
  bool _cancel = false;
  // The online opponent's profile as received.
  std::shared_ptr<User> opponent;
  std::string gameRoomName;
  std::string gameMessageLoading;
  // Plays "ArenaZoomIn" and "ArenaZoomOut".
  engine::Ref<engine::Animation> _arenaAnimationComponent;
  // The arena picture, with the child images "top" and "bottom".
  engine::Ref<engine::Image> _arenaImage;
  // Shown with arena 4 only.
  engine::Ref<engine::GameObject> _iceRink;

  // The stuck-match watch: the last step seen and since when (UTC), the limit in seconds, the
  // counters of the events written, the placement turns last counted.
  GameState gamePreviousState = GameState::None;
  GameState gameCurrentState = GameState::None;
  std::chrono::system_clock::time_point time;
  int delaiToAI = 0;
  unsigned firstTime = 0, firstTimeStarting = 0, firstTimePlace = 0;
  int OnBoardCount = -1;

  // Attaches a computer player to this object with the difficulty, unless one is attached.
  void ReplacePlayerByAI(AIDifficulty difficulty);

  // Sets the loading message to the text of the key.
  void SetMessage(const std::string& translationKey);
  // The online opponent's profile arrived.
  void OnOpponentFound(const std::shared_ptr<User>& user);
  // The online game is being left: the loading goes back to the menu.
  void OnLeavingGame() { _cancel = true; }
  // The arena's number: drawn from the weighted list of "ArenaConfig" (1 to 7 when it is empty),
  // with the peer's random number as `seed` online.
  int CalculateArenaImage(std::optional<int> seed = std::nullopt);
  static bool IsIceRinkEnable(int arenaNumber) { return arenaNumber == 4; }
  // Shows the arena's pictures; the main one loaded directly (online) or through the cache.
  void ShowArena(int arenaNumber, bool mainThroughCache);
  // The computer opponent's profile and team, for a league of the local player.
  std::shared_ptr<User> BuildComputerOpponent(int league);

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
  void Handle(OnPlayerLeft& e) override;
  void Handle(OnPlayingGameWithAI& e) override;
  void Handle(ErrorEvents& e) override;
  // A backend failure (the backend layer hands its OnPlayFabError on): its HTTP status and the
  // name of its error code.
  void HandleBackendError(int httpStatus, const std::string& errorName);

  // The stuck-match watch: counters reset, the limit set once per scene.
  void InitShowGameState();
  // One look at the controller's step (every 5 s); the report.
  std::string ShowGameState();

  // The current scene manager when it is the match scene's, else the match scene manager made
  // last on this device; none when there is none.
  static GameSceneManager* CurrentOrNull();

  engine::Task Load() override;
  void OnLoadSceneCompleted() override;
  const char* TypeName() const override { return "GameSceneManager"; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // A new controller with the completion and cancellation callbacks, started.
  void StartNewController();
  engine::Task OpenEndPresentation(int value);
  void StopWaitingForOpponent();
  int _opponentFoundId = 0;
  int _leavingGameId = 0;
  MirellFramework::Subscriptions subscriptions_;
};
