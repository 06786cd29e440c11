#pragma once
// The objects of the match scene "Game", built in code on the 1080 x 1920 reference canvas: the
// scene manager, the dice controller, the match timer, the arena canvas (the arena picture with
// "top" and "bottom", the ice rink), the match canvas with its places for the board, the figure
// chooser, the dice, the head-up display and the messages, the goalie choice, the presentation,
// result and tutorial panels, and the canvas "CANVAS:ModalWindow".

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
  engine::GameObject* arenaCanvas = nullptr;
};

// The arena's zoom clips, played on the arena picture.
inline constexpr const char* kArenaZoomIn = "ArenaZoomIn";
inline constexpr const char* kArenaZoomOut = "ArenaZoomOut";

// Builds the scene's objects in the current world. Without the arena zoom (a headless match),
// the presentation starts the match on its own timing and the arena never moves.
MatchSceneObjects BuildMatchScene(bool arenaZoom = true);
