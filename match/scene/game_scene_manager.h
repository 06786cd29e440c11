#pragma once
// The scene manager of the match scene "Game": the facts about the running match that the match
// flow reads (game type, tutorial, computer player, opponent gone, ranked start, rematch flag,
// points budgets). The loading of the match, the opponent, the controller's start and step, the
// end and the exit come with the rest of the match scene; until then the facts are set by the
// code that sets up a match (tests, the headless match).

#include <array>

#include "framework/core/application_controller.h"
#include "match/model/types.h"

class GameSceneManager : public MirellFramework::SceneManager {
 public:
  GameType gameType = GameType::training;
  // This training match is the required tutorial.
  bool isTutorial = false;
  // The online opponent left or was replaced by the computer player.
  bool opponentLeft = false;
  // Ranked: set while the placement and the loop run.
  bool isStarted = false;
  bool restartAfterEndGame = false;
  // Points budget of each side, by PlayerType.
  std::array<int, 2> pointTotals{25, 25};

  // Whether a computer player is attached, and its difficulty (medium when none is attached).
  bool UseAI() const { return _useAI; }
  AIDifficulty getAIDifficulty() const { return _useAI ? _aiDifficulty : AIDifficulty::medium; }
  void AttachAIPlayer(AIDifficulty difficulty) {
    _useAI = true;
    _aiDifficulty = difficulty;
  }

  // The current scene manager when it is the match scene's, else the match scene manager made
  // last on this device; none when there is none.
  static GameSceneManager* Current();

  engine::Task Load() override;
  const char* TypeName() const override { return "GameSceneManager"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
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
