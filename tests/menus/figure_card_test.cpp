// The figure card: what it shows for a figure, its favourite toggle, and the card tutorial of the
// tutorial match with the chooser's openings around it.

#include <gtest/gtest.h>

#include <memory>

#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/services/text_translator.h"
#include "match/flow/match_events.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/match_record.h"
#include "match/model/model_links.h"
#include "match/model/user.h"
#include "match/scene/figure_selection_element.h"
#include "match/scene/figure_selection_panel.h"
#include "match/scene/game_scene_manager.h"
#include "match/scene/leave_game_window.h"
#include "match/scene/match_scene.h"
#include "match/scene/player_position.h"
#include "match/scene/player_positions_panel.h"
#include "match/scene/touch_icon_panel.h"
#include "match/scene/tutorial_message_panel.h"
#include "backend/play_fab_manager.h"
#include "backend/play_fab_manager_trading.h"
#include "framework/ui/ui_manager.h"
#include "menus/collection/locker_panel.h"
#include "menus/collection/most_wanted_panel.h"
#include "menus/figure_stats_card_panel.h"
#include "menus/lobby/lobby_builder.h"
#include "menus/lobby/main_lobby_panel.h"
#include "platform/services/recording_backend_client.h"
#include "menus/menu_links.h"
#include "platform/engine/headless.h"
#include "platform/ui/input_sim.h"
#include "../match/support.h"

namespace {

using MirellFramework::ApplicationController;
using BP = BoardPosition;

// Both fixtures build their device from these options, so the positions that the input simulator
// computes refer to one portrait screen of 1080 by 1920.
engine::DeviceOptions Options() {
  engine::DeviceOptions o;
  o.resourcesRoot = HOCKEY_DATA_DIR;
  o.facts.screenWidth = 1080;
  o.facts.screenHeight = 1920;
  return o;
}

// Builds a figure whose season 2 and code 7 read "S2:07" on the card until a test overrides them.
// Fields not set here keep what MakeFigure gave them, so tests about a particular statistic set it
// themselves.
FigurePtr Card(uint32_t id, FigureType type, int points) {
  FigurePtr f = MakeFigure(id, type, "Figure " + std::to_string(id));
  f->points = points;
  f->logo = "hbg";
  f->season = 2;
  f->code = 7;
  f->shot = 3;
  f->pass = 3;
  return f;
}

// Stands in for the game's handler and records each placing command as figure id and position, so
// a test can tell that a gesture led to a placement without the board changing here. It registers
// itself on construction, so it has to be created after SetUp has added the ApplicationController.
struct Placed : MirellFramework::ICommandHandler<PlaceFigureOnBoardCommand> {
  std::vector<std::pair<uint32_t, BoardPosition>> seen;
  Placed() { ApplicationController::Commands().RegisterHandler<PlaceFigureOnBoardCommand>(this); }
  ~Placed() override {
    // Unregistering goes through the application controller, so it is skipped when no device is
    // current any more.
    if (engine::Device::CurrentOrNull()) ApplicationController::Commands().UnregisterHandler<PlaceFigureOnBoardCommand>(this);
  }
  void Execute(PlaceFigureOnBoardCommand& c) override { seen.emplace_back(c.figure->id, c.position); }
};

// Reads the translation key rather than the displayed words, so the checks don't depend on the
// language. A text without a translator gives an empty string instead of a null access.
std::string KeyOf(const engine::Ref<engine::Text>& text) {
  auto* translator = text->gameObject()->GetComponent<MirellFramework::TextTranslator>();
  return translator ? translator->translationKey() : "";
}

class FigureCardTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h{Options()};
  // Members are built in this order and destroyed in reverse: the scope needs the device to exist,
  // and the users and scene objects declared below are released while the scope still stands.
  engine::DeviceScope scope{h.device()};
  engine::InputSimulator input{h};
  UserPtr owner = std::make_shared<User>(std::string("owner"));
  UserPtr proxy = std::make_shared<User>(std::string("proxy"));
  MatchSceneObjects objects;
  FigureStatsCardPanel* card = nullptr;

