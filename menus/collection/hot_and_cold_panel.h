#pragma once
// The figures whose statistics the remote configuration raises (hot) or lowers (cold), filled at
// the first opening that finds the table and kept while the panel lives (most_wanted_panel.h).

#include "framework/ui/panel.h"
#include "platform/ui/ui.h"

class LockerEntryUIList;

class HotAndColdPanel : public MirellFramework::UI::Panel {
 public:
  engine::Ref<LockerEntryUIList> _hot, _cold;
  engine::Ref<engine::Button> _close;
  bool loaded = false;

  // Shows the panel; fills it once; an empty table closes it again at once.
  void Open() override;
  void Load();
  void BuildLayout();
  const char* TypeName() const override { return "HotAndColdPanel"; }

 protected:
  void Awake() override;
  void OnDestroy() override;
};

HotAndColdPanel* CreateHotAndColdPanel(engine::GameObject* parent);
