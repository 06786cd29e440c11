// The locker: its five orders (strict, stable), the six grids of a small collection with the
// favourites first, the marks of each card, the sort button, and the trades check.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "backend/shop_events.h"
#include "framework/core/application_controller.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/ui/ui_manager.h"
#include "menus/bottom_menu.h"
#include "menus/collection/locker_entry_ui_list_element.h"
#include "menus/collection/locker_panel.h"
#include "menus/figure_stats_card_panel.h"
#include "menus/lobby/main_lobby_panel.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"
#include "platform/ui/ui.h"
#include "locker_fixture.h"

namespace {

using MirellFramework::ApplicationController;
using Kind = LockerPanel::SortKind;
using Ids = std::vector<uint32_t>;

// Checks the locker in two parts: its sorting functions on plain lists of figures, and the built
// page with a small known collection. The fixture's SetUp prepares the services and the catalogue,
// and each test then calls Build, which makes the owner, the page and the figure card. Changes to
// the owner reach the grids through published events, whose handlers run before Publish returns,
// so the results are read without stepping a frame.
engine::DeviceOptions Options() {
  engine::DeviceOptions o;
  o.resourcesRoot = HOCKEY_DATA_DIR;
  return o;
}

FigurePtr Figure(uint32_t id, const std::string& name, const std::string& logo, int points, int season, int quality) {
  // The helper has the same name as the type and hides it in this namespace, hence the leading
  // colons.
  auto f = std::make_shared<::Figure>();
  f->id = id;
  f->name = name;
  f->logo = logo;
  f->points = points;
  f->season = season;
  f->quality = quality;
  f->figuretype = FigureType::FORWARD;
  return f;
}

Ids IdsOf(const std::vector<FigurePtr>& list) {
  Ids ids;
  for (const FigurePtr& f : list) ids.push_back(f->id);
  return ids;
}

TEST(LockerOrder, EachOrderIsStrictAndKeepsEqualKeysInBuildOrder) {
  // Equal keys in every order: 1 and 4 share a logo, 2 and 5 a name key, 1/3 points, 2/3
  // seasons, 4/5 qualities.
  const std::vector<FigurePtr> built = {
      Figure(1, "Ola Brenn", "hbg", 5, 2, 0), Figure(2, "Kai Tomas Lund", "Ark", 3, 4, 1),
      Figure(3, "Mika Sand", "cel", 5, 4, 2), Figure(4, "Ivo Aker", "HBG", 9, 1, 3),
      Figure(5, "Tomas", "ark", 1, 3, 3)};
  struct Case {
    Kind kind;
    Ids order;
  };
  const Case cases[] = {
      {Kind::Team, {2, 5, 3, 1, 4}},     // ark = Ark, cel, hbg = HBG
      {Kind::Name, {4, 1, 3, 2, 5}},     // Aker, Brenn, Sand, Tomas = Tomas
      {Kind::Point, {4, 1, 3, 2, 5}},    // 9, 5 = 5, 3, 1
      {Kind::Season, {2, 3, 5, 1, 4}},   // 4 = 4, 3, 2, 1
      {Kind::Quality, {4, 5, 3, 2, 1}},  // 3 = 3, 2, 1, 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(LockerPanel::SortKindName(c.kind));
    // A checking comparator: never true for a figure against itself, never true both ways.
    auto checked = [&c](const FigurePtr& a, const FigurePtr& b) {
      // Sorting needs a strict order: a comparator that puts a figure before itself, or two
      // figures before each other, makes the standard sorts undefined.
      const bool less = LockerPanel::Before(c.kind, *a, *b);
      EXPECT_FALSE(LockerPanel::Before(c.kind, *a, *a)) << a->id << " before itself";
      EXPECT_FALSE(less && LockerPanel::Before(c.kind, *b, *a)) << a->id << " and " << b->id << " both ways";
      return less;
    };
    // Tries all 25 pairs, since a sort compares only some of them and could miss a bad one.
    for (const FigurePtr& a : built)
      for (const FigurePtr& b : built) checked(a, b);
    std::vector<FigurePtr> list = built;
    LockerPanel::SortFigures(list, c.kind);
    std::vector<FigurePtr> reference = built;
    // A stable sort with the same rule gives the reference, so a difference means that SortFigures
    // lost the order of equal keys.
    std::stable_sort(reference.begin(), reference.end(), checked);
    EXPECT_EQ(IdsOf(list), IdsOf(reference));
    EXPECT_EQ(IdsOf(list), c.order);
  }
  std::vector<FigurePtr> list = built;
  LockerPanel::SortFigures(list, static_cast<Kind>(7));
  EXPECT_EQ(IdsOf(list), (Ids{1, 2, 3, 4, 5})) << "an unknown kind leaves the list";
}

// Past the few elements that any sort keeps in order: many equal keys still keep the build order.
TEST(LockerOrder, ManyEqualKeysKeepTheBuildOrder) {
  std::vector<FigurePtr> list;
  Ids high, low;
  for (uint32_t id = 1; id <= 60; ++id) {
    // The 20 ids divisible by 3 get 7 points and the other 40 get 2, so by points 3, 6, 9 up to 60
    // come first, then 1, 2, 4 and so on.
    list.push_back(Figure(id, "Same Name", "hbg", id % 3 == 0 ? 7 : 2, 1, 0));
    (id % 3 == 0 ? high : low).push_back(id);
  }
  Ids expected = high;
  expected.insert(expected.end(), low.begin(), low.end());
  LockerPanel::SortFigures(list, Kind::Point);
  EXPECT_EQ(IdsOf(list), expected);
  // The list is already in the order by points at this stage, and with all other keys equal each
  // further sort must leave it just so.
  for (Kind kind : {Kind::Team, Kind::Name, Kind::Season, Kind::Quality}) {
    LockerPanel::SortFigures(list, kind);
    EXPECT_EQ(IdsOf(list), expected) << LockerPanel::SortKindName(kind) << ": all keys equal";
  }
}

TEST(LockerOrder, TheNameOrderReadsOneWordOfTheName) {
  struct Case {
    const char* name;
    const char* key;
  };
  // The cases fit the word at index count / 2, after trimming and splitting at each space. Two or
  // three words give the second one, and four give the third. The double space in "Jan  Ek" makes
  // an empty middle word, so no key can be formed.
  const Case cases[] = {
      {"Kai Tomas Lund", "Tomas"}, {"Anna Berg", "Berg"}, {"Solo", "Solo"},
      {"  Per Olof Nils Ek ", "Nils"}, {"Jan  Ek", ""}, {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A key that cannot be formed falls back to the full name.
    EXPECT_EQ(LockerPanel::NameKey(c.name), *c.key ? std::string(c.key) : std::string(c.name));
  }
  std::vector<FigurePtr> list = {Figure(1, "Ola Brenn", "", 0, 0, 0), Figure(2, "Kai Tomas Lund", "", 0, 0, 0),
                                 Figure(3, "Mika Sand", "", 0, 0, 0), Figure(4, "alm", "", 0, 0, 0)};
  // The order ignores case: by plain character codes the small a of "alm" would come after the
  // capitals.
  LockerPanel::SortFigures(list, Kind::Name);
  EXPECT_EQ(IdsOf(list), (Ids{4, 1, 3, 2})) << "alm, Brenn, Sand, Tomas";
}

class LockerTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h{Options()};
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<engine::services::RecordingBackendClient> client =
      std::make_shared<engine::services::RecordingBackendClient>(true);
  LockerPanel* locker = nullptr;
  FigureStatsCardPanel* card = nullptr;
  UserPtr owner;

  void SetUp() override {
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<ApplicationController>();
    app->AddComponent<MirellFramework::LanguageManager>();
    app->AddComponent<MirellFramework::SoundManager>();
    h->Set<engine::services::BackendClient>(client);
    // The catalogue must exist before Build, because the owner's figures are looked up in it by
    // id.
    lockerfixture::InstallCatalogue();
    h.StepFrame();
  }
  // Kept out of SetUp so that a test can store its sort order or new figures first, for the page
  // to read when it is built.
  void Build(bool empty = false) {
    owner = lockerfixture::MakeOwner(empty);
    engine::Canvas* canvas = engine::ui::CreateCanvas("MenuCanvas");
    engine::GameObject* page = engine::ui::CreateRect("LockerPanel", canvas->gameObject(), {}, {1080, 1920});
    locker = page->AddComponent<LockerPanel>();
    card = FigureStatsCardPanel::Create(canvas->gameObject());
    engine::GameObject::Create("UI")->AddComponent<MirellFramework::UI::UIManager>()->ScanForPanels();
    ApplicationController::Events().Publish(std::make_shared<MirellFramework::OnSceneLoaded>());
    h.StepFrame();
  }
  // Gives null when the id is not in the grid or its element is of another type, so callers check
  // the result or rely on a grid they have just verified.
  static LockerEntryUIListElement* Row(LockerEntryUIList* grid, uint32_t id) {
    for (int i = 0; i < grid->Count(); ++i)
      if ((*grid)[i]->id == id) return dynamic_cast<LockerEntryUIListElement*>(grid->ElementAt(i));
    return nullptr;
  }
  // A mark that was never created counts as hidden, the same as an inactive one.
  static bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeSelf(); }
};