  // The order matters: the controller component exists before the users are registered with it,
  // and the menu links are installed before the match scene is built. One frame then runs before a
  // test body looks at the scene.
  void SetUp() override {
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<ApplicationController>();
    app->AddComponent<MirellFramework::LanguageManager>();
    app->AddComponent<MirellFramework::SoundManager>();
    engine::GameObject::Create("MatchManager")->AddComponent<MatchManager>();
    GameConfiguration::instance();
    owner->isOwner = true;
    ApplicationController::Registry().Register(owner, "OWNER");
    ApplicationController::Registry().Register(proxy, "PROXY");
    GameCore::GameReset();
    InstallMenuLinks();
    objects = BuildMatchScene(false);
    h.StepFrame();
  }
  // Opens the card through the model link, the route by which match code reaches the menu, and not
  // by calling the panel directly. Without a user the card is shown for the owner. The result can
  // be null, so callers assert it before reading fields.
  FigureStatsCardPanel* Show(const FigurePtr& f, UserPtr user = nullptr) {
    ModelLinks::Current().showFigureStatsCard(user ? user : owner, f);
    return FigureStatsCardPanel::CurrentOrNull();
  }
  // Counts pucks by their own active flag, not by whether they can be seen on screen, so a hidden
  // bar is counted by the same measure as a visible one.
  static int Shown(const std::vector<engine::Ref<engine::Image>>& pucks) {
    int n = 0;
    for (const auto& p : pucks) n += p->gameObject()->activeSelf() ? 1 : 0;
    return n;
  }
  // Leaves out inactive children of the list, so index 0 is the first card in use. The list is
  // read anew at each call, which matters after the chooser has been closed and opened again.
  std::vector<FigureSelectionElement*> Cards() {
    std::vector<FigureSelectionElement*> out;
    for (engine::GameObject* c : FigureSelectionPanel::CurrentOrNull()->_listContent->children())
      if (c->activeSelf()) out.push_back(c->GetComponent<FigureSelectionElement>());
    return out;
  }
};

TEST_F(FigureCardTest, PointsCodesAndTypes) {
  struct Case {
    int points, season, code;
    uint32_t id;
    const char* key;
    const char* seasonCode;
  };
  // 0 and 1 point take the singular key, 2 and 9 the plural one. Codes are padded to two digits,
  // so 7 becomes "07" and 12 stays as it is. The last two rows share season 0 and code 7, so the
  // figure's id alone decides between "SE-S3:07" and the unpadded "EE:7".
  for (const Case& c : {Case{0, 2, 7, 10, "statCard_txt_point", "S2:07"}, Case{1, 3, 12, 11, "statCard_txt_point", "S3:12"},
                        Case{2, 0, 7, 12, "statCard_txt_points", "SE-S3:07"}, Case{9, 0, 7, 44, "statCard_txt_points", "EE:7"}}) {
    FigurePtr f = Card(c.id, FigureType::FORWARD | FigureType::DEFENDER, c.points);
    f->season = c.season;
    f->code = c.code;
    card = Show(f);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isOpen());
    EXPECT_EQ(KeyOf(card->_points), c.key) << c.points;
    EXPECT_EQ(card->_seasonCode->text, c.seasonCode);
  }
  // The card still shows the figure of the last row. Each row combines both type flags, so the
  // joining word must be there.
  EXPECT_NE(card->_type->text.find(MirellFramework::LanguageManager::Text("global_lowerCase_and")), std::string::npos)
      << "both type words joined: " << card->_type->text;
}

