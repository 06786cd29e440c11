// The achievements page: its challenge part (order, switched off), the achievement rows by state
// with the lower-is-better bars, the claim, and the bottom bar's badge raised once per claimable
// state.

#include <gtest/gtest.h>

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "match/model/user.h"
#include "menus/bottom_menu.h"
#include "menus/progress/achievement_panel.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"
#include "progression/achievements/achievements_manager.h"
#include "progression/challenges/challenge_manager.h"

namespace {

using namespace std::chrono;
using Row = AchievementEntryUIListElement;
using State = UserChallengeData::State;

class AchievementScreenTest : public ::testing::Test {
 protected:
  // Static because it is called while the members are being built, before SetUp and before any
  // state exists.
  static engine::DeviceOptions Options() {
    engine::DeviceOptions o;
    o.resourcesRoot = HOCKEY_DATA_DIR;
    return o;
  }
  // The backend client and the registered owner come first, as the components made afterwards work
  // with them. The bottom bar is made before the page because the rows raise the badge on it, and
  // the frames in between let new components start.
  void SetUp() override {
    h->Set<engine::services::BackendClient>(client);
    PlayFabManager::Instance().dataTobeSavedOK = true;
    owner->isOwner = true;
    // The starting amount behind the later totals: 100 + 10 = 110 after one claim, 160 after all
    // three.
    owner->SetTickets(100);
    MirellFramework::ApplicationController::Registry().Register<User>(owner, "OWNER");
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<MirellFramework::ApplicationController>();
    app->AddComponent<MirellFramework::LanguageManager>();
    achievements = app->AddComponent<AchievementsManager>();
    h.StepFrame();
    engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
    bar = CreateBottomMenu(canvas->gameObject());
    engine::GameObject* page = engine::ui::CreateRect("AchievementPanel", canvas->gameObject(), {0, 0}, {1080, 1920});
    panel = page->AddComponent<AchievementPanel>();
    h.StepFrame();
  }
  // Targets 5, 10, 20 and rewards 10, 20, 30 for every achievement.
  void Configure() {
    std::map<std::string, std::string> data{{"AchievementVersion", "1"}};
    // Achievement numbers start at 1, so the loop runs up to and including the count.
    for (int i = 1; i <= kAchievementsCount; ++i) data["Achievement" + ToString(static_cast<Achievements>(i))] = "[1,5,10,20,10,20,30]";
    achievements->UpdateAchievementFromServer(data);
  }
  // Goes in as the text form of a user's progress. The state passed is not final: with 0 collected
  // and 6 of 5 played, a passed 0 comes out as AskedToGrab.
  AchievementPtr Achieve(Achievements type, int collected, int current, int state) {
    AchievementPtr a = achievements->Find(type);
    a->UpdateUser("[" + std::to_string(collected) + "," + std::to_string(current) + "," + std::to_string(state) + "]");
    return a;
  }
  // Gives null for a type without a row, so the list has to be filled before the result is used.
  Row* RowOf(Achievements type) {
    AchievementEntryUIList* list = panel->_achievement.Get();
    for (int i = 0; i < list->Count(); ++i)
      if ((*list)[i]->Type == type) return static_cast<Row*>(list->ElementAt(i));
    return nullptr;
  }
  int Badge() { return bar->_achievementNotif.Get()->_notifNumber; }
  // Looks at the whole chain of parents, so an active object under a hidden panel counts as
  // hidden, and so does an empty reference.
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o.Get() && o.Get()->activeInHierarchy(); }
  void SetTime(sys_days day, seconds t) {
    // The two values are set as a pair: they tie the wanted day and time to the device's uptime at
    // this moment.
    PlayFabManager::Instance().LoginDate = day + t;
    PlayFabManager::Instance().realtimeSinceLogin = static_cast<float>(h->time().realtimeSinceStartup());
  }

  // The device and its scope come first because the objects below are created inside them and go
  // away before them.
  engine::HeadlessDevice h{Options()};
  engine::DeviceScope scope{h.device()};
  std::shared_ptr<engine::services::RecordingBackendClient> client = std::make_shared<engine::services::RecordingBackendClient>();
  std::shared_ptr<User> owner = std::make_shared<User>(std::string("me"));
  AchievementsManager* achievements = nullptr;
  BottomMenu* bar = nullptr;
  AchievementPanel* panel = nullptr;
};

