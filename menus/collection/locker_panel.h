#pragma once
// The lobby's locker page. Its content comes with its own screen.

#include "framework/ui/panel.h"

class LockerPanel : public MirellFramework::UI::Panel {
 public:
  const char* TypeName() const override { return "LockerPanel"; }
};