TEST_F(LockerTest, TheSixGridsOfASmallCollection) {
  h->settings().SetInt(LockerPanel::kSortingKey, static_cast<int>(Kind::Point));
  Build();
  // Favourites first (3 owned; 10 is a favourite not owned), then by points; 2 is forward and
  // defender, 9 has no type, 1 is offered while owned.
  EXPECT_EQ(locker->_forward->Ids(), (Ids{1, 2}));
  // Figure 3 leads with 2 points against 9, so a favourite outranks the sort key. Figure 2 is a
  // defender as well but appears only among the forwards.
  EXPECT_EQ(locker->_defense->Ids(), (Ids{3, 4}));
  EXPECT_EQ(locker->_goaly->Ids(), (Ids{5}));
  // The offers keep the order of TradingOffers; by points, 1 would lead with 5 against 3. Figure 7
  // is listed although the owner has no copy.
  EXPECT_EQ(locker->_onTrade->Ids(), (Ids{7, 1}));
  EXPECT_EQ(locker->_wishList->Ids(), (Ids{6}));
  EXPECT_EQ(locker->_notOwned->Ids(), (Ids{10, 8})) << "neither owned, offered nor wished; by points";
  EXPECT_FALSE(locker->_trade_description->activeSelf());
  EXPECT_FALSE(locker->_wishlist_description->activeSelf());

  struct Mark {
    const char* name;
    LockerEntryUIList* grid;
    uint32_t id;
    bool counter, favourite, wish;
  };
  const Mark marks[] = {
      {"three copies", locker->_forward.Get(), 1, true, false, false},
      {"three copies, on the market", locker->_onTrade.Get(), 1, false, false, false},
      {"a favourite", locker->_defense.Get(), 3, false, true, false},
      {"a wish", locker->_wishList.Get(), 6, false, false, true},
  };
  for (const Mark& m : marks) {
    SCOPED_TRACE(m.name);
    LockerEntryUIListElement* row = Row(m.grid, m.id);
    ASSERT_NE(row, nullptr);
    // The counter belongs to the owned grids: the same figure 1 shows x3 among the forwards and no
    // counter on the market.
    EXPECT_EQ(row->_quantityBg->gameObject()->activeSelf(), m.counter);
    if (m.counter) {
      EXPECT_EQ(row->_quantity->text, "x3");
    }
    EXPECT_EQ(Shown(row->favoriteImage), m.favourite);
    EXPECT_EQ(Shown(row->_wishImage), m.wish);
  }
}