TEST_F(AchievementScreenTest, TheListIsFilledOnceInAchievementOrder) {
  Configure();
  // The page fills itself when the scene reports it is loaded; no test call to Init is needed for
  // that.
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MirellFramework::OnSceneLoaded>());
  ASSERT_TRUE(panel->isInit);
  AchievementEntryUIList* list = panel->_achievement.Get();
  ASSERT_EQ(list->Count(), kAchievementsCount);
  for (int i = 0; i < list->Count(); ++i) EXPECT_EQ(static_cast<int>((*list)[i]->Type), i + 1);
  EXPECT_EQ(RowOf(Achievements::Gamer)->_name.Get()->text, "Gamer");
  // The 5 in the text is the first target from Configure, so the text follows the configuration.
  EXPECT_EQ(RowOf(Achievements::Gamer)->_subtitle.Get()->text, "Play 5 ranked matches");
  Row* first = RowOf(Achievements::Gamer);
  // An unchanged row pointer shows that a second Init does not rebuild the list.
  panel->Init(false);
  EXPECT_EQ(RowOf(Achievements::Gamer), first) << "not filled again";
}

TEST_F(AchievementScreenTest, RowsByStateWithLowerIsBetterLevels) {
  Configure();
  panel->Init(false);
  // collected counts the claimed levels, so the level in play is the next one: with 1 collected
  // and 12 played, the second target 10 is reached and 20 tickets can be claimed. The reward
  // carries a plus sign only while it is still to be earned.
  struct Case {
    Achievements type;
    int collected, current;
    Achievement::State state;
    const char* ratio;  // "" when the ratio panel is hidden
    const char* tickets;
    bool claimable, glow, completedPanel;
    int lit;
  } cases[] = {
      {Achievements::Gamer, 0, 3, Achievement::State::InProgress, "3 / 5", "+10", false, false, false, 0},
      {Achievements::Gamer, 1, 7, Achievement::State::InProgress, "7 / 10", "+20", false, false, false, 1},
      {Achievements::Gamer, 1, 12, Achievement::State::AskedToGrab, "12 / 10", "20", true, true, false, 1},
      {Achievements::Gamer, 3, 40, Achievement::State::Completed, "", "", false, false, true, 3},
      // Lower is better: the bar counts levels. Progress 5 under the first target 6 is level 1 reached.
      {Achievements::Training, 0, 5, Achievement::State::AskedToGrab, "1 / 1", "10", true, true, false, 0},
      {Achievements::Training, 0, 7, Achievement::State::InProgress, "0 / 1", "+10", false, false, false, 0},
      {Achievements::ChampionsRoad, 1, 3, Achievement::State::AskedToGrab, "2 / 2", "20", true, true, false, 1},
      {Achievements::ChampionsRoad, 2, 21, Achievement::State::InProgress, "2 / 3", "+30", false, false, false, 2},
      // No league yet (progress 0) reaches nothing.
      {Achievements::BeProud, 0, 0, Achievement::State::InProgress, "0 / 1", "+10", false, false, false, 0},
  };
  // Has to follow Configure, which gave this type the rising targets too. With 6, 4, 2 a progress
  // of 5 reaches the first level and 7 reaches none.
  achievements->UpdateAchievementConfig("AchievementTraining", "[1,6,4,2,10,20,30]");
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.type) + " " + std::to_string(c.collected) + " " + std::to_string(c.current));
    AchievementPtr a = Achieve(c.type, c.collected, c.current, static_cast<int>(c.state));
    ASSERT_EQ(a->currentState, c.state);
    // Rows of one type share a row object, so what an earlier state left visible must be reset.
    // Nothing here asks for a redraw; the progress update alone has to bring it.
    Row* row = RowOf(c.type);
    EXPECT_EQ(Shown(row->_ratioPanel), *c.ratio != '\0');
    if (*c.ratio) {
      EXPECT_EQ(row->_ratioText.Get()->text, c.ratio);
    }
    EXPECT_EQ(Shown(row->_rewardPanel), *c.tickets != '\0');
    if (*c.tickets) {
      EXPECT_EQ(row->_tickets.Get()->text, c.tickets);
    }
    // A button inside a hidden reward panel counts as not claimable, whatever its own flag says.
    EXPECT_EQ(Shown(row->_rewardPanel) && row->_buttonRewards.Get()->interactable(), c.claimable);
    EXPECT_EQ(Shown(row->_collectText), c.claimable);
    EXPECT_EQ(Shown(row->_progressBarGlow), c.glow);
    EXPECT_EQ(Shown(row->_completedPanel), c.completedPanel);
    // A level ready to claim already has the completed background.
    EXPECT_EQ(row->_bg.Get()->sprite, c.state == Achievement::State::InProgress ? row->_bgNotCompleted : row->_bgCompleted);
    // Pucks count claimed levels, not reached ones: 12 of 10 with one level collected lights a
    // single puck.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(row->_pucks[static_cast<size_t>(i)].Get()->sprite, i < c.lit ? row->_pucksLighted : row->_puckGrayed) << i;
    // Once the row is drawn the previous state has caught up, so a further redraw sees no new
    // change to announce.
    EXPECT_EQ(a->previousState, c.state);
  }
}

