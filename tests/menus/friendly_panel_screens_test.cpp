// Screenshots of the friendly-match panel in both screen shapes: rows in each state (invite for
// an online friend, notify for an offline one, cancel for a pending invitation), a long name and
// a name with markup, both sign-in services signed in; and the list while the friends load.

#include <gtest/gtest.h>

#include "backend/jek_social.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "menu_screens_fixture.h"
#include "menus/social/friendly_panel.h"
#include "platform/services/platform_game_services.h"
#include "platform/services/social_network.h"

namespace {

class FriendlyPanelScreens : public MenuScreens {
 protected:
  // The sign-in keys and the platform name are set and both services installed before JekSocial
  // and the panel are created, so these find the scripted services from the start. The player's
  // name is long on purpose, to strain the layout.
  FriendlyPanelScreens() {
    h->facts().platform = "android";
    platform->key = "k";
    platform->playerName = "Annabelle-Maximiliana Oakes 30";
    social->key = "k";
    h->Set<engine::services::PlatformGameServices>(platform);
    h->Set<engine::services::SocialNetwork>(social);
    jek = engine::GameObject::Create("Social")->AddComponent<JekSocial>();
    friends = engine::GameObject::Create("Friends")->AddComponent<FriendsManager>();
    engine::Canvas* canvas = engine::ui::CreateCanvas("MenuCanvas");
    auto* back = engine::ui::CreateImage("Page", canvas->gameObject(), engine::Color::FromRGBA8(14, 32, 58));
    back->gameObject()->rectTransform().Stretch();
    panel = CreateFriendlyPanel(canvas->gameObject());
    h.StepFrame();
  }
  // Puts a friend straight into the manager's list, without a backend request. The rows appear
  // once the panel is told to go on with ReadyToOpen.
  void Add(const std::string& id, const std::string& titleName, bool online, uint32_t cups, bool invited) {
    auto entry = std::make_shared<FriendEntry>();
    entry->setInfoPlayFab({id, titleName});
    entry->status = online;
    entry->cups = cups;
    entry->invite = invited;
    friends->Friends().push_back(entry);
  }
  // These initialisers run before the constructor's body, although they stand below it, so the
  // body can already use both services.
  std::shared_ptr<engine::services::ScriptablePlatformGameServices> platform =
      std::make_shared<engine::services::ScriptablePlatformGameServices>();
  std::shared_ptr<engine::services::ScriptableSocialNetwork> social = std::make_shared<engine::services::ScriptableSocialNetwork>();
  JekSocial* jek = nullptr;
  FriendsManager* friends = nullptr;
  FriendlyPanel* panel = nullptr;
};

TEST_P(FriendlyPanelScreens, RowsInEachStateAndTheLoadingList) {
  // Opened before either sign-in and with no friends in the list, which gives the loading state
  // and the button for connecting.
  panel->SetupAndOpen();
  h.Advance(0.3);
  Save("friendly_panel_loading");
  EXPECT_TRUE(panel->_loadingFriends->activeSelf());
  EXPECT_TRUE(panel->_connectGameCenter->gameObject()->activeSelf());

  jek->Authenticate();
  jek->FacebookConnect(true);
  h.Advance(0.3);
  // The five friends cover the states: AAA and EEE are online and can be invited, BBB is offline,
  // and CCC and DDD have a pending invitation, one online and one offline, so cancel must win over
  // the online status.
  Add("AAA", "Ann|club02", true, 7, false);
  Add("BBB", "Bo|club03", false, 12345, false);
  Add("CCC", "Carla|club04", true, 2210, true);
  Add("DDD", "Annabelle-Maximiliana Oakes 30|club05", false, 150, true);
  Add("EEE", "<color=red>Rex</color>|club06", true, 930, false);
  panel->ReadyToOpen();
  h.Advance(0.3);
  Save("friendly_panel_rows");
  EXPECT_GT(Drawn(), 0.2);
  // Asserted so that the loop below can reach elements 0 to 4.
  ASSERT_EQ(panel->_friends->Count(), 5);
  EXPECT_TRUE(panel->_disconnectGameCenter->gameObject()->activeSelf());
  EXPECT_TRUE(panel->_disconnectFacebook->gameObject()->activeSelf());
  EXPECT_TRUE(panel->_onlineStatusDesc->activeSelf());
  // Every row inside the panel's list.
  const engine::Rect list = engine::rects::ScreenBounds(panel->_friends->gameObject(), nullptr);
  for (int i = 0; i < 5; ++i) {
    // Compares left and right edges alone. Rows may lie above or below the visible part of the
    // list, but a long name or a large cup count must not push one out sideways.
    const engine::Rect row = engine::rects::ScreenBounds(panel->_friends->ElementAt(i)->gameObject(), nullptr);
    EXPECT_GE(row.x, list.x) << i;
    EXPECT_LE(row.x + row.width, list.x + list.width) << i;
  }
}

// Runs the whole test once in each shape. The generated suffix, such as 1080x2340, has to be
// unique and free of punctuation to be a valid GoogleTest name.
INSTANTIATE_TEST_SUITE_P(Shapes, FriendlyPanelScreens, ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2340}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
