// The profile and the leaderboard page at both screen shapes: the own profile, another's, the
// name edit, the two pickers, and each leaderboard tab.

#include "menu_screens_fixture.h"

#include "backend/play_fab_manager.h"
#include "framework/core/registry.h"
#include "framework/ui/go_to_panel.h"
#include "framework/ui/ui_manager.h"
#include "menus/lobby/lobby_builder.h"
#include "menus/progress/leaderboard_panel.h"
#include "menus/social/stats_player_panel.h"
#include "platform/services/recording_backend_client.h"
#include "progression/leagues/league_data.h"
#include "progression/progression_links.h"

namespace {

using nlohmann::json;

// Builds the lobby around a prepared owner and a backend that only records requests, then walks
// the profile and the leaderboard through their states and saves a screenshot of each. The
// constructor finds both panels; a test checks its pointer before using it. Leaderboard rows
// appear only after the test answers the matching request through AnswerLast.
class ProfileAndLeaderboardScreens : public MenuScreens {
 protected:
  ProfileAndLeaderboardScreens() {
    // backend and owner are initialised where they are declared, which happens before this body
    // runs, so both can be used here although they are declared further down.
    h->Set<engine::services::BackendClient>(backend);
    InstallProgressionLinks();
    // The thresholds run from the highest down. The owner's 740 cups fall between the 1000 and 600
    // steps.
    LeagueData::SetStepCups(R"({"stepCups": [3000, 2000, 1500, 1000, 600, 300, 100, 30],
        "stepRewardsCups": [0,0,0,0,0,0,0,0], "stepRewardsTickets": [0,0,0,0,0,0,0,0],
        "cupsadjstep": [50], "cupsadjvalue": [0]})");
    // The own rows in the leaderboard answers carry this same id, so the two have to change
    // together.
    PlayFabManager::Instance().PlayFabUserNameID = "OWN";
    owner->isOwner = true;
    owner->setDisplayName("Vortex");
    owner->logos = {Logo::partner19, Logo::club05, Logo::club07, Logo::club12, Logo::conference34, Logo::partner36,
                    Logo::event45, Logo::goldtrophy};
    owner->banners = {Banner::basic, Banner::bronze, Banner::gold};
    owner->setIcon(Logo::club05);
    owner->setBanner(Banner::gold);
    owner->setCups(740);
    owner->SetTickets(120);
    owner->UserStatistics.Set(UserStatType::TotalGamesPlayed, 48);
    owner->UserStatistics.Set(UserStatType::TotalGamesWin, 29);
    owner->UserStatistics.Set(UserStatType::ConsecutiveWin, 4);
    owner->UserStatistics.Set(UserStatType::TotalTopCups, 812);
    owner->UserStatistics.Set(UserStatType::TotalTrades, 6);
    owner->UserStatistics.Set(UserStatType::OwnedLifeTimeCount, 57);
    owner->UserStatistics.Set(UserStatType::TeamLogoCollectedCount, 8);
    MirellFramework::ApplicationController::Registry().Register(owner, "OWNER");
    PlayFabManager::Instance()._user = owner;
    lobby = BuildLobby(engine::ui::CreateCanvas("MenuCanvas"));
    // Created after the lobby, so that the scan finds the lobby's panels.
    engine::GameObject::Create("UI")->AddComponent<MirellFramework::UI::UIManager>()->ScanForPanels();
    MirellFramework::ApplicationController::Events().Publish(std::make_shared<MirellFramework::OnSceneLoaded>());
    h.StepFrames(2);
    // The argument asks for inactive objects as well, since the profile has not been opened at
    // this point.
    auto found = h->world().FindObjectsOfType<StatsPlayerPanel>(true);
    // A missing panel becomes null here, and the test then stops at its ASSERT_TRUE instead of
    // indexing an empty list.
    profile = found.empty() ? nullptr : found[0];
    // The leaderboard is expected in the second slot of mainPanels. If another panel type stood
    // there the cast would give null, which the test's first check reports.
    board = dynamic_cast<LeaderboardPanel*>(lobby->mainPanels[1].Get());
  }
  // Answers the newest request of this operation that is still open, so a repeated operation gets
  // its data on the latest call. If there is none the test is marked failed but goes on.
  void AnswerLast(const std::string& operation, const json& data) {
    // The decrement sits in the condition so that the unsigned index never passes below zero
    // inside the loop: three requests are visited as 2, 1, 0, and an empty list not at all.
    for (size_t i = backend->requests().size(); i-- > 0;)
      if (backend->requests()[i].operation == operation && !backend->requests()[i].answered) {
        backend->Succeed(i, data);
        h.StepFrames(2);
        return;
      }
    ADD_FAILURE() << "no open " << operation;
  }
  // Shapes one row as the leaderboard answer carries it. Position counts from zero, so the first
  // place is 0.
  static json Entry(const std::string& id, const std::string& name, int cups, int position) {
    return {{"PlayFabId", id}, {"DisplayName", name}, {"StatValue", cups}, {"Position", position}};
  }
  std::shared_ptr<engine::services::RecordingBackendClient> backend = std::make_shared<engine::services::RecordingBackendClient>();
  UserPtr owner = std::make_shared<User>();
  MainLobbyPanel* lobby = nullptr;
  StatsPlayerPanel* profile = nullptr;
  LeaderboardPanel* board = nullptr;
};