// The name and the card's glow in the quality's colour; every quality but the common one gives
// the name a dark outline, which keeps the light colours readable on the card's light frame.
TEST_F(FigureCardTest, TheNameTakesTheQualitysColourAndOutline) {
  // The outline value is the alpha of a black outline, 0 meaning none. Common and special edition
  // share the same black, yet just the second is outlined, so the outline has to follow the
  // quality and can't be worked out from the colour.
  const struct {
    FigureQuality quality;
    engine::Color colour;
    float outline;
  } cases[] = {{FigureQuality::COMMON, engine::Color::FromRGBA8(0, 0, 0), 0},
               {FigureQuality::UNCOMMON, engine::Color::FromRGBA8(127, 136, 148), 0.5f},
               {FigureQuality::RARE, engine::Color::FromRGBA8(181, 140, 61), 0.5f},
               {FigureQuality::SPECIALEDITION, engine::Color::FromRGBA8(0, 0, 0), 0.5f}};
  for (const auto& c : cases) {
    FigurePtr f = Card(12, FigureType::FORWARD, 2);
    f->quality = static_cast<int>(c.quality);
    card = Show(f);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->_name->color, c.colour) << static_cast<int>(c.quality);
    EXPECT_EQ(card->_bgGlow->color, c.colour) << static_cast<int>(c.quality);
    EXPECT_EQ(card->_name->outlineColor, engine::Color(0, 0, 0, c.outline)) << static_cast<int>(c.quality);
  }
}

// Background, picture, code line and code colour by season and edition (sprites by file stem).
TEST_F(FigureCardTest, SeasonArtAndCodes) {
  // One row gives the inputs (season, figure id, edition) and the sprite names and code text
  // expected from them. The figure's code stays 7 throughout, so differences in the code line come
  // from the season, id or edition.
  struct Case {
    int season;
    uint32_t id;
    const char* edition;
    const char* background;
    const char* picture;
    const char* code;
    bool darkCode;
  };
  // A picture named "12" is the figure's own, found by its id; the other names are pictures shared
  // by a season or edition. An edition names both the background and the code line, without
  // padding: season 6 with "dGold" reads "dGold:7", while season 6 without one falls back to the
  // background "none" and "S6:07". The season -1 row shows that an edition needs no regular
  // season.
  const Case cases[] = {
      {0, 12, "", "season0", "SPECIAL_EDITION_en", "SE-S3:07", false},
      {0, 44, "", "exclusive", "EXCLUSIVE_EDITION", "EE:7", false},
      {1, 12, "", "none", "12", "S1:07", false},
      {2, 12, "", "season2", "NEXT_GENERATION", "S2:07", false},
      {3, 12, "", "season3", "2016-2017", "S3:07", true},
      {4, 12, "", "season4", "12", "S4:07", true},
      {5, 12, "", "season5", "12", "S5:07", false},
      {7, 12, "", "season7", "12", "S7:07", false},
      {6, 12, "dGold", "dGold", "12", "dGold:7", false},
      {6, 12, "", "none", "12", "S6:07", false},
      {-1, 12, "dFrost", "dFrost", "12", "dFrost:7", true},
  };
  for (const Case& c : cases) {
    FigurePtr f = Card(c.id, FigureType::FORWARD, 2);
    f->season = c.season;
    f->edition = c.edition;
    card = Show(f);
    ASSERT_NE(card, nullptr);
    // Both sprites are asserted first, because the next lines read their names through the
    // pointers.
    ASSERT_TRUE(card->_background->sprite && card->_figureImage->sprite) << c.season << c.edition;
    EXPECT_EQ(card->_background->sprite->name(), c.background) << "season " << c.season << " " << c.edition;
    EXPECT_EQ(card->_figureImage->sprite->name(), c.picture) << "season " << c.season << " " << c.edition;
    EXPECT_EQ(card->_seasonCode->text, c.code) << "season " << c.season << " " << c.edition;
    // Compares two truths: the code must be black exactly when the row says so. For the light rows
    // it is enough that the colour isn't black.
    EXPECT_EQ(card->_seasonCode->color == engine::Color::FromRGBA8(0, 0, 0), c.darkCode) << "season " << c.season;
  }
}

