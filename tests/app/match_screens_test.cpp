// The match's screens as a player sees them, from the software renderer at both screen shapes:
// the loading screen, the presentation at rest, the board during an aim with the chooser up. The pictures are kept under screenshots/ in
// the test's build folder.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "match/model/game_configuration.h"
#include "match/flow/match_events.h"
#include "match/model/match_record.h"
#include "match/model/user.h"
#include "match/scene/dice_component.h"
#include "match/scene/dices_controller.h"
#include "match/scene/dices_panel.h"
#include "match/scene/game_message_panel.h"
#include "match/scene/game_scene_manager.h"
#include "match/scene/game_timer.h"
#include "match/scene/main_hud_panel.h"
#include "match/flow/match_events.h"
#include "match/model/game_core.h"
#include "framework/core/object_extensions.h"
#include "match/model/model_links.h"
#include "match/scene/figure_selection_panel.h"
#include "menus/figure_stats_card_panel.h"
#include "menus/menu_links.h"
#include "match/scene/player_position.h"
#include "match/scene/player_positions_panel.h"
#include "match/scene/loading_screen_game.h"
#include "match/scene/match_scene.h"
#include "match/scene/players_presentation_panel.h"
#include "match/scene/swap_players_panel.h"
#include "platform/engine/headless.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"

namespace {

using MirellFramework::ApplicationController;

// A screen size in pixels, used both for the device's reported screen and for the renderer's
// picture.
struct Shape {
  int width, height;
};

// Gives each test a fresh device with a software renderer of the same size, the application's own
// components and loaded English texts. A test builds its screen, lets frames pass so that it is
// drawn, then checks the components' state, the amount drawn and that the picture could be saved.
// The pictures are not compared with stored ones.
class MatchScreens : public ::testing::TestWithParam<Shape> {
 protected:
  // Static because it is called while h, the first member, is still being built.
  static engine::DeviceOptions Options(Shape s) {
    engine::DeviceOptions o;
    o.resourcesRoot = HOCKEY_DATA_DIR;
    o.facts.screenWidth = s.width;
    o.facts.screenHeight = s.height;
    return o;
  }
  // The renderer is handed to the UI system before the first frame, so that frame and the later
  // ones are drawn into the picture that Drawn and SavePng read.
  MatchScreens() : h(Options(GetParam())), scope(h.device()), renderer(GetParam().width, GetParam().height) {
    engine::UiSystem::Current().SetRenderer(&renderer);
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<ApplicationController>();
    app->AddComponent<MirellFramework::LanguageManager>();
    app->AddComponent<MirellFramework::SoundManager>();
    GameConfiguration::instance();
    // The language manager starts in the first frame and loads English, as at the game's start.
    h.StepFrame();
  }
  // The size in the name keeps the two shapes from overwriting each other: "match_loading" becomes
  // screenshots/match_loading_1080x1920.png. The path is relative to the working directory.
  std::string File(const std::string& name) const {
    return "screenshots/" + name + "_" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height) + ".png";
  }
  // The share of the picture's pixels that differ from its top-left one: a blank screen has none.
  double Drawn() const {
    // The corner stands for the background, so a screen of one flat colour gives 0 whatever that
    // colour is.
    const engine::Color corner = renderer.PixelAt(0, 0);
    // The share is estimated on a grid with a step of 16 pixels: 1080x1920 gives 68 columns and
    // 120 rows, so 8160 samples.
    int differ = 0, total = 0;
    for (int y = 0; y < GetParam().height; y += 16)
      for (int x = 0; x < GetParam().width; x += 16) {
        engine::Color c = renderer.PixelAt(x, y);
        ++total;
        // The channel differences are summed, so 0.02 in each of the three gives 0.06 and counts
        // as different, while 0.02 in one alone does not. Alpha is not compared.
        if (std::abs(c.r - corner.r) + std::abs(c.g - corner.g) + std::abs(c.b - corner.b) > 0.05f) ++differ;
      }
    // The cast prevents integer division, which would give 0 for nearly every picture. The total
    // cannot be zero, as the corner itself is sampled.
    return static_cast<double>(differ) / total;
  }
  // The order of these members matters: the scope is made from the device, so h has to be built
  // before it and destroyed after it.
  engine::HeadlessDevice h;
  engine::DeviceScope scope;
  engine::SoftwareRenderer renderer;
};

