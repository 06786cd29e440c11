#pragma once
// The lobby's leaderboard page. Its content comes with its own screen.

#include "framework/ui/panel.h"

class LeaderboardPanel : public MirellFramework::UI::Panel {
 public:
  // Reads the board of that type again (0: the world's); the page comes with its own screen.
  void GetNewData(int type) { lastAsked = type; }
  int lastAsked = -1;
  const char* TypeName() const override { return "LeaderboardPanel"; }
};
