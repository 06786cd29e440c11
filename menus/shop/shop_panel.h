#pragma once
// The lobby's shop page.

#include "framework/ui/panel.h"

class ShopPanel : public MirellFramework::UI::Panel {
 public:
  const char* TypeName() const override { return "ShopPanel"; }
};
