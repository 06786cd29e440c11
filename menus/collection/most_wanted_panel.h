#pragma once
// The most wanted figures by quality, opened from the locker. Its grids come with their own screen.

#include "framework/ui/panel.h"
#include "framework/ui/ui_manager.h"

class MostWantedPanel : public MirellFramework::UI::Panel {
 public:
  // Whether the current menu shows the panel.
  static bool IsShown() {
    MirellFramework::UI::UIManager* ui = MirellFramework::UI::UIManager::Current();
    MostWantedPanel* panel = ui ? ui->GetPanel<MostWantedPanel>() : nullptr;
    return panel && panel->isOpen();
  }
  const char* TypeName() const override { return "MostWantedPanel"; }
};
