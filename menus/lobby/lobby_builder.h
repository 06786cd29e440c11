#pragma once
// Builds the lobby's strip of pages under a canvas: one page per screen width, in the order
// achievements, leaderboard, play, locker, shop.

#include "menus/lobby/main_lobby_panel.h"

namespace engine {
class Canvas;
}

MainLobbyPanel* BuildLobby(engine::Canvas* canvas);