// Pucks of one bar by value and hot-or-cold delta, on ten slots.
TEST_F(FigureCardTest, BarsByValueAndDelta) {
  // The columns base, hot and cold are the numbers of pucks shown of each kind; firstMark is the
  // slot index, from 0, of the first hot or cold puck, and -1 means there is none to check.
  struct Case {
    int value, delta;
    bool listed;
    int base, hot, cold;
    bool automatic;
    int firstMark;
  };
  // The value already includes the delta. 5 with +2 shows 3 base pucks and hot ones in slots 3 and
  // 4; 5 with -2 shows 5 base pucks and the lost ones in slots 5 and 6. The bar ends at ten slots,
  // so 9 with -3 has room for one cold puck, in slot 9. A value of 10 shows the automatic mark
  // instead of base pucks, and +2 then lights slots 8 and 9.
  const Case cases[] = {
      {0, 0, true, 0, 0, 0, false, -1},  {5, 0, true, 5, 0, 0, false, -1},   {9, 0, true, 9, 0, 0, false, -1},
      {10, 0, true, 0, 0, 0, true, -1},  {5, 2, true, 3, 2, 0, false, 3},    {5, -2, true, 5, 0, 2, false, 5},
      {9, 1, true, 8, 1, 0, false, 8},   {9, -3, true, 9, 0, 1, false, 9},   {10, 2, true, 0, 2, 0, true, 8},
      {5, 2, false, 5, 0, 0, false, -1},
  };
  for (const Case& c : cases) {
    FigurePtr f = Card(60, FigureType::FORWARD, 2);
    f->shot = c.value;
    // The flag is set for the unlisted row too, which proves that the flag without a table entry
    // leaves the bar plain.
    f->hotOrCold = c.delta != 0;
    auto& table = GameConfiguration::instance().HotAndColdDictionary;
    // The table belongs to the shared configuration and each row uses id 60, so the entry of the
    // row before must go first or its delta would reach this row.
    table.erase(60);
    if (c.listed && c.delta != 0) {
      HotAndColdFigure delta;
      delta.shot = c.delta;
      table[60] = delta;
    }
    card = Show(f);
    auto* skill = card->_shot->gameObject()->GetComponent<SkillPanel>();
    // Asserted before the counts, since marks are read below by slot index up to 9.
    ASSERT_EQ(skill->basePucks.size(), 10u);
    const std::string row = std::to_string(c.value) + " " + std::to_string(c.delta) + (c.listed ? "" : " unlisted");
    // The bar itself disappears at 0, which is why the first row expects no pucks and no automatic
    // mark.
    EXPECT_EQ(card->_shot->gameObject()->activeSelf(), c.value > 0) << row;
    EXPECT_EQ(Shown(skill->basePucks), c.base) << row;
    EXPECT_EQ(Shown(skill->hotPucks), c.hot) << row;
    EXPECT_EQ(Shown(skill->coldPucks), c.cold) << row;
    EXPECT_EQ(card->_shot->gameObject()->Find("AutomaticSucces")->activeSelf(), c.automatic) << row;
    if (c.firstMark >= 0) {
      // The sign of the delta picks which of the two puck lists carries the mark; both are indexed
      // by the same slots.
      const auto& marks = c.delta > 0 ? skill->hotPucks : skill->coldPucks;
      EXPECT_TRUE(marks[c.firstMark]->gameObject()->activeSelf()) << row;
    }
  }
}

TEST_F(FigureCardTest, InAMatchTheCardHidesTheQuitButtonUntilItCloses) {
  LeaveGameWindow* quit = LeaveGameWindow::CurrentOrNull();
  ASSERT_NE(quit, nullptr);
  // A lambda, so that the button's state is read again at each check as the card opens and closes.
  auto shown = [&] { return quit->_leaveGameGame->gameObject()->activeSelf(); };
  EXPECT_TRUE(shown());
  card = Show(Card(10, FigureType::FORWARD, 2));
  EXPECT_FALSE(shown());
  card->_closeButton->Press();
  EXPECT_FALSE(card->isOpen());
  EXPECT_TRUE(shown());
}

