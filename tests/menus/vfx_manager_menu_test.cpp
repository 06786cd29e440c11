// The pack opening: the pack's art per bought entry, the card and figurine sliding in and the
// bursts on the device's clock, the collected count and the new-or-existing text card by card,
// and the close that refreshes the locker badge.

#include <gtest/gtest.h>

#include <set>

#include "backend/play_fab_manager.h"
#include "backend/user_data_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/core/resources_cache.h"
#include "framework/services/language_manager.h"
#include "match/model/game_configuration.h"
#include "match/model/team_generator.h"
#include "match/model/user.h"
#include "menus/bottom_menu.h"
#include "menus/figure_stats_card_panel.h"
#include "menus/shop/vfx_manager_menu.h"
#include "menus/shop_manager.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"
#include "platform/ui/rect.h"

namespace {

using MirellFramework::ApplicationController;
using MirellFramework::LanguageManager;

// Tests drive the opening by publishing shop events and then read the menu's fields. Handlers run
// inside the publish call, so most checks need no frame in between; only steps that are posted or
// timed need the clock to move.
class PackOpening : public ::testing::Test {
 protected:
  // Static because the device is built from a member initialiser. The root points at the game's
  // data, so sprites, texts and the figure catalogue are the real ones.
  static engine::DeviceOptions Options() {
    engine::DeviceOptions o;
    o.resourcesRoot = HOCKEY_DATA_DIR;
    return o;
  }
  engine::HeadlessDevice h{Options()};
  // Declared after the device because members are built in order and destroyed in reverse: the
  // scope must end before the device it refers to.
  engine::DeviceScope scope{h.device()};
  UserPtr owner = std::make_shared<User>(std::string("owner"));
  VFXManagerMenu* vfx = nullptr;

  void SetUp() override {
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<ApplicationController>();
    app->AddComponent<LanguageManager>();
    GameConfiguration::GetFigures();
    owner->isOwner = true;
    ApplicationController::Registry().Register(owner, "OWNER");
    vfx = VFXManagerMenu::Create();
    h.StepFrame();
    // Without the loaded template both counts could give the same string, and the text comparisons
    // below would prove nothing. A fatal failure here also keeps the test's body from running.
    ASSERT_NE(Collected(4), Collected(5)) << "the texts are loaded";
  }
  // ShopManager outlives the test, so an entry left behind would choose the pack art in the next
  // one.
  void TearDown() override { ShopManager::Instance().lastBoughtItem.reset(); }

  // Gives null for an id the catalogue lacks; Panel() reads through the result and needs a known
  // id.
  static FigurePtr Catalogue(uint32_t id) { return GameConfiguration::figuresInfos().Find(id); }
  // `ids` lists the figures of a whole pack for bundleGlow, while `id` names the single figure of
  // a card step.
  static void Publish(ShopBundleState step, int id = 0, std::vector<int> ids = {}) {
    auto event = std::make_shared<OnShopEvent>(step, id);
    event->ids = std::move(ids);
    ApplicationController::Events().Publish(event);
  }
  // Grants the figures, opens them and returns, card by card, the collected text and the panel text.
  std::vector<std::pair<std::string, std::string>> Open(const std::vector<uint32_t>& ids, bool forceNew = false) {
    // The grant comes first because it decides which ids count as new; the card steps then use
    // that up one by one. The texts are copied after each step because the next card overwrites
    // them.
    UserDataManager::AddNewFigure(ids, forceNew);
    Publish(ShopBundleState::bundleGlow, 0, std::vector<int>(ids.begin(), ids.end()));
    std::vector<std::pair<std::string, std::string>> cards;
    for (uint32_t id : ids) {
      Publish(ShopBundleState::figurineGlow, static_cast<int>(id));
      cards.emplace_back(vfx->_bottomFigurineText->text, vfx->_panelFigurineText->text);
    }
    return cards;
  }
  // The expected text comes from the same language table as the menu's, so a change of wording
  // does not break the tests but a wrong count does.
  static std::string Collected(int count) {
    return LanguageManager::Text("figure_txt_collected", {{"#COUNT", std::to_string(count)},
                                                           {"#TOTAL", std::to_string(GameConfiguration::totalFigureCount())}});
  }
  static std::string Panel(bool existing, uint32_t id) {
    return LanguageManager::Text(std::string(existing ? "figure_existing_added_" : "figure_new_added_") +
                                 ToString(static_cast<FigureQuality>(Catalogue(id)->quality)));
  }
  // Compares the sprite object itself, relying on the cache to return the same one for a path. The
  // null check comes first so that a picture missing on both sides does not pass as equal.
  static bool IsSprite(const std::shared_ptr<engine::Sprite>& sprite, const std::string& path) {
    return sprite && sprite == MirellFramework::ResourcesCache::Load<engine::Sprite>(path);
  }
  // A reference to a game object picks this overload over the template below, which goes through a
  // component to its game object. Both are false for an empty reference or a hidden parent.
  static bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); }
  template <class T>
  static bool Shown(const engine::Ref<T>& c) { return c && c->gameObject()->activeInHierarchy(); }
};

