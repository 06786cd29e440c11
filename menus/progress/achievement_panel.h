#pragma once
// The lobby's achievements page. Its content comes with its own screen.

#include "framework/ui/panel.h"

class AchievementPanel : public MirellFramework::UI::Panel {
 public:
  const char* TypeName() const override { return "AchievementPanel"; }
};
