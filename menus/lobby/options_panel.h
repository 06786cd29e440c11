#pragma once
// The options screen, opened by the top bar's gear. Its content comes with its own screen.

#include "framework/ui/panel.h"

class OptionsPanel : public MirellFramework::UI::Panel {
 public:
  // Whether the screen opens on its social part.
  bool social = false;
  void SetSocial(bool value) { social = value; }
  const char* TypeName() const override { return "OptionsPanel"; }
};