// Several bars of one figure at once, where the table test above varies just the shot bar. The
// figure is a pure defender with a faceoff of 0, the one case here in which a zero statistic keeps
// its bar.
TEST_F(FigureCardTest, StatisticBars) {
  FigurePtr f = Card(20, FigureType::DEFENDER, 2);
  f->shot = 6;
  f->pass = 3;
  f->interception = 10;
  f->faceoff = 0;
  f->shortpass = 0;
  f->hotOrCold = true;
  HotAndColdFigure delta;
  delta.shot = 2;
  delta.pass = -1;
  // The entry is keyed by figure id, so it must match the id given to Card above. The shot of 6
  // with +2 then splits into 4 base pucks and hot ones in slots 4 and 5, and the pass of 3 with -1
  // puts its cold puck in slot 3, right after the base ones.
  GameConfiguration::instance().HotAndColdDictionary[20] = delta;
  card = Show(f);
  auto pucks = [&](const engine::Ref<engine::Image>& bar) { return bar->gameObject()->GetComponent<SkillPanel>(); };
  EXPECT_EQ(Shown(pucks(card->_shot)->basePucks), 4);
  EXPECT_EQ(Shown(pucks(card->_shot)->hotPucks), 2);
  EXPECT_TRUE(pucks(card->_shot)->hotPucks[5]->gameObject()->activeSelf());
  EXPECT_EQ(Shown(pucks(card->_pass)->basePucks), 3);
  EXPECT_EQ(Shown(pucks(card->_pass)->coldPucks), 1);
  EXPECT_TRUE(pucks(card->_pass)->coldPucks[3]->gameObject()->activeSelf()) << "the fourth slot";
  EXPECT_TRUE(card->_interception->gameObject()->Find("AutomaticSucces")->activeSelf());
  EXPECT_EQ(Shown(pucks(card->_interception)->basePucks), 0);
  EXPECT_FALSE(card->_shortPass->gameObject()->activeSelf()) << "a statistic of 0 hides its bar";
  EXPECT_TRUE(card->_faceOff->gameObject()->activeSelf()) << "except the faceoff bar of a pure defender";
  EXPECT_EQ(Shown(pucks(card->_faceOff)->basePucks), 0);
}

// Pressing the button changes the owner's list and closes the card, so the card has to be opened
// again before the second press. The button's caption is checked on each opening and follows the
// list as it then stands.
TEST_F(FigureCardTest, TheFavouriteToggle) {
  FigurePtr f = Card(30, FigureType::FORWARD, 2);
  card = Show(f);
  EXPECT_EQ(KeyOf(card->_favoriteButtonText), "statCard_btn_addFavorite");
  card->_favoriteButton->Press();
  EXPECT_EQ(owner->favoriteFigures(), std::vector<uint32_t>{30});
  EXPECT_FALSE(card->isOpen());
  card = Show(f);
  EXPECT_EQ(KeyOf(card->_favoriteButtonText), "statCard_btn_removeFavorite");
  card->_favoriteButton->Press();
  EXPECT_TRUE(owner->favoriteFigures().empty());
  // Checks the stored setting as well as the list in memory: removing the last favourite must
  // remove the key, not store an empty value.
  EXPECT_FALSE(h->settings().HasKey("favorites")) << "an empty list is deleted";
}