// Checks the texts of the loading screen for a ranked game and that something was drawn. The first
// frame passes before the texts are set, the second draws them.
TEST_P(MatchScreens, LoadingScreen) {
  auto owner = std::make_shared<User>(std::string("owner"));
  owner->isOwner = true;
  ApplicationController::Registry().Register(owner, "OWNER");
  engine::GameObject* screen = engine::Instantiate(*MakeLoadingScreenGameTemplate());
  h.StepFrame();
  auto* loading = screen->GetComponent<LoadingScreenGame>();
  loading->UpdateGameTypeText(GameType::ranked);
  loading->SetCurrentProgress(0.6f, MirellFramework::LanguageManager::Text("loading_txt_connecting"));
  h.StepFrame();
  // The user has nothing set beyond isOwner, so this is the league shown for a new player.
  EXPECT_EQ(loading->_leagueType->text, "LEAGUE 8");
  EXPECT_EQ(loading->_OnclickCancel->gameObject()->Find("Text")->GetComponent<engine::Text>()->text, "CANCEL");
  // At 1080x1920 more than 2448 of the 8160 samples must differ from the corner, which a blank or
  // nearly blank screen cannot reach.
  EXPECT_GT(Drawn(), 0.3);
  EXPECT_TRUE(renderer.SavePng(File("match_loading")));
}

// Opens the presentation of both players and checks it once its cards have stopped moving.
TEST_P(MatchScreens, PresentationAtRest) {
  engine::GameObject::Create("MatchManager")->AddComponent<MatchManager>();
  auto owner = std::make_shared<User>(std::string("owner"));
  owner->isOwner = true;
  owner->setDisplayName("Alice");
  owner->setIcon(static_cast<Logo>(3));
  auto proxy = std::make_shared<User>(std::string("proxy"));
  // Another player's name shows as plain text.
  proxy->setDisplayName("<color=red>Bruno</color>");
  proxy->setIcon(static_cast<Logo>(12));
  ApplicationController::Registry().Register(owner, "OWNER");
  ApplicationController::Registry().Register(proxy, "PROXY");
  MatchSceneObjects objects = BuildMatchScene();
  objects.scene->ShowArena(3, true);
  PlayersPresentationPanel* panel = PlayersPresentationPanel::CurrentOrNull();
  panel->Open();
  panel->ShowPlayersInfos();
  panel->GameSceneLoadingDone();
  // The panel is opened, filled and told that loading is done before time runs; checking the
  // cards' places sooner could catch them on the move.
  h.Advance(1.5);
  // With rich text off, the tags in the opponent's name are shown as letters instead of colouring
  // it.
  EXPECT_FALSE(panel->_opponentTeam->richText);
  // At rest both cards stand inside the reference canvas's width.
  for (engine::GameObject* card : {panel->_opponentPanel.Get(), panel->_localPanel.Get()}) {
    const engine::RectTransform& rt = card->rectTransform();
    // The limit is 540 - 20 = 520 from the middle to the card's outer edge, so a card 400 wide may
    // stand at most 320 from the centre.
    EXPECT_LE(std::abs(rt.anchoredPosition.x) + rt.sizeDelta.x / 2, 1080 / 2 - 20) << card->name();
  }
  EXPECT_EQ(panel->_typeOfGame->text, MirellFramework::LanguageManager::Text("gameType_upperCase_trainingGame"));
  // If Text gave back the key itself, the comparison above would still pass; this one would not.
  EXPECT_NE(panel->_typeOfGame->text, "gameType_upperCase_trainingGame") << "the English texts are loaded";
  EXPECT_GT(Drawn(), 0.3);
  EXPECT_TRUE(renderer.SavePng(File("match_presentation")));
}

