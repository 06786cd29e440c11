#pragma once
// The lobby's leaderboard page. Its content comes with its own screen.

#include "framework/ui/panel.h"

class LeaderboardPanel : public MirellFramework::UI::Panel {
 public:
  const char* TypeName() const override { return "LeaderboardPanel"; }
};
