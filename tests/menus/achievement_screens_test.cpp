// The achievements page at both screen shapes: with the challenges in each state of a row, the
// achievement rows further down, the removal's confirmation, and the page without challenges.

#include "menu_screens_fixture.h"

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/ui/go_to_panel.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "match/model/user.h"
#include "menus/lobby/lobby_builder.h"
#include "menus/progress/achievement_panel.h"
#include "platform/services/recording_backend_client.h"
#include "progression/achievements/achievements_manager.h"
#include "progression/challenges/challenge_manager.h"

namespace {

using namespace std::chrono;
using State = UserChallengeData::State;

// Builds the whole menu around a fixed profile and fixed progress, opens the achievements page and
// hands it to Save under a name for each view. Build does the work in order: backend client and
// owner, clock, challenges, achievements, then canvases, panels and the command that opens the
// page. Its one parameter decides whether challenges are enabled; the data loaded is otherwise the
// same. The tests use page and lobby only after Build has set them. Each test runs once for each
// screen shape of the suite.
class AchievementScreens : public MenuScreens {
 protected:
  void Build(bool challenges) {
    h->Set<engine::services::BackendClient>(client);
    auto user = std::make_shared<User>(std::string("me"));
    user->setDisplayName("Vortex");
    user->setCups(120);
    user->SetTickets(250);
    user->isOwner = true;
    // The same User object goes to the manager and to the registry under "OWNER", so code that
    // reads the profile by either way sees the same cups and tickets.
    PlayFabManager::Instance()._user = user;
    MirellFramework::ApplicationController::Registry().Register<User>(user, "OWNER");
    // The login date is fixed and paired with the virtual clock's present reading, so the
    // count-downs on the saved screens do not depend on the day the test runs.
    PlayFabManager::Instance().LoginDate = sys_days{2026y / April / 8} + hours{21} + minutes{14} + seconds{5};
    PlayFabManager::Instance().realtimeSinceLogin = static_cast<float>(h->time().realtimeSinceStartup());

    ChallengeManager& cm = ChallengeManager::Instance();
    cm.SetConfig(std::string(R"({"Enabled": )") + (challenges ? "true" : "false") + R"(, "Daily": 3, "Weekly": 2})");
    // "a" and "b" name no TimeFrame and count as daily; only "w" is weekly.
    cm.HandleChallenges("ChallengesBatch", R"({
        "a": {"Type": "Match", "ID": "D1", "EnTitle": "Hat trick hero", "EnDesc": "Win 3 ranked matches", "Tickets": 15, "CountToReach": 3},
        "b": {"Type": "Match", "ID": "D2", "EnTitle": "Warm up", "EnDesc": "Play 2 training matches", "Tickets": 10, "CountToReach": 2},
        "w": {"Type": "Match", "ID": "W1", "TimeFrame": "Weekly", "EnTitle": "Season form", "EnDesc": "Win 10 ranked matches this week",
              "Tickets": 60, "CountToReach": 10}})");
    cm.SetChallengeLoaded();
    // The batch must be loaded first, because the time frame is looked up by ID. The list's size
    // serves as a minute offset: D1 gets +0, D2 +1, the daily placeholder +2, W1 +3 and the weekly
    // placeholder +4, so no two entries share an InfoTime.
    auto add = [&](const std::string& id, State state, int count) {
      auto e = std::make_shared<UserChallengeData>();
      e->ID = id;
      e->ChallengeState = state;
      e->Count = count;
      e->IndexTime = cm.GetIndexTime(cm.LoadedTimeFrame(id));
      e->InfoTime = cm.ServerTime() + minutes{static_cast<int>(cm.UserChallengeDataEntities.size())};
      cm.UserChallengeDataEntities.push_back(e);
    };
    // Three daily and two weekly entries match the configured counts of 3 and 2, and give the five
    // rows that WithChallenges expects.
    add("D1", State::Active, 1);
    add("D2", State::Completed, 2);
    add(ChallengeManager::PlaceHolderID(Challenge::TimeFrame::Daily), State::PlaceHolder, 0);
    add("W1", State::Active, 4);
    add(ChallengeManager::PlaceHolderID(Challenge::TimeFrame::Weekly), State::PlaceHolder, 0);