// The tutorial's first placement: the stats-card step with the tapping hand, the card tutorial's
// three taps, then the placing step with the swiping hand.
TEST_F(FigureCardTest, TheTutorialsOpenings) {
  // Set after SetUp has built an ordinary match scene, and before the placing event is published,
  // so that the openings below run as tutorial steps.
  objects.scene->isTutorial = true;
  owner->ownedFigures = {Card(40, FigureType::FORWARD, 1), Card(41, FigureType::FORWARD, 2)};
  TutorialMessagePanel* tutorial = TutorialMessagePanel::CurrentOrNull();
  FigureSelectionPanel* chooser = FigureSelectionPanel::CurrentOrNull();
  PlayerPosition* slot = PlayerPositionsPanel::CurrentOrNull()->GetPlayerPosition(BP::OWNER_FORWARD_2);
  // Registered before the first gesture, so that a placement made too early would be recorded and
  // fail the check after the first drag.
  Placed commands;
  // Offers the owner the figures 40 and 41, the same ids as in ownedFigures above. Tapping a slot
  // afterwards opens the chooser with them.
  MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<PlaceFigureOnBoardEvent>(
                                                           PlayerType::OWNER, std::vector<uint32_t>{40, 41}, std::vector<uint32_t>{}));
  input.Tap(input.CenterOf(slot->gameObject()));
  // Time has to pass before card positions are read, because the chooser slides in and a position
  // taken too soon would miss the card.
  h.Advance(0.3);
  EXPECT_EQ(tutorial->_messageText->text, MirellFramework::LanguageManager::Text("tutorial_checkStatCard_1"));
  EXPECT_TRUE(tutorial->swipePanel->isShown());
  // A card cannot be dragged; a tap opens the figure card and its tutorial.
  engine::Vector2 at = input.CenterOf(Cards()[0]->gameObject());
  // The same upward drag places a figure in the second half of the test, so the missing command
  // here comes from the tutorial step and not from the gesture.
  input.Drag({at, at + engine::Vector2{0, 900}}, 6);
  EXPECT_TRUE(commands.seen.empty());
  input.Tap(at);
  card = FigureStatsCardPanel::CurrentOrNull();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->isOpen());
  EXPECT_EQ(tutorial->_messageText->text, MirellFramework::LanguageManager::Text("tutorial_checkStatCard_2"));
  // Opening the card has already shown message 2, so the first two taps bring messages 3 and 4,
  // and the third tap, after the loop, ends the card tutorial.
  for (const char* key : {"tutorial_checkStatCard_3", "tutorial_checkStatCard_4"}) {
    // Calls the handler directly, as a click on the tutorial panel would. The temporary event data
    // lives until the end of the statement, long enough for the call.
    tutorial->OnPointerClick(*std::make_unique<engine::PointerEventData>());
    EXPECT_EQ(tutorial->_messageText->text, MirellFramework::LanguageManager::Text(key));
  }
  tutorial->OnPointerClick(*std::make_unique<engine::PointerEventData>());
  // The last tap does three things: it records the step as seen, closes the card, and moves on to
  // the message for placing. The recorded step is what sends the next opening straight to placing.
  EXPECT_TRUE(owner->HasSeenRequiredTutorialStep(TutorialSteps::checkFigureStats));
  EXPECT_FALSE(card->isOpen());
  EXPECT_EQ(tutorial->_messageText->text, MirellFramework::LanguageManager::Text("tutorial_placeFigure_2")) << "TriggerTutorial";
  // The next opening: the cards can be dragged but open nothing.
  chooser->Hide();
  h.Advance(0.3);
  input.Tap(input.CenterOf(slot->gameObject()));
  h.Advance(0.3);
  EXPECT_EQ(tutorial->_messageText->text, MirellFramework::LanguageManager::Text("tutorial_placeFigure_2"));
  // The position is taken again because the chooser has been hidden and reopened since the first
  // reading.
  at = input.CenterOf(Cards()[0]->gameObject());
  input.Tap(at);
  EXPECT_FALSE(card->isOpen());
  input.Drag({at, at + engine::Vector2{0, 900}}, 6);
  // Exactly one command in the whole test: neither the drag of the first opening nor the tap just
  // before may add another. Its position is the slot whose tap opened the chooser.
  ASSERT_EQ(commands.seen.size(), 1u);
  EXPECT_EQ(commands.seen[0].second, BP::OWNER_FORWARD_2);
}