// The head-up display during play with both dice rows: faces, a clickable die's outline and a
// faded die.
TEST_P(MatchScreens, HeadUpDisplayAndDiceDuringPlay) {
  engine::GameObject::Create("MatchManager")->AddComponent<MatchManager>();
  auto owner = std::make_shared<User>(std::string("owner"));
  owner->isOwner = true;
  owner->setDisplayName("Alice");
  owner->setIcon(static_cast<Logo>(3));
  owner->setBanner(Banner::gold);
  auto proxy = std::make_shared<User>(std::string("proxy"));
  proxy->setDisplayName("<color=red>Bruno</color>");
  proxy->setIcon(static_cast<Logo>(12));
  proxy->setBanner(Banner::silver);
  ApplicationController::Registry().Register(owner, "OWNER");
  ApplicationController::Registry().Register(proxy, "PROXY");
  MatchSceneObjects objects = BuildMatchScene();
  objects.scene->ShowArena(3, true);
  MainHUDPanel* hud = MainHUDPanel::CurrentOrNull();
  ASSERT_NE(hud, nullptr);
  hud->SetProxy();
  EXPECT_FALSE(hud->_usernameProxy->richText) << "another player's name is plain text";
  ApplicationController::Events().Publish(std::make_shared<OnGameResetEvent>());
  hud->_timeLeftPanel->SetActive(true);
  objects.timer->StartTimer();
  hud->SetTurn(PlayerType::OWNER);
  // A setting of the configuration, not of this scene, so the test turns it off again at its end.
  GameConfiguration::fastTestMode(true);
  // The first row is OWNER's and the second PROXY's, with the die's index as the column. OWNER's
  // die 2 is the WINNINGEXTRA one, which is expected to flash below.
  const Dice faces[2][4] = {{Dice::WINNING, Dice::LOSING, Dice::WINNINGEXTRA, Dice::WINNING},
                            {Dice::LOSING, Dice::WINNING, Dice::WINNING, Dice::LOSING}};
  for (PlayerType side : {PlayerType::OWNER, PlayerType::PROXY}) {
    // Each side is cleared, told to expect four dice and given its four results before its roll is
    // announced, so the roll begins with the results in place.
    objects.dice->Clear(side);
    objects.dice->SetInfo(side, nullptr, 4, 0, 0, 0, false, true);
    for (int i = 0; i < 4; ++i) objects.dice->AppendDice(side, DiceResult(faces[side == PlayerType::OWNER ? 0 : 1][i], i), {});
    BeginDicesRollEvent begin(side);
    ApplicationController::Events().Publish(std::make_shared<BeginDicesRollEvent>(begin));
  }
  // Fading comes after both rolls have begun, and on the other side's row, so it does not touch
  // the die whose flashing is checked.
  objects.dice->GetVisualDice(PlayerType::PROXY, 2)->SetFadeOut(true);
  h.Advance(0.4);
  EXPECT_TRUE(objects.dice->GetVisualDice(PlayerType::OWNER, 2)->view->flashing()) << "the fire puck is offered";
  EXPECT_GT(Drawn(), 0.3);
  EXPECT_TRUE(renderer.SavePng(File("match_hud_dice")));
  // Only EXPECT checks stand between switching the mode on and this line, so a failed one still
  // gets here.
  GameConfiguration::fastTestMode(false);
}

// The match message box in its three layouts: the owner's, the opponent's and the centred banner.
TEST_P(MatchScreens, MessageBoxLayouts) {
  engine::GameObject::Create("MatchManager")->AddComponent<MatchManager>();
  MatchSceneObjects objects = BuildMatchScene();
  objects.scene->ShowArena(3, true);
  GameMessagePanel* messages = GameMessagePanel::CurrentOrNull();
  ASSERT_NE(messages, nullptr);
  // The side passed to SetText selects the layout, and NONE gives the centred banner.
  const std::pair<PlayerType, const char*> layouts[] = {
      {PlayerType::OWNER, "match_message_owner"}, {PlayerType::PROXY, "match_message_proxy"}, {PlayerType::NONE, "match_message_banner"}};
  for (auto [side, name] : layouts) {
    // The same panel is reused without being closed, so each round also shows that a new text and
    // side replace the previous ones.
    messages->SetText(side == PlayerType::NONE ? "GOAL!" : "Your turn to place a player", side, nullptr);
    messages->SetTimedText(5);  // past the clip, whatever the configured display time
    h.Advance(0.5);
    // Half a second of the five has passed, so the box must still be up.
    EXPECT_TRUE(messages->isOpen());
    EXPECT_GT(Drawn(), 0.3);
    EXPECT_TRUE(renderer.SavePng(File(name)));
  }
}

