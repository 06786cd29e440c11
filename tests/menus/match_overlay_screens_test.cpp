// The match's overlays as a player sees them over the match scene, at both screen shapes: the
// emoticon picker, the leave-match window, the result panel in each outcome and the tutorial
// overlay with the hand.

#include <nlohmann/json.hpp>

#include "framework/core/registry.h"
#include "framework/ui/modal_window.h"
#include "framework/services/sound_manager.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/match_record.h"
#include "match/model/model_links.h"
#include "match/model/stats_manager.h"
#include "match/model/user.h"
#include "match/scene/communication_manager.h"
#include "match/scene/emoticons_panel.h"
#include "match/scene/end_game_presentation_panel.h"
#include "match/scene/game_scene_manager.h"
#include "match/scene/leave_game_window.h"
#include "match/scene/main_hud_panel.h"
#include "match/scene/match_scene.h"
#include "match/scene/player_position.h"
#include "match/scene/player_positions_panel.h"
#include "match/scene/tutorial_message_panel.h"
#include "menu_screens_fixture.h"
#include "menus/menu_links.h"

namespace {

using MirellFramework::ApplicationController;

// Drives the overlays of a built match scene and saves a picture after each state, once per screen
// shape. SetUp registers the two users, installs the menu links and builds the scene; each test
// then takes its panel from the panel's own CurrentOrNull, presses or fills it, and advances the
// headless clock before saving, because Save writes the last rendered frame. Input reaches the
// panels through shared state: the registry, GameCore's scores, the scene's game type and the
// function slots of ModelLinks. That state has to be set before the panel call that uses it.
class MatchOverlayScreens : public MenuScreens {
 protected:
  MatchSceneObjects objects;
  void SetUp() override {
    // The base fixture's constructor has already created the App object with the controller, so
    // Instance() can be used here and the sound manager joins the same object.
    ApplicationController::Instance()->gameObject()->AddComponent<MirellFramework::SoundManager>();
    engine::GameObject::Create("MatchManager")->AddComponent<MatchManager>();
    GameConfiguration::instance();
    auto owner = std::make_shared<User>(std::string("owner"));
    owner->isOwner = true;
    owner->setDisplayName("Alice");
    auto proxy = std::make_shared<User>(std::string("proxy"));
    proxy->setDisplayName("Bruno");
    ApplicationController::Registry().Register(owner, "OWNER");
    ApplicationController::Registry().Register(proxy, "PROXY");
    // The result panel's MVP card is the collection's.
    InstallMenuLinks();
    objects = BuildMatchScene();
    objects.scene->ShowArena(2, true);
    MainHUDPanel::CurrentOrNull()->SetProxy();
    // The leave-window test saves its first picture without advancing, so this frame is the one
    // that picture shows.
    h.StepFrame();
  }
};

TEST_P(MatchOverlayScreens, EmoticonPicker) {
  // The game's title data gives the texts and the channel.
  auto title = engine::Device::Current().resources().LoadText("TitleData");
  ASSERT_TRUE(title);
  // The loader takes text, so the Emoticons member alone is cut out of the title data and dumped
  // back to a string.
  ASSERT_TRUE(MirellFramework::LanguageManager::instance()->LoadEmoticonsData(nlohmann::json::parse(*title)["Emoticons"].dump()));
  MainHUDPanel::CurrentOrNull()->_emoticonPanel->Press();
  h.Advance(0.2);
  EmoticonsPanel* picker = EmoticonsPanel::CurrentOrNull();
  ASSERT_TRUE(picker->isOpen());
  EXPECT_EQ(picker->EmoticonsTextsPanel[1]->gameObject()->Find("Text")->GetComponent<engine::Text>()->text, "Good game!");
  // More than 30% of the sampled pixels must differ from the top-left one. At 1080x1920 the
  // 16-pixel grid has 68 x 120 = 8160 samples, so over 2448 have to differ.
  EXPECT_GT(Drawn(), 0.3);
  Save("match_emoticons");
  // A refused pick: the picker closes and the notice shows.
  CommunicationManager::SetEmoticonsChannel(30, 0);
  picker->EmoticonsImagesPanel[0]->Press();
  h.Advance(0.2);
  EXPECT_FALSE(picker->isOpen());
  Save("match_emoticons_refused");
}

TEST_P(MatchOverlayScreens, LeaveWindowOfARankedMatch) {
  // Set before the press, since the text expected in the window is the one for ranked matches.
  objects.scene->gameType = GameType::ranked;
  LeaveGameWindow* window = LeaveGameWindow::CurrentOrNull();
  ASSERT_NE(window, nullptr);
  Save("match_quit_button");
  window->_leaveGameGame->Press();
  h.Advance(0.2);
  EXPECT_TRUE(window->_messageWindow->activeSelf());
  EXPECT_EQ(window->_message->text, MirellFramework::LanguageManager::Text("quitGame_txt_ranked"));
  // The line above would also pass if the lookup handed back its own key for a missing text; this
  // one requires a real translation.
  EXPECT_NE(window->_message->text, "quitGame_txt_ranked");
  Save("match_leave_window");
}

TEST_P(MatchOverlayScreens, ResultPanelInEachOutcome) {
  objects.scene->gameType = GameType::ranked;
  ModelLinks& links = ModelLinks::Current();
  // Fixed rewards replace the real rules: 8 cups when the owner wins, -3 when the proxy wins, 0
  // for a draw. The league step further down relies on the 8.
  links.getCupsReward = [](GameType, PlayerType winner, int) { return winner == PlayerType::OWNER ? 8 : winner == PlayerType::PROXY ? -3 : 0; };
  links.getTicketsReward = [](GameType, PlayerType winner) { return winner == PlayerType::OWNER ? 15 : 0; };
  links.getTicketsRewardForMVP = [](GameType) { return 5; };
  auto stats = std::make_shared<StatsManager>();
  ApplicationController::Registry().Register(stats, "StatsManager", true);
  GameConfiguration::GetFigures();
  // The catalogue is loaded by GetFigures on the line before; the lookup of figure 104 depends on
  // it.
  FigurePtr star = GameConfiguration::figuresInfos().Find(104);
  ASSERT_TRUE(star);
  StatsFigure f(star->id, PlayerType::OWNER);
  f.TotalActivities = 6;
  f.TotalActivitiesSucceed = 5;
  // One figure with 5 of 6 activities succeeded gives the panel a candidate for its MVP card. The
  // entry is keyed by the figure's id under its owner's side.
  stats->Player[PlayerType::OWNER].insert_or_assign(star->id, f);
  EndGamePresentationPanel* panel = EndGamePresentationPanel::CurrentOrNull();
  const std::tuple<int, int, const char*> outcomes[] = {{3, 2, "match_result_won"}, {1, 2, "match_result_lost"}, {2, 2, "match_result_draw"}};
  for (auto [s0, s1, name] : outcomes) {
    SCOPED_TRACE(name);
    // Scores go in first, then SetGameResult works out the outcome, then the panel opens. Closing
    // it at the end of the pass lets the next outcome start from a closed panel.
    GameCore::instance().scores = {s0, s1};
    panel->SetGameResult();
    panel->Open();
    h.Advance(0.5);
    EXPECT_TRUE(panel->isOpen());
    EXPECT_GT(Drawn(), 0.3);
    Save(name);
    panel->Close();
  }
  // A result that changes the owner's league opens the league window with the panel.
  links.leagueNumber = [](int cups) { return cups >= 100 ? 3 : 4; };
  ApplicationController::Registry().Resolve<User>("OWNER")->setCups(95);
  GameCore::instance().scores = {2, 1};
  panel->SetGameResult();
  panel->Open();
  h.Advance(0.5);
  auto* popup = engine::Device::Current().world().FindObjectOfType<MirellFramework::UI::ModalWindow>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isOpen());
  EXPECT_EQ(popup->_messageText->text, "You are now in league 3.");
  Save("match_result_league");
  // Closed along with the panel so that the league window does not stay over the training picture.
  popup->CloseModalWindow();
  panel->Close();
  // Outside a ranked match the reward area is empty.
  objects.scene->gameType = GameType::training;
  // The same winning score as before, and the reward slots still return 8 cups for it, so an empty
  // text can only come from the game type.
  GameCore::instance().scores = {2, 1};
  panel->SetGameResult();
  panel->Open();
  h.Advance(0.5);
  EXPECT_EQ(panel->_rewardCupsText->text, "");
  Save("match_result_training");
}