TEST_F(AchievementScreenTest, TheBadgeCountsAClaimableAchievementOncePerClaimableState) {
  Configure();
  panel->Init(false);
  AchievementPtr gamer = Achieve(Achievements::Gamer, 0, 6, 0);
  ASSERT_EQ(gamer->currentState, Achievement::State::AskedToGrab);
  EXPECT_EQ(Badge(), 1);
  Row* row = RowOf(Achievements::Gamer);
  // Two more redraws without a change of state; a badge raised on each draw would stand at 3.
  row->UpdateElement();
  gamer->SendChange();
  EXPECT_EQ(Badge(), 1) << "drawn three times, counted once";
  EXPECT_TRUE(bar->_achievementNotif.Get()->shown());

  // Claimed, with the next target not reached: the badge goes down.
  row->_buttonRewards.Get()->onClick.Invoke();
  EXPECT_EQ(gamer->Collected, 1);
  EXPECT_EQ(gamer->currentState, Achievement::State::InProgress);
  EXPECT_EQ(owner->tickets(), 110);
  EXPECT_EQ(Badge(), 0);
  // Claimable again later: counted again.
  gamer->SetCurrent(15);
  EXPECT_EQ(Badge(), 1);
  // The second claim, then the third level reached.
  row->_buttonRewards.Get()->onClick.Invoke();
  EXPECT_EQ(gamer->Collected, 2);
  EXPECT_EQ(gamer->currentState, Achievement::State::InProgress);
  gamer->SetCurrent(25);
  EXPECT_EQ(Badge(), 1);
  // The third claim: the completed look, without reward and ratio.
  row->_buttonRewards.Get()->onClick.Invoke();
  EXPECT_EQ(gamer->currentState, Achievement::State::Completed);
  EXPECT_EQ(owner->tickets(), 160);
  EXPECT_EQ(Badge(), 0);
  EXPECT_TRUE(Shown(row->_completedPanel));
  EXPECT_FALSE(Shown(row->_rewardPanel));
  EXPECT_FALSE(Shown(row->_ratioPanel));
  // Claiming a Completed row does nothing.
  row->OnButtonRewards();
  EXPECT_EQ(owner->tickets(), 160);
}

TEST_F(AchievementScreenTest, ClaimingWithTheNextLevelReachedLeavesItClaimable) {
  Configure();
  panel->Init(false);
  // 12 passes both 5 and 10, so the first claim leaves a second one open at once.
  AchievementPtr gamer = Achieve(Achievements::Gamer, 0, 12, 0);
  Row* row = RowOf(Achievements::Gamer);
  EXPECT_EQ(Badge(), 1);
  row->OnButtonRewards();
  EXPECT_EQ(gamer->Collected, 1);
  EXPECT_EQ(gamer->currentState, Achievement::State::AskedToGrab);
  EXPECT_EQ(Badge(), 1) << "announced again, then one claim taken off";
  EXPECT_EQ(row->_ratioText.Get()->text, "12 / 10");
}

