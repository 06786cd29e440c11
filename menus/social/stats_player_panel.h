#pragma once
// The player profile screen, opened by the top bar. Its content comes with its own screen.

#include "framework/ui/panel.h"
#include "match/model/user.h"

class StatsPlayerPanel : public MirellFramework::UI::Panel {
 public:
  UserPtr user;
  void Setup(const UserPtr& shown) { user = shown; }
  void ShowTutorialPanel(bool fromTutorial) { (void)fromTutorial; }
  void EditUsernameButtonClickHandler() {}
  const char* TypeName() const override { return "StatsPlayerPanel"; }
};