// Twelve figures on the board: OWNER's forward 2 holds the puck and aims at the far goal, the
// confirmed arrow of the last move from OWNER's goal, highlighted and plain rings of both sides.
TEST_P(MatchScreens, BoardDuringAnAim) {
  engine::GameObject::Create("MatchManager")->AddComponent<MatchManager>();
  auto owner = std::make_shared<User>(std::string("owner"));
  owner->isOwner = true;
  auto proxy = std::make_shared<User>(std::string("proxy"));
  ApplicationController::Registry().Register(owner, "OWNER");
  ApplicationController::Registry().Register(proxy, "PROXY");
  // The figures are fetched before figuresInfos is read for the board.
  GameConfiguration::GetFigures();
  BuildMatchScene();
  PlayerPositionsPanel* board = PlayerPositionsPanel::CurrentOrNull();
  ASSERT_NE(board, nullptr);
  const auto figures = GameConfiguration::figuresInfos().Values();
  ASSERT_GE(figures.size(), 12u);
  int i = 0;
  // The step of 7 fills the slots with figures 0, 7, 14 and so on, so that neighbouring slots do
  // not get neighbouring entries of the catalogue.
  for (PlayerPosition* slot : board->GetPlayerPositions()) slot->SetCurrentFigure(figures[i++ * 7], false);
  board->GetPlayerPosition(BoardPosition::OWNER_DEFENDER_1)->SetHighlight(true);
  board->GetPlayerPosition(BoardPosition::PROXY_FORWARD_1)->SetHighlight(true);
  board->GetPlayerPosition(BoardPosition::PROXY_DEFENDER_1)->ShowStat(StatType::shotBlock);
  board->AnimateConfirmedArrow(BoardPosition::OWNER_GOAL, BoardPosition::OWNER_DEFENDER_2, 0);
  // The confirmed arrow gets a second of its own before the puck and the aim are added to the
  // board.
  h.Advance(1.0);
  // The holder is marked first, since neither ShowPuck nor DisplayPlayerArrow is told a position.
  board->GetPlayerPosition(BoardPosition::OWNER_FORWARD_2)->hasPuck(true);
  board->ShowPuck();
  board->DisplayPlayerArrow();
  engine::GameObject* aim = board->arrowActionTransform.Get();
  // Both ends of the aim are converted to the board's local coordinates, because the arrow and the
  // goal's slot are separate objects with positions of their own.
  board->SetArrowPositionFromLocalPoint(aim, board->arrowActionImageTransform.Get(), board->LocalPositionOf(aim),
                                        board->LocalPositionOf(board->GetPlayerPosition(BoardPosition::PROXY_GOAL)->gameObject()));
  h.StepFrame();
  EXPECT_GT(Drawn(), 0.3);
  EXPECT_TRUE(renderer.SavePng(File("match_board")));
}