class AchievementPageChallengesTest : public AchievementScreenTest {
 protected:
  // The time is set first because Add places its entries relative to it. The switch, the challenge
  // definitions and the loaded mark follow; definitions without a time frame count as daily.
  void SignIn(bool enabled) {
    SetTime(sys_days{2026y / April / 8}, hours{12});
    ChallengeManager& cm = ChallengeManager::Instance();
    cm.SetConfig(std::string(R"({"Enabled": )") + (enabled ? "true" : "false") + R"(, "Daily": 3, "Weekly": 2})");
    cm.HandleChallenges("ChallengesBatch", R"({
        "a": {"Type": "Match", "ID": "D1"}, "b": {"Type": "Match", "ID": "D2"}, "c": {"Type": "Match", "ID": "D3"},
        "w": {"Type": "Match", "ID": "W1", "TimeFrame": "Weekly"}, "x": {"Type": "Match", "ID": "W2", "TimeFrame": "Weekly"},
        "m": {"Type": "Match", "ID": "M1", "TimeFrame": "Monthly"}})");
    cm.SetChallengeLoaded();
  }
  // Puts the entry straight into the manager's list without any event, so the page shows it only
  // after an update. minutesAfter may be negative.
  void Add(const std::string& id, State state, int minutesAfter) {
    auto e = std::make_shared<UserChallengeData>();
    e->ID = id;
    e->ChallengeState = state;
    e->InfoTime = ChallengeManager::Instance().ServerTime() + minutes{minutesAfter};
    ChallengeManager::Instance().UserChallengeDataEntities.push_back(e);
  }
  // Hides the base class function of the same name, so tests of this fixture ask objects for
  // activeSelf directly.
  std::vector<std::string> Shown() {
    std::vector<std::string> ids;
    for (const auto& e : panel->_challenges.Get()->items()) ids.push_back(e->ID);
    return ids;
  }
};

TEST_F(AchievementPageChallengesTest, DailyThenWeeklyActiveByCreationThenPlaceholdersWithoutCancelled) {
  SignIn(true);
  Add("W2", State::Active, 1);
  Add(ChallengeManager::PlaceHolderID(Challenge::TimeFrame::Weekly), State::PlaceHolder, 0);
  Add("D2", State::Completed, 30);
  Add(ChallengeManager::PlaceHolderID(Challenge::TimeFrame::Daily), State::PlaceHolder, -50);
  Add("D1", State::Active, 10);
  Add("D3", State::Cancelled, 5);
  Add("M1", State::Active, 0);
  Add("W1", State::Active, 40);
  panel->UpdateChallenges();
  // W2 was added first but waits for the daily part, and comes before W1 because 1 minute is
  // earlier than 40. The daily placeholder has the earliest time of all and still goes last in its
  // part. The cancelled D3 and the monthly M1 do not appear.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"D1", "D2", "PlaceHolderDaily", "W2", "W1", "PlaceHolderWeekly"}));
  for (auto* o : {&panel->_challengesHeader, &panel->_achievementsHeader, &panel->_space, &panel->_challengePanel})
    EXPECT_TRUE(o->Get()->activeSelf());
  // A broadcast rebuilds the list; an event about one entry does not.
  ChallengeManager::Instance().UserChallengeDataEntities.erase(ChallengeManager::Instance().UserChallengeDataEntities.begin());
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<ChallengeEvent>(ChallengeManager::Instance().UserChallengeDataEntities[0]));
  // Still six: W2 is gone from the manager, but an event carrying an entry leaves the page's list
  // as it was.
  EXPECT_EQ(Shown().size(), 6u);
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<ChallengeEvent>(false));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"D1", "D2", "PlaceHolderDaily", "W1", "PlaceHolderWeekly"}));
}

// An active challenge is present and the page is opened, so only the switch can keep it off. The
// achievements header is hidden along with the challenge parts, while the achievement list itself
// is filled as usual.
TEST_F(AchievementPageChallengesTest, SwitchedOffThePageShowsOnlyTheAchievements) {
  SignIn(false);
  Add("D1", State::Active, 0);
  Configure();
  panel->Init(false);
  panel->Open();
  EXPECT_TRUE(Shown().empty());
  for (auto* o : {&panel->_challengesHeader, &panel->_achievementsHeader, &panel->_space, &panel->_challengePanel})
    EXPECT_FALSE(o->Get()->activeSelf());
  EXPECT_EQ(panel->_achievement.Get()->Count(), kAchievementsCount);
}

}  // namespace
