#pragma once
// The objects of the match scene "Game", built in code: the scene manager, the dice controller,
// the match timer, and a canvas with the board, the dice, the messages, the tutorial overlay, the
// goalie's choice, the head-up display, the presentation and the result panels.

namespace engine {
class GameObject;
}

class GameSceneManager;
class DicesController;
class GameTimer;

struct MatchSceneObjects {
  GameSceneManager* scene = nullptr;
  DicesController* dice = nullptr;
  GameTimer* timer = nullptr;
  engine::GameObject* canvas = nullptr;
};

// Builds the scene's objects in the current world. The scene manager registers a new statistics
// manager under "StatsManager" when none is registered.
MatchSceneObjects BuildMatchScene();