TEST_P(ProfileAndLeaderboardScreens, TheProfile) {
  ASSERT_TRUE(profile);
  profile->Open();
  profile->Setup(owner);
  h.Advance(0.5);
  Save("profile_own");
  EXPECT_GT(Drawn(), 0.2);

  profile->EditUsernameButtonClickHandler();
  h.Advance(0.2);
  Save("profile_name_edit");
  profile->ChangeUserName("Bad|Name");
  h.Advance(0.2);
  Save("profile_name_refused");

  // Setup runs again to leave the refused name behind, so the picker is shown over a fresh own
  // profile.
  profile->Setup(owner);
  profile->_teamSelectBox->ShowList();
  h.Advance(0.2);
  Save("profile_logo_picker");
  // Each list is hidden before the next step, otherwise the logo list would still be open in the
  // banner screenshot.
  profile->_teamSelectBox->HideList();
  profile->_bannerSelectBox->ShowList();
  h.Advance(0.2);
  Save("profile_banner_picker");
  profile->_bannerSelectBox->HideList();

  profile->Setup(owner);
  profile->ShowTutorialPanel(true);
  h.Advance(0.2);
  Save("profile_guided_name");

  // This user is neither marked as owner nor registered, and has no logos or banners of its own,
  // so the page has to show it as somebody else's profile.
  auto other = std::make_shared<User>();
  other->setDisplayName("Nordic Blades");
  other->setIcon(Logo::club12);
  other->UserStatistics.Set(UserStatType::TotalCups, 2300);
  other->UserStatistics.Set(UserStatType::TotalGamesPlayed, 310);
  other->UserStatistics.Set(UserStatType::TotalGamesWin, 201);
  profile->Setup(other);
  // The guided step was switched on for the previous screenshot and has to be switched off, or it
  // would carry over into this one.
  profile->ShowTutorialPanel(false);
  h.Advance(0.2);
  Save("profile_other");
  EXPECT_GT(Drawn(), 0.2);
}

TEST_P(ProfileAndLeaderboardScreens, EachLeaderboardTab) {
  ASSERT_TRUE(board);
  // The page is reached through the command bus, as navigation would do it, and gets 1.5 seconds
  // to arrive. Its GetLeaderboard request must be open by then, or AnswerLast reports a failure.
  MirellFramework::UI::GoToPanel command(board);
  MirellFramework::ApplicationController::Commands().Execute(command);
  h.Advance(1.5);
  json world = json::array();
  // Several names have the stored form that the profile's save produces: six characters of an id,
  // three digits for the logo, then the name. "abcdef012Nordic Blades" is thus logo 12 and "Nordic
  // Blades".
  const char* names[] = {"abcdef049Ice Queen", "abcdef012Nordic Blades", "Puck | club07", "abcdef033Frostbite", "",
                         "abcdef021Slapshot", "abcdef005Vortex", "abcdef044Rinkside Joe"};
  // Twenty rows, each 60 cups below the one before: place 0 has 2900, the own row at place 6 has
  // 2900 - 360 = 2540, and place 19 has 1760.
  for (int p = 0; p < 20; ++p)
    world.push_back(p == 6 ? Entry("OWN", names[6], 2900 - p * 60, p)
                           : Entry("P" + std::to_string(p), names[p % 8], 2900 - p * 60, p));
  AnswerLast("GetLeaderboard", {{"Leaderboard", world}, {"Version", 1}});
  h.Advance(0.5);
  // A vertical position of 1 is the top of the scrolled content, and 0 the bottom.
  EXPECT_NEAR(board->_scrollbarLeaderboard->verticalNormalizedPosition(), 1, 0.01) << "the first places show";
  Save("leaderboard_world");
  EXPECT_GT(Drawn(), 0.2);

  board->OnYourPositionButtonClick();
  json around = json::array();
  // The own row sits in the middle of fifteen, at position 300 + 7 = 307, with seven rows on
  // either side.
  for (int i = 0; i < 15; ++i)
    around.push_back(i == 7 ? Entry("OWN", "abcdef005Vortex", 740, 300 + i)
                            : Entry("Q" + std::to_string(i), names[i % 8], 990 - i * 25, 300 + i));
  AnswerLast("GetLeaderboardAroundPlayer", {{"Leaderboard", around}, {"Version", 1}});
  h.Advance(0.5);
  Save("leaderboard_your_position");

  board->OnFriendButtonClick();
  // The order of the two answers matters: the friends list is answered first, and the friends'
  // leaderboard request has to be open by the time the second AnswerLast looks for it. F1 and F2
  // link the rows of both answers.
  AnswerLast("GetFriendsList", {{"Friends", {{{"FriendPlayFabId", "F1"}, {"TitleDisplayName", "abcdef033Frostbite"}},
                                             {{"FriendPlayFabId", "F2"}, {"TitleDisplayName", "abcdef021Slapshot"}}}}});
  AnswerLast("GetFriendLeaderboard",
             {{"Leaderboard", json::array({Entry("F1", "abcdef033Frostbite", 1220, 0), Entry("F2", "abcdef021Slapshot", 410, 1)})},
              {"Version", 1}});
  h.Advance(0.5);
  Save("leaderboard_friends");
  EXPECT_GT(Drawn(), 0.2);
}

// The generator names the runs by size, such as 1080x1920. The "x" is used because test names may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, ProfileAndLeaderboardScreens,
                         ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2340}),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