TEST_F(FigureCardTest, FastTestModePlacesTheFirstAvailableFigureAtOnce) {
  // The mode is set through a static function and isn't part of the fixture, so the test turns it
  // off again in its last line.
  GameConfiguration::fastTestMode(true);
  owner->ownedFigures = {Card(50, FigureType::FORWARD, 3), Card(51, FigureType::FORWARD, 1)};
  Placed commands;
  // The event offers 50 alone; 51 is owned but not on offer, so it must not be placed.
  MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<PlaceFigureOnBoardEvent>(
                                                           PlayerType::OWNER, std::vector<uint32_t>{50}, std::vector<uint32_t>{}));
  // The tap on the slot is the sole input: the command must follow without a card being dragged or
  // chosen.
  input.Tap(input.CenterOf(PlayerPositionsPanel::CurrentOrNull()->GetPlayerPosition(BP::OWNER_FORWARD_1)->gameObject()));
  h.Advance(0.3);
  ASSERT_EQ(commands.seen.size(), 1u);
  EXPECT_EQ(commands.seen[0].first, 50u) << "the first available in list order";
  EXPECT_EQ(FigureSelectionPanel::CurrentOrNull()->offset(), 0) << "never slides in";
  GameConfiguration::fastTestMode(false);
}

// The card in the menu: on the locker page a trader's accepted trades are read, and an answer that
// applied some closes the card and shows them; elsewhere, or over the most-wanted panel, nothing
// is asked.
class FigureCardInTheMenuTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h{Options()};
  engine::DeviceScope scope{h.device()};
  // Shared with the device, so the test can look through the requests that the menu sends and
  // answer them by hand, at the moment it chooses.
  std::shared_ptr<engine::services::RecordingBackendClient> client =
      std::make_shared<engine::services::RecordingBackendClient>(true);
  UserPtr owner = std::make_shared<User>(std::string("owner"));
  FigureStatsCardPanel* card = nullptr;
  MostWantedPanel* mostWanted = nullptr;

  void SetUp() override {
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<ApplicationController>();
    app->AddComponent<MirellFramework::LanguageManager>();
    app->AddComponent<MirellFramework::SoundManager>();
    h->Set<engine::services::BackendClient>(client);
    // Called for its effect: the figures looked up by id through figuresInfos further down have to
    // be loaded first.
    GameConfiguration::GetFigures();
    // The builder runs when the scene is loaded, so card stays null until then. The scan for
    // panels comes last, after the lobby and the card exist, so that it can find them.
    h->scenes().RegisterBuilder("Menu", [this](engine::Scene&) {
      engine::Canvas* canvas = engine::ui::CreateCanvas("MenuCanvas");
      BuildLobby(canvas);
      card = FigureStatsCardPanel::Create(canvas->gameObject());
      engine::GameObject::Create("UI")->AddComponent<MirellFramework::UI::UIManager>()->ScanForPanels();
    });
    h->scenes().LoadScene("Menu");
    h.StepFrame();
    // The lobby's panel; it stays open only with figures to show.
    mostWanted = MirellFramework::UI::UIManager::Current()->GetPanel<MostWantedPanel>();
    // Names figure 1 as most wanted, the figure used throughout these tests, so the panel has
    // something to show when a row opens it.
    h->settings().SetString("MostWantedPlayers", R"({"rare":[1]})");
    owner->isOwner = true;
    owner->ownedFigures = {GameConfiguration::figuresInfos().Find(1)};
    ApplicationController::Registry().Register(owner, "OWNER");
    // The backend manager gets the same user object as the registry, so trades that it applies
    // show up in the owner checked by the tests.
    PlayFabManager::Instance()._user = owner;
  }
  // Opens the panel first and fills it afterwards. It works on the card created in the menu scene
  // and doesn't go through the match's model link.
  void Open(const FigurePtr& f) {
    card->Open();
    card->InitPanel(owner, f);
  }
};

