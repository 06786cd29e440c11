// The match's overlays as a player sees them over the match scene, at both screen shapes: the
// emoticon picker and the leave-match window.

#include <nlohmann/json.hpp>

#include "framework/core/registry.h"
#include "framework/services/sound_manager.h"
#include "match/model/game_configuration.h"
#include "match/model/match_record.h"
#include "match/model/user.h"
#include "match/scene/communication_manager.h"
#include "match/scene/emoticons_panel.h"
#include "match/scene/game_scene_manager.h"
#include "match/scene/leave_game_window.h"
#include "match/scene/main_hud_panel.h"
#include "match/scene/match_scene.h"
#include "menu_screens_fixture.h"

namespace {

using MirellFramework::ApplicationController;

class MatchOverlayScreens : public MenuScreens {
 protected:
  MatchSceneObjects objects;
  void SetUp() override {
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
    objects = BuildMatchScene();
    objects.scene->ShowArena(2, true);
    MainHUDPanel::CurrentOrNull()->SetProxy();
    h.StepFrame();
  }
};

TEST_P(MatchOverlayScreens, EmoticonPicker) {
  // The game's title data gives the texts and the channel.
  auto title = engine::Device::Current().resources().LoadText("TitleData");
  ASSERT_TRUE(title);
  ASSERT_TRUE(MirellFramework::LanguageManager::instance()->LoadEmoticonsData(nlohmann::json::parse(*title)["Emoticons"].dump()));
  MainHUDPanel::CurrentOrNull()->_emoticonPanel->Press();
  h.Advance(0.2);
  EmoticonsPanel* picker = EmoticonsPanel::CurrentOrNull();
  ASSERT_TRUE(picker->isOpen());
  EXPECT_EQ(picker->EmoticonsTextsPanel[1]->gameObject()->Find("Text")->GetComponent<engine::Text>()->text, "Good game!");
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
  objects.scene->gameType = GameType::ranked;
  LeaveGameWindow* window = LeaveGameWindow::CurrentOrNull();
  ASSERT_NE(window, nullptr);
  Save("match_quit_button");
  window->_leaveGameGame->Press();
  h.Advance(0.2);
  EXPECT_TRUE(window->_messageWindow->activeSelf());
  EXPECT_EQ(window->_message->text, MirellFramework::LanguageManager::Text("quitGame_txt_ranked"));
  EXPECT_NE(window->_message->text, "quitGame_txt_ranked");
  Save("match_leave_window");
}

INSTANTIATE_TEST_SUITE_P(Shapes, MatchOverlayScreens, ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2340}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