TEST_P(MatchOverlayScreens, TutorialOverlayWithTheHand) {
  TutorialMessagePanel* tutorial = TutorialMessagePanel::CurrentOrNull();
  ASSERT_NE(tutorial, nullptr);
  tutorial->SetText(MirellFramework::LanguageManager::Text("tutorial_faceOffPosition_1"), [] {}, TutorialMessagePosition::top);
  tutorial->ShowPositionNumbers();
  PlayerPositionsPanel* board = PlayerPositionsPanel::CurrentOrNull();
  // The hand's position is taken from the board slot's own object instead of fixed numbers, so it
  // follows the layout at both screen shapes.
  tutorial->ShowTapIcon(engine::rects::LocalPosition(board->GetPlayerPosition(BoardPosition::OWNER_FORWARD_1)->gameObject()));
  h.Advance(0.2);
  EXPECT_TRUE(tutorial->tapToContinueText->activeSelf());
  Save("match_tutorial_blocking");
  // The same panel is refilled without being closed, so this picture also shows whether the
  // position numbers and the first message have gone. Unlike SetText, this call takes no continue
  // callback.
  tutorial->SetPermanentText(MirellFramework::LanguageManager::Text("tutorial_swap_3"), TutorialMessagePosition::bottom, false);
  tutorial->HidePositionNumbers();
  tutorial->ShowSwipeIcon(engine::rects::LocalPosition(board->GetPlayerPosition(BoardPosition::OWNER_DEFENDER_1)->gameObject()),
                          engine::rects::LocalPosition(board->GetPlayerPosition(BoardPosition::OWNER_DEFENDER_2)->gameObject()));
  h.Advance(1.0);
  Save("match_tutorial_swipe");
  tutorial->SetTextInDicesPanel(MirellFramework::LanguageManager::Text("tutorial_dices_1"), [] {}, TutorialMessagePosition::center);
  tutorial->ShowHandIcon({200, -100}, true);
  h.Advance(0.2);
  Save("match_tutorial_dice_box");
}

// The name generator puts the size in the test's name, as in
// Shapes/MatchOverlayScreens.EmoticonPicker/1080x1920, where the default would be a bare index.
INSTANTIATE_TEST_SUITE_P(Shapes, MatchOverlayScreens, ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2340}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