TEST_F(LockerTest, AnEmptyCollectionShowsTheEmptyGridsAndTheirTexts) {
  Build(true);
  for (LockerEntryUIList* grid : {locker->_forward.Get(), locker->_defense.Get(), locker->_goaly.Get(),
                                  locker->_onTrade.Get(), locker->_wishList.Get()})
    EXPECT_EQ(grid->Count(), 0) << grid->gameObject()->name();
  // This includes figure 9, which has no type and so has no place in the three grids by position.
  EXPECT_EQ(locker->_notOwned->Count(), 10) << "the whole catalogue";
  EXPECT_TRUE(locker->_trade_description->activeSelf());
  EXPECT_TRUE(locker->_wishlist_description->activeSelf());
  auto* text = locker->_wishlist_description->GetComponent<engine::Text>();
  EXPECT_FALSE(text->text.empty());
  // A missing translation could show up as the bare key, which would pass the check for text that
  // is not empty.
  EXPECT_NE(text->text, "locker_wishList_description") << "the text, not its key";
}

TEST_F(LockerTest, TheLastCopyOfAFavouriteLeavesTheFavouritesAndTheRebuiltGrids) {
  h->settings().SetInt(LockerPanel::kSortingKey, static_cast<int>(Kind::Point));
  Build();
  const int before = locker->rebuilds;
  // The owner has a single copy of 3, so removing it also ends its place among the favourites. 10
  // stays a favourite though it was never owned.
  ASSERT_TRUE(owner->RemoveOwnedFigure(3));
  ApplicationController::Events().Publish(std::make_shared<MirellFramework::OnFigureEvent>());
  EXPECT_EQ(locker->rebuilds, before + 1);
  EXPECT_EQ(owner->favoriteFigures(), (Ids{10}));
  EXPECT_EQ(locker->_defense->Ids(), (Ids{4}));
  // Figure 3 comes last with 2 points, now that it has lost the favourite's lead; 10 has 8 points
  // and 8 has 7.
  EXPECT_EQ(locker->_notOwned->Ids(), (Ids{10, 8, 3}));
  EXPECT_FALSE(Shown(Row(locker->_notOwned.Get(), 3)->favoriteImage));

  // A wished figure that arrives is no longer dimmed in the rebuilt wish grid.
  LockerEntryUIListElement* wished = Row(locker->_wishList.Get(), 6);
  EXPECT_EQ(wished->_figure->color, engine::Color(0.2f, 0.2f, 0.2f, 1));
  owner->ownedFigures.push_back(GameConfiguration::figuresInfos().Find(6));
  ApplicationController::Events().Publish(std::make_shared<OnShopEvent>(ShopBundleState::close));
  // Looked up again because the rebuild may have replaced the card found before.
  EXPECT_EQ(Row(locker->_wishList.Get(), 6)->_figure->color, engine::Color(1, 1, 1, 1));
  // Figure 6 has 6 points against 4 for figure 5. It also stays in the wish grid, since getting a
  // figure does not remove the wish.
  EXPECT_EQ(locker->_goaly->Ids(), (Ids{6, 5}));
  ApplicationController::Events().Publish(std::make_shared<OnShopEvent>(ShopBundleState::cardGlow));
  EXPECT_EQ(locker->rebuilds, before + 2) << "only a closed opening rebuilds";
}

