#pragma once
// The lobby's locker page. Its grids come with their own screen.

#include "framework/ui/panel.h"
#include "framework/ui/ui_manager.h"

class LockerPanel : public MirellFramework::UI::Panel {
 public:
  // Full rebuilds asked so far.
  int rebuilds = 0;

  // Rebuilds the grids (after a favourite change, a pack opening or a change of the collection).
  void UpdateNeeded() { ++rebuilds; }

  // The locker of the current menu, or none.
  static LockerPanel* CurrentOrNull() {
    MirellFramework::UI::UIManager* ui = MirellFramework::UI::UIManager::Current();
    return ui ? ui->GetPanel<LockerPanel>() : nullptr;
  }
  const char* TypeName() const override { return "LockerPanel"; }
};