TEST_F(FigureCardInTheMenuTest, OnTheLockerPageATradersAcceptedTradesComeFirst) {
  // The answer has three states: null means no request is expected, an empty string a request
  // answered without trades, and other text the stored trades themselves.
  struct Case {
    const char* name;
    bool lockerPage, offers, mostWantedOpen;
    const char* answer;  // none: nothing is asked
    bool closed;
  };
  const Case cases[] = {
      {"an accepted trade", true, true, false, R"([{"kind":"0","player":"7","other":"9"}])", true},
      {"none accepted", true, true, false, "", false},
      {"no offers", true, false, false, nullptr, false},
      {"another page", false, true, false, nullptr, false},
      {"over the most-wanted panel", true, true, true, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // currentPage returns a reference, so it can be assigned to. One less than the locker's index
    // serves as a different page.
    MainLobbyPanel::currentPage() = c.lockerPage ? MainLobbyPanel::LockerPage() : MainLobbyPanel::LockerPage() - 1;
    owner->TradingOffers = c.offers ? std::vector<uint32_t>{9} : std::vector<uint32_t>{};
    if (c.mostWantedOpen) mostWanted->Open();
    else mostWanted->Close();
    // The client keeps the requests of earlier rows, so each row compares with the count taken
    // just before its own opening.
    const size_t before = client->RequestsOf("GetUserData").size();
    Open(GameConfiguration::figuresInfos().Find(1));
    // The trade buttons depend on the page and the most-wanted panel but not on the offers: the
    // row without offers still shows them.
    EXPECT_EQ(card->_buttonsPanel->activeSelf(), c.lockerPage && !c.mostWantedOpen) << "the trade buttons";
    const auto asked = client->RequestsOf("GetUserData");
    // Asserted, since answering below takes the last request in the list and would otherwise
    // answer one that belongs to something else.
    ASSERT_EQ(asked.size(), before + (c.answer ? 1 : 0));
    if (c.answer) {
      nlohmann::json data = nlohmann::json::object();
      // For the empty answer the key is left out altogether, which is how a player with no
      // accepted trades is represented here.
      if (*c.answer) data["AcceptedTrades"] = {{"Value", c.answer}};
      client->Succeed(client->requests().size() - 1, {{"Data", data}});
    }
    EXPECT_EQ(card->isOpen(), !c.closed);
    if (c.closed) {
      // The trade has moved on from the user's AcceptedTrades into the log, so the list on the
      // user is empty and the same trade isn't waiting there to be applied again.
      EXPECT_EQ(PlayFabManagerTrading::Instance().AcceptedTradesLog.size(), 1u) << "shown, then logged";
      EXPECT_TRUE(owner->AcceptedTrades.empty());
    }
    // Closes the card for the rows in which it stayed open, so that each row starts from a closed
    // one.
    card->Close();
  }
}

TEST_F(FigureCardInTheMenuTest, TheFavouriteToggleRebuildsTheLocker) {
  MainLobbyPanel::currentPage() = MainLobbyPanel::LockerPage();
  LockerPanel* locker = LockerPanel::CurrentOrNull();
  ASSERT_NE(locker, nullptr);
  FigurePtr f = GameConfiguration::figuresInfos().Find(1);
  // The first round adds figure 1 to the favourites and the second removes it. The card is opened
  // anew in each round.
  for (int i = 0; i < 2; ++i) {
    Open(f);
    card->_favoriteButton->Press();
  }
  EXPECT_TRUE(owner->favoriteFigures().empty());
  EXPECT_FALSE(h->settings().HasKey("favorites")) << "as before";
  // One rebuild for each press, on adding as well as on removing; opening the card causes none.
  EXPECT_EQ(locker->rebuilds, 2);
}

}  // namespace