TEST_F(LockerTest, NewFiguresAreMarkedUntilTheirCardIsOpened) {
  h->settings().SetString("NewFigures", "_5_x__12_4z");
  Build();
  // The stored text is cut at the underscores into 5, x, an empty piece, 12 and 4z, and only the
  // pieces that are numbers throughout count as ids.
  EXPECT_TRUE(Row(locker->_goaly.Get(), 5)->_newPlayerNotif->shown());
  EXPECT_FALSE(Row(locker->_defense.Get(), 4)->_newPlayerNotif->shown()) << "\"4z\" is no number";
  EXPECT_FALSE(Row(locker->_forward.Get(), 1)->_newPlayerNotif->shown());
  LockerEntryUIListElement* row = Row(locker->_goaly.Get(), 5);
  row->OnElementClicked.Invoke(row);
  EXPECT_TRUE(card->isOpen());
  EXPECT_EQ(card->_figure->id, 5u);
  EXPECT_FALSE(row->_newPlayerNotif->shown());
  // Opening the card writes the list back without 5. The pieces that were no numbers go too, while
  // 12 stays although the catalogue has no such figure.
  EXPECT_EQ(h->settings().GetString("NewFigures"), "_12");
}

TEST_F(LockerTest, TheSortButtonCyclesFiveOrdersAndKeepsTheChoice) {
  Build();
  const char* labels[] = {"locker_btn_sort_name", "locker_btn_sort_point", "locker_btn_sort_season",
                          "locker_btn_sort_quality", "locker_btn_sort_team"};
  for (int press = 0; press < 5; ++press) {
    locker->_btn_sort->Press();
    // With nothing stored the page starts at kind 0, the order by team, so the presses give 1, 2,
    // 3, 4 and 0 again. This is why the labels begin with the name and end with the team.
    EXPECT_EQ(static_cast<int>(locker->sortKind), (press + 1) % 5);
    EXPECT_EQ(h->settings().GetInt(LockerPanel::kSortingKey), (press + 1) % 5);
    EXPECT_EQ(locker->_btn_sort_text->text, MirellFramework::LanguageManager::Text(labels[press]));
  }
  // Two more presses from kind 0 lead to 2, the order by points.
  locker->_btn_sort->Press();
  locker->_btn_sort->Press();
  EXPECT_EQ(locker->_defense->Ids(), (Ids{3, 4})) << "points: the favourite first";
  EXPECT_EQ(locker->_notOwned->Ids(), (Ids{10, 8}));
}

TEST_F(LockerTest, AStoredOrderOutsideTheFiveKeepsTheBuildOrder) {
  h->settings().SetInt(LockerPanel::kSortingKey, 7);
  Build();
  // The catalogue order, although 10 is a favourite: an unknown kind does not move favourites to
  // the front either.
  EXPECT_EQ(locker->_notOwned->Ids(), (Ids{8, 10}));
  EXPECT_TRUE(locker->_btn_sort_text->text.empty()) << "no label";
  locker->_btn_sort->Press();
  EXPECT_EQ(static_cast<int>(locker->sortKind), 3) << "(7 + 1) mod 5";
}

TEST_F(LockerTest, ShowingThePageAsksForAcceptedTradesOnlyWithOffers) {
  Build();
  struct Case {
    const char* name;
    Ids offers;
    bool locker;
    size_t asked;
  };
  const Case cases[] = {{"offers, the locker shown", {7}, true, 1}, {"no offer", {}, true, 0},
                        {"offers, another page shown", {7}, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    owner->TradingOffers = c.offers;
    // The recorder keeps earlier requests, so each case counts only what it adds itself.
    const size_t before = client->RequestsOf("GetUserData").size();
    // A null panel stands for a page other than the locker. The page asks only when it is the
    // panel shown and there is at least one offer.
    ApplicationController::Events().Publish(std::make_shared<MainPanelChangedEvent>(c.locker ? locker : nullptr));
    EXPECT_EQ(client->RequestsOf("GetUserData").size(), before + c.asked);
  }
}

}  // namespace
