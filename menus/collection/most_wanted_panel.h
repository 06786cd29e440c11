#pragma once
// Two read-only browsers of catalogue figures in the locker's mini cards, each closing at once when
// it has nothing to show; a touched card opens the figure card (without its trade buttons).
// MostWantedPanel, opened from the locker, shows the most wanted figures by quality from the
// stored setting "MostWantedPlayers"; HotAndColdPanel (hot_and_cold_panel.h), opened from the
// play page, the figures whose statistics the remote configuration raises or lowers.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui/panel.h"
#include "framework/ui/ui_manager.h"
#include "match/model/figure.h"
#include "platform/ui/ui.h"

class LockerEntryUIList;
class LockerEntryUIListElement;

class MostWantedPanel : public MirellFramework::UI::Panel {
 public:
  static constexpr const char* kSettingKey = "MostWantedPlayers";

  struct MostWantedFigures {
    std::vector<uint32_t> rare, uncommon, common;
  };
  // {"rare":[..],"uncommon":[..],"common":[..]}, a missing member an empty list; none for a text
  // of another form.
  static std::optional<MostWantedFigures> Read(const std::string& text);

  engine::Ref<LockerEntryUIList> _rare, _uncommon, _common;
  engine::Ref<engine::Button> _close;
  MostWantedFigures mostWantedFigures;

  // Shows the panel and fills it from the stored setting; a missing, empty or unreadable setting
  // closes it again at once.
  void Open() override;
  void UpdateNeeded();
  void OnFigureClicked(LockerEntryUIListElement* element);
  void BuildLayout();

  // Whether the current menu shows the panel.
  static bool IsShown() {
    MirellFramework::UI::UIManager* ui = MirellFramework::UI::UIManager::Current();
    MostWantedPanel* panel = ui ? ui->GetPanel<MostWantedPanel>() : nullptr;
    return panel && panel->isOpen();
  }
  const char* TypeName() const override { return "MostWantedPanel"; }

 protected:
  void Awake() override;
  void OnDestroy() override;
};

// The full-screen frame of a figure browser under `panel`: backdrop, title, close button and a
// scrolling column; sections go into the column.
engine::GameObject* BuildFigureBrowser(MirellFramework::UI::Panel* panel, const char* titleKey,
                                       engine::Ref<engine::Button>* close);
// A titled grid of the browser's column.
LockerEntryUIList* AddBrowserSection(engine::GameObject* column, const std::string& name, const char* titleKey);
// Opens the figure card for the local player on the touched row's figure.
void OpenFigureCardFrom(LockerEntryUIListElement* element);

// The panels built closed under `parent` (the menu's canvas).
MostWantedPanel* CreateMostWantedPanel(engine::GameObject* parent);