// The chooser up for OWNER's forward 1 with affordable (white) and unaffordable (red) costs, the
// name colours of the qualities and a favourite; then the figure card of the first card.
TEST_P(MatchScreens, ChooserAndFigureCard) {
  engine::GameObject::Create("MatchManager")->AddComponent<MatchManager>();
  auto owner = std::make_shared<User>(std::string("owner"));
  owner->isOwner = true;
  ApplicationController::Registry().Register(owner, "OWNER");
  ApplicationController::Registry().Register(std::make_shared<User>(std::string("proxy")), "PROXY");
  GameConfiguration::GetFigures();
  // The figure card is opened through ModelLinks further down, so the links to the menus have to
  // be installed by then.
  InstallMenuLinks();
  std::vector<uint32_t> available;
  std::vector<int> qualities;
  for (const FigurePtr& f : GameConfiguration::figuresInfos().Values())
    if (f && HasAllFlags(f->figuretype, FigureType::FORWARD) && owner->ownedFigures.size() < 12) {
      owner->ownedFigures.push_back(f);
      // Every third owned figure is left out: of twelve, the 3rd, 6th, 9th and 12th are missing
      // from the list and the other eight are available.
      if (owner->ownedFigures.size() % 3) available.push_back(f->id);
      qualities.push_back(f->quality);
    }
  // The fifth owned figure, which is among the available ones as 5 % 3 is 2. The figure card below
  // is opened for the same one.
  owner->AddFigureToFavorites(owner->ownedFigures[4]->id);
  BuildMatchScene();
  // The list of available figures goes out before the chooser opens, so the costs can be coloured
  // from it.
  MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<PlaceFigureOnBoardEvent>(PlayerType::OWNER, available,
                                                                                                std::vector<uint32_t>{}));
  PlayerPosition* slot = PlayerPositionsPanel::CurrentOrNull()->GetPlayerPosition(BoardPosition::OWNER_FORWARD_1);
  FigureSelectionPanel* chooser = FigureSelectionPanel::CurrentOrNull();
  chooser->ShowOwnedFiguresList(PlayerType::OWNER, slot, false);
  h.Advance(0.5);
  // The chooser is fully up when its offset has reached its own height, which half a second must
  // be enough for.
  EXPECT_EQ(chooser->offset(), chooser->height());
  EXPECT_GT(Drawn(), 0.3);
  EXPECT_TRUE(renderer.SavePng(File("match_chooser")));
  ModelLinks::Current().showFigureStatsCard(owner, owner->ownedFigures[4]);
  h.Advance(0.2);
  // A fatal check, because the next line uses the pointer.
  ASSERT_NE(FigureStatsCardPanel::CurrentOrNull(), nullptr);
  EXPECT_TRUE(FigureStatsCardPanel::CurrentOrNull()->isOpen());
  EXPECT_TRUE(renderer.SavePng(File("match_figure_card")));
}

// Shows the board while OWNER may swap players, and checks that the swap panel opened in answer to
// the published event and that its button has the English text.
TEST_P(MatchScreens, SwapPhase) {
  engine::GameObject::Create("MatchManager")->AddComponent<MatchManager>();
  auto owner = std::make_shared<User>(std::string("owner"));
  owner->isOwner = true;
  auto proxy = std::make_shared<User>(std::string("proxy"));
  ApplicationController::Registry().Register(owner, "OWNER");
  ApplicationController::Registry().Register(proxy, "PROXY");
  GameConfiguration::GetFigures();
  BuildMatchScene();
  PlayerPositionsPanel* board = PlayerPositionsPanel::CurrentOrNull();
  ASSERT_NE(board, nullptr);
  const auto figures = GameConfiguration::figuresInfos().Values();
  int i = 0;
  for (PlayerPosition* slot : board->GetPlayerPositions()) slot->SetCurrentFigure(figures[i++ * 7], false);
  // OWNER's swap phase: the skip button and the bench icon; a forward dragged over its partner.
  MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<ReadyToSwapPlayersEvent>(PlayerType::OWNER, BoardPosition::NONE));
  board->ShowSwapIcon(PlayerType::OWNER);
  board->GetPlayerPosition(BoardPosition::OWNER_FORWARD_3)->SetHighlight(true);
  board->GetPlayerPosition(BoardPosition::OWNER_FORWARD_3)->ShowActionText(MirellFramework::LanguageManager::Text("swap_btn_txt"));
  engine::GameObject* dragged = board->GetPlayerPosition(BoardPosition::OWNER_FORWARD_1)->gameObject();
  // Moves the slot's rectangle directly, by 260 across and 60 up from where it stands, so no
  // pointer input is involved in this picture.
  engine::rects::SetLocalPosition(dragged, engine::rects::LocalPosition(dragged) + engine::Vector2{260, 60});
  h.StepFrame();
  h.StepFrame();
  auto* panel = SwapPlayersPanel::CurrentOrNull();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isOpen());
  EXPECT_EQ(panel->skipButton->gameObject()->Find("Text")->GetComponent<engine::Text>()->text, "Skip");
  EXPECT_TRUE(renderer.SavePng(File("match_swap")));
}

// Both shapes are 1080 wide, so only the height varies between the two runs. The size also serves
// as the test's name, for example 1080x2340.
INSTANTIATE_TEST_SUITE_P(Shapes, MatchScreens, ::testing::Values(Shape{1080, 1920}, Shape{1080, 2340}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
