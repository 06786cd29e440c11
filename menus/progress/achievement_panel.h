#pragma once
// The lobby's achievements page. Its content comes with its own screen.

#include "framework/ui/panel.h"

class AchievementPanel : public MirellFramework::UI::Panel {
 public:
  // Fills the page's rows; the page comes with its own screen.
  void Init(bool firstTime) { initialised = true; (void)firstTime; }
  bool initialised = false;
  const char* TypeName() const override { return "AchievementPanel"; }
};
