// The locker page at both screen shapes: a collection scrolled to each of its grids, the empty
// collection with the texts of its empty grids, and the two figure browsers.

#include "menu_screens_fixture.h"

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/ui/go_to_panel.h"
#include "framework/ui/ui_manager.h"
#include "match/model/game_configuration.h"
#include "menus/collection/hot_and_cold_panel.h"
#include "menus/collection/locker_entry_ui_list_element.h"
#include "menus/collection/locker_panel.h"
#include "menus/collection/most_wanted_panel.h"
#include "menus/figure_stats_card_panel.h"
#include "menus/lobby/lobby_builder.h"

namespace {

using MirellFramework::ApplicationController;

// Saves pictures of the locker page and its two figure browsers, at each screen shape. A test
// calls Build first, which makes the owner and puts it both in the registry and in PlayFabManager,
// then changes the owner or the settings, and then calls Show. Show builds the lobby, publishes
// OnSceneLoaded, finds the locker and glides to page 3. ScrollTo reads the locker that Show found,
// so it can only come after it.
class LockerScreens : public MenuScreens {
 protected:
  LockerPanel* locker = nullptr;
  UserPtr owner;

  void Build(const std::vector<uint32_t>& owned) {
    GameConfiguration::GetFigures();
    owner = std::make_shared<User>(std::string("owner"));
    owner->isOwner = true;
    // An id that the catalogue lacks is skipped silently, so the collection may be smaller than
    // the list. A repeated id adds another copy, as 2 does in the first test.
    for (uint32_t id : owned)
      if (FigurePtr f = GameConfiguration::figuresInfos().Find(id)) owner->ownedFigures.push_back(f);
    ApplicationController::Registry().Register(owner, "OWNER");
    PlayFabManager::Instance()._user = owner;
  }
  void Show() {
    engine::Canvas* canvas = engine::ui::CreateCanvas("MenuCanvas");
    MainLobbyPanel* lobby = BuildLobby(canvas);
    FigureStatsCardPanel::Create(canvas->gameObject());
    engine::GameObject::Create("UI")->AddComponent<MirellFramework::UI::UIManager>()->ScanForPanels();
    h.StepFrames(2);
    ApplicationController::Events().Publish(std::make_shared<MirellFramework::OnSceneLoaded>());
    locker = LockerPanel::CurrentOrNull();
    MirellFramework::UI::GoToPanel command(lobby->mainPanels[3].Get());
    ApplicationController::Commands().Execute(command);
    h.Advance(1.5);
  }
  // Scrolls the page so that the section's header stands below the top bar.
  void ScrollTo(const char* section) {
    engine::GameObject* content = locker->gameObject()->Find("Scroll/Content");
    engine::GameObject* header = content->Find(std::string(section) + "Header");
    ASSERT_NE(header, nullptr) << section;
    // The header's y is negative below the top of the content, so negating it gives the distance
    // to scroll. The 230 units taken off leave room for the top bar: a header at -1500 needs an
    // offset of 1270.
    content->rectTransform().anchoredPosition = {0, -engine::rects::LocalPosition(header).y - 230};
    h.StepFrames(2);
  }
};

TEST_P(LockerScreens, ACollectionOnEachOfItsGrids) {
  Build({1, 2, 2, 3, 7, 12, 20, 21, 40, 41, 44, 60, 61, 80, 100, 101, 102});
  owner->AddFigureToFavorites(40);
  owner->AddFigureToFavorites(60);
  owner->TradingOffers = {5, 9};
  owner->TradingWishes = {30, 31, 32};
  // Both settings are written before Show, so that the page finds them when it is built. This one
  // marks figures 12 and 100 as new.
  h->settings().SetString("NewFigures", "_12_100");
  h->settings().SetInt(LockerPanel::kSortingKey, static_cast<int>(LockerPanel::SortKind::Point));
  Show();
  ASSERT_NE(locker, nullptr);
  EXPECT_GT(locker->_forward->Count() + locker->_defense->Count() + locker->_goaly->Count(), 5);
  Save("locker_owned");
  EXPECT_GT(Drawn(), 0.2);
  for (const char* section : {"Goalies", "OnTrade", "NotOwned"}) {
    ScrollTo(section);
    Save(std::string("locker_") + section);
  }
}

TEST_P(LockerScreens, AnEmptyCollectionWithTheTextsOfItsEmptyGrids) {
  Build({});
  Show();
  ASSERT_NE(locker, nullptr);
  EXPECT_TRUE(locker->_trade_description->activeSelf());
  Save("locker_empty_owned");
  ScrollTo("OnTrade");
  Save("locker_empty");
}

TEST_P(LockerScreens, TheMostWantedAndHotAndColdPanels) {
  Build({1, 2, 3});
  // Stored before Show, like the hot and cold table below, so that both panels find their figures
  // when they are created.
  h->settings().SetString(MostWantedPanel::kSettingKey, R"({"rare":[5,9,14,18],"uncommon":[3,4,8],"common":[1,2,6,7,10]})");
  auto& table = GameConfiguration::instance().HotAndColdDictionary;
  HotAndColdFigure hot, cold;
  hot.hot = true;
  for (uint32_t id : {5u, 9u, 13u}) table[id] = hot;
  for (uint32_t id : {2u, 60u}) table[id] = cold;
  Show();
  auto* ui = MirellFramework::UI::UIManager::Current();
  MostWantedPanel* mostWanted = ui->GetPanel<MostWantedPanel>();
  HotAndColdPanel* hotAndCold = ui->GetPanel<HotAndColdPanel>();
  ASSERT_NE(mostWanted, nullptr);
  ASSERT_NE(hotAndCold, nullptr);
  // Goes through the locker's own button, which tests its link to the panel too; the other browser
  // is opened directly.
  locker->_mostWantedButton->Press();
  EXPECT_TRUE(mostWanted->isOpen());
  h.StepFrames(2);
  Save("locker_mostWanted");
  // Closed before the next panel opens, so that it does not appear in the second picture.
  mostWanted->Close();
  hotAndCold->Open();
  EXPECT_TRUE(hotAndCold->isOpen());
  h.StepFrames(2);
  Save("locker_hotAndCold");
}

INSTANTIATE_TEST_SUITE_P(Shapes, LockerScreens, ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2340}));

}  // namespace