    auto* manager = engine::GameObject::Create("Achievements")->AddComponent<AchievementsManager>();
    std::map<std::string, std::string> data{{"AchievementVersion", "1"}};
    // The keys are built from the enum names, so the values must run from 1 to kAchievementsCount
    // without a gap.
    for (int i = 1; i <= kAchievementsCount; ++i) data["Achievement" + ToString(static_cast<Achievements>(i))] = "[1,5,10,20,10,20,30]";
    manager->UpdateAchievementFromServer(data);
    // Comes after the common list, so that Training ends up with thresholds of its own.
    manager->UpdateAchievementConfig("AchievementTraining", "[3,6,4,2,10,20,30]");
    manager->Find(Achievements::Gamer)->UpdateUser("[1,12,1]");
    manager->Find(Achievements::Collector)->UpdateUser("[0,3,0]");
    manager->Find(Achievements::GeneralTrader)->UpdateUser("[3,25,2]");
    manager->Find(Achievements::Training)->UpdateUser("[1,3,0]");

    engine::Canvas* canvas = engine::ui::CreateCanvas("MenuCanvas");
    lobby = BuildLobby(canvas);
    engine::Canvas* windows = engine::ui::CreateCanvas("Windows", 97);
    CreateModalWindowPanel(windows->gameObject());
    engine::GameObject* ui = engine::GameObject::Create("UI");
    // The scan comes after the lobby and the window panel are built, so that both are there to be
    // found.
    ui->AddComponent<MirellFramework::UI::UIManager>()->ScanForPanels();
    ui->AddComponent<ModalWindowManager>();
    // Gives the new components frames to start in before the scene event is published.
    h.StepFrames(2);
    MirellFramework::ApplicationController::Events().Publish(std::make_shared<MirellFramework::OnSceneLoaded>());
    MirellFramework::UI::GoToPanel command(lobby->mainPanels[0].Get());
    MirellFramework::ApplicationController::Commands().Execute(command);
    h.Advance(1.5);
    // The cast is unchecked and relies on the achievements page standing first in mainPanels.
    page = static_cast<AchievementPanel*>(lobby->mainPanels[0].Get());
  }
  // Takes a fraction of the scroll range instead of pixels, so one value serves both screen
  // heights. The frames after it let the new position reach the layout before a screen is saved.
  void ScrollTo(float normalized) {
    engine::ScrollRect* scroll = page->gameObject()->GetComponentInChildren<engine::ScrollRect>();
    scroll->SetVerticalNormalizedPosition(normalized);
    h.StepFrames(2);
  }

  std::shared_ptr<engine::services::RecordingBackendClient> client = std::make_shared<engine::services::RecordingBackendClient>();
  MainLobbyPanel* lobby = nullptr;
  AchievementPanel* page = nullptr;
};

TEST_P(AchievementScreens, WithChallenges) {
  Build(true);
  ASSERT_EQ(MainLobbyPanel::currentPage(), 0);
  ASSERT_EQ(page->_challenges.Get()->Count(), 5);
  Save("achievements_challenges");
  EXPECT_GT(Drawn(), 0.3);
  ScrollTo(0.55f);
  Save("achievements_challenges_scrolled");
  // The removal's confirmation over the page.
  auto* row = static_cast<ChallengeEntryUIListElement*>(page->_challenges.Get()->ElementAt(0));
  // Invokes the handler directly, without a simulated tap. Row 0 has to hold an active challenge,
  // since other states offer no removal.
  row->buttonRemove.Get()->onClick.Invoke();
  h.StepFrames(2);
  Save("achievements_challenge_remove");
}

// The entries are loaded here too, so the hidden challenge panel is due to the Enabled flag and
// not to an empty list.
TEST_P(AchievementScreens, WithoutChallenges) {
  Build(false);
  EXPECT_FALSE(page->_challengePanel.Get()->activeSelf());
  Save("achievements_only");
  EXPECT_GT(Drawn(), 0.3);
}

// Same width, two heights: 1080 by 1920 is 16:9, and 1080 by 2340 is 19.5:9.
INSTANTIATE_TEST_SUITE_P(Shapes, AchievementScreens, ::testing::Values(ScreenShape{1080, 1920}, ScreenShape{1080, 2340}));

}  // namespace
