// The two figure browsers: the most-wanted panel from its stored setting (missing, empty,
// unreadable, filled) and the hot-and-cold panel from the remote table, each closing at once with
// nothing to show.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/application_controller.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/ui/ui_manager.h"
#include "match/model/game_configuration.h"
#include "menus/collection/hot_and_cold_panel.h"
#include "menus/collection/locker_entry_ui_list_element.h"
#include "menus/collection/most_wanted_panel.h"
#include "menus/figure_stats_card_panel.h"
#include "platform/engine/headless.h"
#include "platform/ui/ui.h"
#include "locker_fixture.h"

namespace {

using MirellFramework::ApplicationController;
using Ids = std::vector<uint32_t>;

// Opens the two figure browsers over a prepared catalogue and compares the ids in their lists with
// what was stored. The most-wanted panel reads its setting again on each Open, while the
// hot-and-cold panel fills its lists once from GameConfiguration's shared table and then keeps
// them. With nothing usable to show, a panel has already closed itself when Open returns, so the
// tests check isOpen right after the call. A touched card leads on to the figure card, which has
// to exist before that.
engine::DeviceOptions Options() {
  engine::DeviceOptions o;
  o.resourcesRoot = HOCKEY_DATA_DIR;
  return o;
}

class FigureBrowsers : public ::testing::Test {
 protected:
  engine::HeadlessDevice h{Options()};
  // Declared after h because it takes h's device, and members are initialised in the order they
  // are declared.
  engine::DeviceScope scope{h.device()};
  MostWantedPanel* mostWanted = nullptr;
  HotAndColdPanel* hotAndCold = nullptr;
  FigureStatsCardPanel* card = nullptr;

  void SetUp() override {
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<ApplicationController>();
    app->AddComponent<MirellFramework::LanguageManager>();
    app->AddComponent<MirellFramework::SoundManager>();
    lockerfixture::InstallCatalogue();
    lockerfixture::MakeOwner();
    engine::Canvas* canvas = engine::ui::CreateCanvas("MenuCanvas");
    mostWanted = CreateMostWantedPanel(canvas->gameObject());
    hotAndCold = CreateHotAndColdPanel(canvas->gameObject());
    card = FigureStatsCardPanel::Create(canvas->gameObject());
    // The scan comes after the three panels are created, so that it can find them.
    engine::GameObject::Create("UI")->AddComponent<MirellFramework::UI::UIManager>()->ScanForPanels();
    h.StepFrame();
  }
  static HotAndColdFigure Entry(uint32_t id, bool hot) {
    HotAndColdFigure e;
    e.id = static_cast<int>(id);
    e.hot = hot;
    return e;
  }
};

TEST_F(FigureBrowsers, TheMostWantedPanelShowsItsStoredListsOrClosesAtOnce) {
  struct Case {
    const char* name;
    const char* stored;  // none: the key is missing
    bool open;
    Ids rare, uncommon, common;
  };
  // One bad entry rejects the whole setting: [5,-1] closes the panel although 5 is valid. An id
  // that is merely unknown is skipped, so [6,999,2] shows 6 and 2 in the stored order, and a
  // missing list counts as empty.
  const Case cases[] = {
      {"missing", nullptr, false, {}, {}, {}},
      {"empty", "", false, {}, {}, {}},
      {"not JSON", "{rare:[5]", false, {}, {}, {}},
      {"not an object", "[5]", false, {}, {}, {}},
      {"a list that is no list", R"({"rare":5})", false, {}, {}, {}},
      {"an id that is no id", R"({"rare":[5,-1]})", false, {}, {}, {}},
      {"one rare figure", R"({"rare":[5],"uncommon":[],"common":[]})", true, {5}, {}, {}},
      {"members missing, an id not in the catalogue", R"({"rare":[6,999,2],"common":[8]})", true, {6, 2}, {}, {8}},
      {"all three", R"({"rare":[3],"uncommon":[7,1],"common":[4]})", true, {3}, {7, 1}, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The setting outlives each row, so it is written or removed every time. A null pointer means
    // no key at all, which is a different case from a stored empty string.
    if (c.stored) h->settings().SetString(MostWantedPanel::kSettingKey, c.stored);
    else h->settings().DeleteKey(MostWantedPanel::kSettingKey);
    mostWanted->Open();
    EXPECT_EQ(mostWanted->isOpen(), c.open);
    EXPECT_EQ(MostWantedPanel::IsShown(), c.open);
    if (c.open) {
      EXPECT_EQ(mostWanted->_rare->Ids(), c.rare);
      EXPECT_EQ(mostWanted->_uncommon->Ids(), c.uncommon);
      EXPECT_EQ(mostWanted->_common->Ids(), c.common);
    }
    mostWanted->Close();
  }
}

TEST_F(FigureBrowsers, ATouchedCardOpensTheFigureCardWithoutTradeButtons) {
  h->settings().SetString(MostWantedPanel::kSettingKey, R"({"uncommon":[7]})");
  mostWanted->Open();
  // The setting holds figure 7 alone, so the first element of this list must be its card.
  auto* row = dynamic_cast<LockerEntryUIListElement*>(mostWanted->_uncommon->ElementAt(0));
  ASSERT_NE(row, nullptr);
  // The click event is raised directly, with the row as its argument, so no pointer position is
  // needed.
  row->OnElementClicked.Invoke(row);
  EXPECT_TRUE(card->isOpen());
  EXPECT_EQ(card->_figure->id, 7u);
  EXPECT_FALSE(card->_buttonsPanel->activeSelf());
  mostWanted->_close->Press();
  EXPECT_FALSE(mostWanted->isOpen());
}

TEST_F(FigureBrowsers, TheHotAndColdPanelIsFilledOnceFromTheTable) {
  // A reference to the shared table, so later edits are what the panel reads. It is cleared first
  // because it may already hold entries.
  auto& table = GameConfiguration::instance().HotAndColdDictionary;
  table.clear();
  hotAndCold->Open();
  EXPECT_FALSE(hotAndCold->isOpen()) << "an empty table";
  // An empty table must not count as the one fill, or the next Open would have no lists to show.
  EXPECT_FALSE(hotAndCold->loaded);

  // Entries go in as 8, 2, 5, yet the hot list is expected as 5, 8: the order is that of the
  // table's keys, not of insertion.
  table[8] = Entry(8, true);
  table[2] = Entry(2, false);  // deltas summing to 0 are cold
  table[5] = Entry(5, true);
  hotAndCold->Open();
  EXPECT_TRUE(hotAndCold->isOpen());
  EXPECT_EQ(hotAndCold->_hot->Ids(), (Ids{5, 8})) << "table order";
  EXPECT_EQ(hotAndCold->_cold->Ids(), (Ids{2}));
  hotAndCold->_close->Press();
  EXPECT_FALSE(hotAndCold->isOpen());

  table.clear();
  // The table now holds a different hot figure, so a second fill would show 3 in place of 5 and 8.
  table[3] = Entry(3, true);
  hotAndCold->Open();
  EXPECT_TRUE(hotAndCold->isOpen());
  EXPECT_EQ(hotAndCold->_hot->Ids(), (Ids{5, 8})) << "the first lists are kept";
}

}  // namespace