// ---------------------------------------------------------------- counts and texts

TEST_F(PackOpening, EachCardCountsTheCollectionAsItGrowsAndSaysNewOrOneMore) {
  struct Case {
    const char* what;
    std::vector<uint32_t> before, pack;
    std::vector<int> counts;       // collected count on each card
    std::vector<bool> existing;    // "one more" text on each card
    // Passed on as forceNew: the ids then count as new for the collected number, while the panel
    // still says "one more".
    bool alreadyOwned = false;     // the figures were in the collection before the opening
  };
  // The counts fit one rule: distinct ids owned after the grant, less the new figures not yet
  // counted, with one taken off per card even when that card shows an owned figure. In the first
  // row the owner ends with 5 distinct ids and 2 new ones, so the cards say 5 - 1 = 4, then 5,
  // then 5. With six starter ids holding a repeat there are 5 distinct ids but 6 new ones, so the
  // first card says 5 - 5 = 0.
  const Case cases[] = {
      {"a pack of three whose first was owned before", {1, 2, 3}, {3, 10, 11}, {4, 5, 5}, {true, false, false}},
      {"a repeat of a new figure counts it twice among the new ones", {1, 2, 3}, {10, 10}, {3, 4}, {false, false}},
      {"a repeat of an owned figure", {1, 2, 3}, {2, 2, 10}, {4, 4, 4}, {true, true, false}},
      {"a new account's six starter figures", {}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, std::vector<bool>(6, false)},
      // Six figures owned with a repeat among them: all six ids count as new, as for a new account.
      {"six starter ids holding a repeat", {}, {1, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}, std::vector<bool>(6, false)},
      // The welcome opening shows starter figures the collection already holds.
      {"six starter figures owned before their opening", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6},
       std::vector<bool>(6, true), true},
      {"six more figures for an owner of six", {1, 2, 3, 4, 5, 6}, {10, 11, 12, 13, 14, 15},
       {7, 8, 9, 10, 11, 12}, std::vector<bool>(6, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    owner->ownedFigures.clear();
    for (uint32_t id : c.before) owner->ownedFigures.push_back(Catalogue(id));
    // The rows share one menu, so new figures left over from a failed row would shift the counts
    // of the next.
    vfx->_sequenceSize.clear();
    const auto cards = Open(c.pack, c.alreadyOwned);
    ASSERT_EQ(cards.size(), c.pack.size());
    for (size_t i = 0; i < cards.size(); ++i) {
      EXPECT_EQ(cards[i].first, Collected(c.counts[i])) << "card " << i;
      EXPECT_EQ(cards[i].second, Panel(c.existing[i], c.pack[i])) << "card " << i;
    }
    // A leftover id here would lower the first count of the next opening.
    EXPECT_TRUE(vfx->_sequenceSize.empty()) << "every new figure was counted";
  }
}

TEST_F(PackOpening, TheCardShowsTheFigureItsNameInCapitalsAndTheQualityColour) {
  owner->ownedFigures = {Catalogue(1)};
  UserDataManager::AddNewFigure({12}, false);
  Publish(ShopBundleState::figurineGlow, 12);
  const FigurePtr figure = Catalogue(12);
  std::string upper = figure->name;
  // toupper is undefined for negative values, so each byte goes through unsigned char. In the
  // default C locale only a to z change, and the bytes of accented letters stay as they are.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(vfx->_topFigurineText->text, upper);
  // The colour depends on the figure's quality alone; at() throws if the table has no entry for
  // it.
  const Color32 quality = GameConfiguration::figureColors().at(static_cast<FigureQuality>(figure->quality));
  const engine::Color colour = engine::Color::FromRGBA8(quality.r, quality.g, quality.b);
  EXPECT_EQ(vfx->_topFigurineText->color, colour);
  EXPECT_EQ(vfx->_panelFigurineText->color, colour);
  // Inactive children are included, so a particle system that is not running at this moment is
  // still checked.
  for (auto* glow : {vfx->_glowFigure.Get(), vfx->_glowFigureConstant.Get()})
    for (ParticleEffect* system : glow->GetComponentsInChildren<ParticleEffect>(true)) EXPECT_EQ(system->startColor, colour);
  ASSERT_TRUE(vfx->_newCard);
  // Compares pointers: the card must hold the catalogue's own figure, not an equal one.
  EXPECT_EQ(vfx->_newCard->_figure, figure);
  // The figurine's picture is found by the figure's id, here 12.
  EXPECT_TRUE(IsSprite(vfx->_figurinePack->sprite, "FigureTextures/front_outgame/12"));
  EXPECT_TRUE(Shown(vfx->_newCard));
  EXPECT_FALSE(vfx->_newCard->_closeButton->gameObject()->activeSelf()) << "no buttons on the opening's card";

  // An id the catalogue lacks shows its first figure.
  Publish(ShopBundleState::figurineGlow, 99999);
  EXPECT_EQ(vfx->_newCard->_figure, Catalogue(1));
}

TEST_F(PackOpening, AGrantedIdTheCatalogueLacksNeverReachesTheOpening) {
  h->Set<engine::services::BackendClient>(std::make_shared<engine::services::RecordingBackendClient>(true));
  // The items are granted to this user, so it has to be the registered owner whose collection the
  // menu counts.
  PlayFabManager::Instance()._user = owner;
  auto item = [](const std::string& id, const std::string& itemClass = "") {
    engine::services::ItemInstance i;
    i.ItemId = id;
    i.ItemInstanceId = "i-" + id;
    i.ItemClass = itemClass;
    return i;
  };
  engine::services::ItemInstance pack = item("901", "REGULAR");
  // The unknown id arrives twice, once in the pack's contents and once as an item of its own, so
  // both routes have to drop it.
  pack.BundleContents = std::vector<std::string>{"12", "425"};
  // The test depends on this gap in the catalogue. If a figure 425 is ever added, it stops here
  // and another unused id is needed.
  ASSERT_FALSE(Catalogue(425));
  ShopManager::Instance().AddItemsLocally({pack, item("12"), item("425")});
  // The opening is not expected inside the call itself; a few frames pass before its state is
  // read.
  h.StepFrames(3);
  // _sequenceSize holds the ids of the new figures, not a number. Figure 12 appears once although
  // both the pack and a separate item name it.
  EXPECT_EQ(vfx->_sequenceSize, (std::vector<uint32_t>{12})) << "the opening holds the known figure only";
  EXPECT_TRUE(Shown(vfx->_imagePack));
}

// ---------------------------------------------------------------- pack art

TEST_F(PackOpening, ThePackArtFollowsTheBoughtEntry) {
  using P = ShopItem::FigurePackType;
  // `bought` is what ShopManager remembers of the purchase and `record` is what the event carries.
  // Either can be missing, so each row sets them separately.
  struct Case {
    const char* what;
    std::optional<ShopItem> bought;
    std::optional<ShopItem> record;  // the pack record the event carries
    std::string pack;
    std::string logo;  // empty: the logo image is hidden
  };
  // Each entry has the same item id, so differences in the art can come only from the pack type,
  // the item type or the title.
  auto entry = [](P type, const std::string& title = "Pack", ShopItem::ItemType kind = ShopItem::ItemType::FIGUREPACKS) {
    ShopItem e;
    e.itemId = "900";
    e.itemType = kind;
    e.figurePackType = type;
    e.title = title;
    return e;
  };
  const std::string standard = "Shop/shop_produit_Standard_Full";
  // The featured row carries a season 7 pack type yet expects the featured art, so the item type
  // is looked at before the pack type. The logo shows in two rows only: an opening not bought in
  // the shop, and season 7, where pack and logo use the same picture.
  const Case cases[] = {
      {"an opening not bought in the shop", std::nullopt, std::nullopt, standard, "Shop/shop_standardpack"},
      {"a featured entry", entry(P::REGULAR_S7, "Legends", ShopItem::ItemType::FEATURED), std::nullopt, "Shop/shop_produit_FEATURED", ""},
      {"premium of season 6", entry(P::X3PREMIUM_S6), std::nullopt, "Shop/shop_produit_Premium_Full_S6", ""},
      {"standard of season 5", entry(P::REGULAR_S5), std::nullopt, "Shop/shop_produit_Standard_Full_S5", ""},
      {"premium of the first edition", entry(P::PREMIUM_D1), std::nullopt, "Shop/shop_produit_Premium_Full_D1", ""},
      {"standard of season 3", entry(P::REGULAR_S3), std::nullopt, "Shop/shop_produit_Standard_Full_S3", ""},
      {"premium", entry(P::X3PREMIUM), std::nullopt, "Shop/shop_produit_Premium_Full", ""},
      {"regular without a record", entry(P::REGULAR), std::nullopt, standard, ""},
      {"regular with a one-figure record", entry(P::REGULAR), entry(P::REGULAR, "1x FIGURE PACK"), standard, ""},
      {"regular with another record", entry(P::REGULAR), entry(P::REGULAR, "Regular pack"), standard, ""},
      {"season 7", entry(P::REGULAR_S7), std::nullopt, standard, standard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The art of a team pack seen before must not stay.
    ShopManager::Instance().lastBoughtItem = entry(P::TEAM, "nowhere");
    // This first opening uses up the team entry and leaves its bag, shield and name on screen. The
    // row's own entry is set afterwards, so the second opening has to replace all of them.
    Publish(ShopBundleState::bundleGlow);
    ShopManager::Instance().lastBoughtItem = c.bought;
    auto event = std::make_shared<OnShopEvent>(ShopBundleState::bundleGlow);
    if (c.record) event->shopItem = *c.record;
    ApplicationController::Events().Publish(event);
    // The entry is cleared by the opening itself, so a later one that was not bought in the shop
    // gets the standard art.
    EXPECT_FALSE(ShopManager::Instance().lastBoughtItem) << "the entry is used once";
    EXPECT_TRUE(Shown(vfx->_imagePack));
    EXPECT_TRUE(Shown(vfx->_flashPack));
    EXPECT_TRUE(Shown(vfx->_glowPack));
    EXPECT_TRUE(IsSprite(vfx->_imagePack->sprite, c.pack)) << c.pack;
    // An empty path means that the image must be hidden, not merely without a sprite.
    EXPECT_EQ(Shown(vfx->_logoImagePack), !c.logo.empty());
    if (!c.logo.empty()) {
      EXPECT_TRUE(IsSprite(vfx->_logoImagePack->sprite, c.logo)) << c.logo;
    }
    // The team opening just before wrote a name here, so the empty text shows that it was removed.
    EXPECT_EQ(vfx->_name->text, "");
  }
}

TEST_F(PackOpening, ATeamPackShowsItsClubsShieldOnTheFoilBag) {
  ShopItem team;
  team.itemType = ShopItem::ItemType::FIGUREPACKS;
  team.figurePackType = ShopItem::FigurePackType::TEAM;
  const auto& logos = GameConfiguration::teamLogos();
  // begin() is read below, which is valid only for a table with at least one entry.
  ASSERT_FALSE(logos.empty());
  struct Case {
    std::string title, shield;
    bool warned;
  };
  // The table maps a club's title to the file name of its shield. A title it lacks falls back to a
  // partner logo and logs an error.
  const Case cases[] = {{logos.begin()->first, "Shop/Shields/" + logos.begin()->second, false},
                        {"No such team", "iconTeamLogo/partner19", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The log is emptied for each row, so a message from an earlier one cannot satisfy or spoil
    // the check at the end.
    h.capture().Clear();
    team.title = c.title;
    ShopManager::Instance().lastBoughtItem = team;
    Publish(ShopBundleState::bundleGlow);
    EXPECT_TRUE(IsSprite(vfx->_imagePack->sprite, "Shop/TeamPack_FoilBag"));
    EXPECT_TRUE(Shown(vfx->_logoImagePack));
    EXPECT_TRUE(IsSprite(vfx->_logoImagePack->sprite, c.shield)) << c.shield;
    EXPECT_EQ(vfx->_name->text, LanguageManager::Text("shop_figurepack_team"));
    EXPECT_EQ(h.capture().Contains("ERROR : COULD NOT FIND TEAM LOGO FOR TEAM : No such team"), c.warned);
  }
}

// ---------------------------------------------------------------- timeline

TEST_F(PackOpening, TheCardAndFigurineSlideInAndTheBurstsEndOnTheDevicesClock) {
  // At 20 frames a second a frame lasts 0.05 s, so each time in the table below falls on a whole
  // frame.
  h.SetFramesPerSecond(20);
  owner->ownedFigures = {Catalogue(1)};
  // The collection is not granted figure 12, since this test looks at movement and visibility and
  // not at counts.
  Publish(ShopBundleState::bundleGlow, 0, {12});
  EXPECT_TRUE(Shown(vfx->_imagePack));
  // The tap hides the pack; the figure follows at the end of the frame.
  Publish(ShopBundleState::tapToOpen, 12);
  EXPECT_FALSE(Shown(vfx->_imagePack));
  EXPECT_FALSE(Shown(vfx->_flashPack));
  EXPECT_FALSE(Shown(vfx->_card));
  // The tap only posts the figure's step, so the card is still hidden right after the tap and
  // appears once this frame has run.
  h.StepFrame();
  ASSERT_TRUE(Shown(vfx->_card)) << "figurineGlow was posted and handled";

  // Times from the figure's step, with the card's and the figurine's x in scene units.
  struct At {
    double seconds;
    float cardX, figurineX;
    bool sparks, expand;
  };
  // The figurine waits 0.15 s and then slides from 6.78 to 1.71 in 0.45 s. At 0.5 s it has moved
  // for 0.35 s, which puts it at 6.78 - 5.07 * 0.778, about 2.84. The card has already reached its
  // place by then.
  const float midway = 6.78f + (1.71f - 6.78f) * (0.35f / 0.45f);
  const At times[] = {{0, -6.78f, 6.78f, true, true},
                      {0.15, -6.78f, 6.78f, true, true},
                      {0.5, -0.05f, midway, true, true},
                      {1.25, -0.05f, 1.71f, false, true},
                      {5.0, -0.05f, 1.71f, false, false}};
  // The tap has already started the figure's timeline. Publishing the step again starts it over,
  // so the times are counted from exactly here.
  Publish(ShopBundleState::figurineGlow, 12);
  int frames = 0;
  for (const At& at : times) {
    SCOPED_TRACE(at.seconds);
    // Rounding keeps a product just under a whole number from losing a frame. The targets are
    // frames 0, 3, 10, 25 and 100.
    const int target = static_cast<int>(std::lround(at.seconds * 20));
    // The times count from the figure's step, so only the difference to the last row is stepped:
    // 0, 3, 7, 15 and 75 frames.
    h.StepFrames(target - frames);
    frames = target;
    EXPECT_NEAR(vfx->CardX(), at.cardX, 1e-3);
    EXPECT_NEAR(vfx->FigurineX(), at.figurineX, 1e-3);
    EXPECT_EQ(Shown(vfx->_sparks), at.sparks);
    EXPECT_EQ(Shown(vfx->_behindCardSparks), at.sparks);
    EXPECT_EQ(Shown(vfx->_figureExpand), at.expand);
    // These parts have no end of their own and must stay visible in every row, unlike the sparks
    // and the expanding burst.
    for (bool shown : {Shown(vfx->_card), Shown(vfx->_figurinePack), Shown(vfx->_glowCard), Shown(vfx->_glowFigure),
                       Shown(vfx->_glowFigureConstant), Shown(vfx->_panelFigurine), Shown(vfx->_topFigurineText),
                       Shown(vfx->_bottomFigurineText)})
      EXPECT_TRUE(shown);
    EXPECT_FALSE(Shown(vfx->_imagePack));
    EXPECT_FALSE(Shown(vfx->_flashPack));
  }
}

// Settled, the figurine stands by the card's lower corner, clear of its statistics and of the
// collected count; the card's name sits between its picture and its years.
TEST_F(PackOpening, TheSettledFigurineAndTheCardsNameCoverNothing) {
  owner->ownedFigures = {Catalogue(1)};
  Publish(ShopBundleState::figurineGlow, 12);
  h.StepFrames(120);
  // Corners 0 and 2 lie diagonally opposite, so they give the position and size of a rectangle
  // that is not rotated.
  auto box = [](const engine::GameObject* g) {
    engine::Vector3 c[4];
    engine::rects::WorldCorners(g, c);
    return engine::Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  };
  // The comparisons are strict, so boxes that merely share an edge do not count as overlapping.
  auto overlap = [](engine::Rect a, engine::Rect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  FigureStatsCardPanel* card = vfx->_newCard.Get();
  const engine::Rect figurine = box(vfx->_figurinePack->gameObject());
  EXPECT_FALSE(overlap(figurine, box(card->_skills->gameObject())));
  // The text's parent is measured, so the figurine has to stay clear of the whole field around the
  // count.
  EXPECT_FALSE(overlap(figurine, box(vfx->_bottomFigurineText->gameObject()->parent())));
  const engine::Rect name = box(card->_name->gameObject());
  EXPECT_FALSE(overlap(name, box(card->_figureImage->gameObject())));
  EXPECT_FALSE(overlap(name, box(card->_years->gameObject())));
}

TEST_F(PackOpening, AFigureShownBeforeTheBurstsEndStartsThemAgain) {
  h.SetFramesPerSecond(20);
  owner->ownedFigures = {Catalogue(1)};
  Publish(ShopBundleState::figurineGlow, 12);
  // The second figure comes while the first one's sparks are still running, so their end is still
  // pending.
  h.StepFrames(12);  // 0.6 s
  Publish(ShopBundleState::figurineGlow, 13);
  EXPECT_NEAR(vfx->CardX(), -6.78f, 1e-3) << "the slide starts again";
  // The check below the next step shows that sparks end within 0.8 s of their figure. At this
  // point 0.9 s have passed since the first, so the sparks are visible only if its pending end was
  // dropped.
  h.StepFrames(6);  // 0.9 s after the first, 0.3 s after the second
  EXPECT_TRUE(Shown(vfx->_sparks));
  EXPECT_TRUE(Shown(vfx->_behindCardSparks));
  // Now 16 frames, or 0.8 s, after the second figure: the new run of sparks must end as well.
  h.StepFrames(10);
  EXPECT_FALSE(Shown(vfx->_sparks));
}

TEST_F(PackOpening, TheCloseHidesEverythingAndRefreshesTheLockerBadge) {
  engine::Canvas* canvas = engine::ui::CreateCanvas("MenuCanvas");
  BottomMenu* bar = CreateBottomMenu(canvas->gameObject());
  h.StepFrame();
  Notif* badge = bar->_lockerNotif.Get();
  ASSERT_NE(badge, nullptr);
  // Setting a number does not show the badge, which the next check confirms. Its appearance after
  // the close is therefore the work of the close.
  badge->SetNotifNumber(3);
  ASSERT_FALSE(badge->shown());
  owner->ownedFigures = {Catalogue(1)};
  Publish(ShopBundleState::figurineGlow, 12);
  // Closing comes straight after the figure's step, with the slide and the bursts still running,
  // so these must be hidden too and not only a settled card.
  Publish(ShopBundleState::close, 900);
  EXPECT_TRUE(badge->shown());
  EXPECT_EQ(badge->_notifText->text, "3");
  for (bool shown : {Shown(vfx->_card), Shown(vfx->_figurinePack), Shown(vfx->_glowCard), Shown(vfx->_sparks),
                     Shown(vfx->_figureExpand), Shown(vfx->_panelFigurine), Shown(vfx->_topFigurineText),
                     Shown(vfx->_bottomFigurineText), Shown(vfx->_imagePack)})
    EXPECT_FALSE(shown);
}

}  // namespace

// ---------------------------------------------------------------- art

// The effects' and the card's art is loaded when each is first shown, not when the menu is built.
TEST_F(PackOpening, TheArtOfEachEffectAndOfTheCardArrivesWhenItIsFirstShown) {
  // Looks at direct children only and skips those without an image. It is called afresh at each
  // stage, so images added since the last stage are included.
  auto particles = [](const engine::Ref<engine::GameObject>& effect) {
    std::vector<engine::Image*> images;
    for (engine::GameObject* child : effect->children())
      if (auto* image = child->GetComponent<engine::Image>()) images.push_back(image);
    return images;
  };
  struct Effect {
    engine::Ref<engine::GameObject> object;
    const char* art;
    bool byThePack;  // shown by the pack's step, else by the figure's
  };
  // Both kinds of sparks share one picture but are separate objects, so each must receive it.
  const Effect effects[] = {{vfx->_flashPack, "PackOpening/flash", true},     {vfx->_glowPack, "PackOpening/glow", true},
                            {vfx->_glowCard, "PackOpening/cardGlow", false},  {vfx->_glowFigure, "PackOpening/halo", false},
                            {vfx->_figureExpand, "PackOpening/expand", false}, {vfx->_sparks, "PackOpening/spark", false},
                            {vfx->_behindCardSparks, "PackOpening/spark", false}};
  FigureStatsCardPanel* card = vfx->_newCard.Get();
  ASSERT_NE(card, nullptr);
  // The menu exists and has run a frame by now, so a picture found here would have been loaded
  // while the menu was built.
  for (const Effect& e : effects)
    for (engine::Image* image : particles(e.object)) EXPECT_EQ(image->sprite, nullptr) << e.art << " before any opening";
  EXPECT_EQ(card->_skills->sprite, nullptr);

  owner->ownedFigures = {Catalogue(1)};
  UserDataManager::AddNewFigure({12}, false);
  Publish(ShopBundleState::bundleGlow, 0, {12});
  // Checks both directions: the pack's effects have their picture after this step, and the
  // figure's effects must still be without theirs.
  for (const Effect& e : effects)
    for (engine::Image* image : particles(e.object))
      EXPECT_EQ(IsSprite(image->sprite, e.art), e.byThePack) << e.art << " after the pack's step";
  EXPECT_EQ(card->_skills->sprite, nullptr);

  Publish(ShopBundleState::figurineGlow, 12);
  for (const Effect& e : effects) {
    // The loop below checks nothing for an effect that has no particle images, so an empty list
    // has to fail here.
    ASSERT_FALSE(particles(e.object).empty()) << e.art;
    for (engine::Image* image : particles(e.object)) EXPECT_TRUE(IsSprite(image->sprite, e.art)) << e.art;
  }
  EXPECT_TRUE(IsSprite(card->_skills->sprite, "Locker/skills"));
  EXPECT_TRUE(IsSprite(card->_bonus->sprite, "Locker/bonus"));
  EXPECT_TRUE(IsSprite(card->_bgGlow->sprite, "Locker/glow"));
  int pucks = 0;
  // Inactive children are included, so pucks that are hidden for this figure's values need a
  // picture as well.
  for (engine::Image* image : card->_shot->gameObject()->GetComponentsInChildren<engine::Image>(true))
    if (image->gameObject()->name() == "Puck") {
      EXPECT_NE(image->sprite, nullptr);
      ++pucks;
    }
  // Without this count the loop would also pass if no child were named "Puck". Three full sets of
  // slots are expected under _shot.
  EXPECT_EQ(pucks, 3 * FigureStatsCardPanel::kPuckSlots);
}
