// The title data's dispatch after sign-in: each key to its owner in the fixed order, a failing
// owner not stopping the rest; the version rule; the forced-update window and its store page.

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/services/language_manager.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/modal_window_manager.h"
#include "match/model/game_configuration.h"
#include "platform/services/application_info.h"
#include "progression/achievement_fixture.h"
#include "progression/challenges/challenge_manager.h"
#include "progression/leagues/league_data.h"
#include "progression/progression_links.h"

namespace progressiontest {
namespace {

// Adds a log capture to the achievement fixture. The dispatch reports its order nowhere but in the
// log, so the tests read the position of a line as the moment its owner ran.
class DispatchTest : public AchievementTest {
 protected:
  void SetUp() override {
    AchievementTest::SetUp();
    // Added after the base set-up, so what the base logs while it runs is not in the captured list
    // and cannot shift or imitate an expected line.
    h.device().log().AddSink(capture);
  }
  void TearDown() override { h.device().log().RemoveSink(capture); }

  // The index of the first line holding the text, or -1.
  int LineOf(const std::string& text) const {
    const auto entries = capture->Entries();
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].message.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }

  // GoogleTest builds a new fixture object for each test, so every test starts with an empty
  // capture of its own.
  std::shared_ptr<engine::CaptureSink> capture = std::make_shared<engine::CaptureSink>();
};

// Every owner that can say so is handed a value it refuses, so each one's line shows when it ran.
TEST_F(DispatchTest, EachKeyReachesItsOwnerInTheFixedOrderAndAFailingOwnerStopsNothing) {
  std::vector<std::string> rotator;
  // This owner stores the text and logs before it throws. That leaves two traces: "rotator
  // applied" shows it was reached, and the "failed: rotator broke" line shows its exception was
  // caught and named by key.
  ProgressionLinks::Current().setShopRotatorConfig = [&](const std::string& json) {
    rotator.push_back(json);
    engine::LogInfo("rotator applied");
    throw std::runtime_error("rotator broke");
  };
  // Keys are listed out of the dispatch's order: the map sorts them, the dispatch does not follow it.
  const std::map<std::string, std::string> data = {
      {"AchievementVersion", "9"},
      {"AchievementNoSuchThing", "[1]"},
      {"AISetup", "not json"},
      {"ArenaConfig", "[]"},
      {"BonusPerGoal", "{}"},
      {"CenterPlayers", "{}"},
      {"ChallengeConfig", "[]"},
      {"ChallengesDaily", "7"},
      {"ChallengesWeekly", "8"},
      {"DebugAndCheckingConfig", "{\"DebugMonitor\":true}"},
      {"EditionToHide", "3"},
      {"GameConfiguration", "[]"},
      {"GameMessagesDuration", "slow"},
      {"GameVersion", "off"},
      {"HotAndCold", "[]"},
      {"LeagueOneTeams", "[]"},
      {"LogoShopRotatorConfig", "{\"rotator\":1}"},
      {"MostWantedPlayers", "{\"rare\":[5]}"},
      {"RankingGameAIName", "{}"},
      {"StepCups", "[]"},
      {"SwearWords", "darn,heck"},
      {"UrlGameAndroid", "https://store.example/android"},
      {"UrlGameIphone", "https://store.example/iphone"},
      {"UrlToCheckConnection", "https://check.example/"},
  };
  // The checks below read the log and the state straight after this call, so the dispatch has to
  // be finished when it returns.
  manager->CallbackTitleData(data);

  // Parts of log lines, in dispatch order. ArenaConfig sorts before GameConfiguration in the map
  // but is expected after it, so a dispatch that walked the map would fail here.
  const std::vector<std::string> order = {
      "UpdateAchievementConfig: NoSuchThing",
      "\"GameConfiguration\" ignored",
      "\"ArenaConfig\" ignored",
      "\"CenterPlayers\" ignored",
      "\"EditionToHide\" ignored",
      "\"RankingGameAIName\" ignored",
      "\"GameMessagesDuration\" ignored",
      "rotator applied",
      "title data LogoShopRotatorConfig failed: rotator broke",
      "GameVersion need to update to:</color>off",
      "StepCups refused",
      "\"BonusPerGoal\" ignored",
      "PlayStreamConfig conbfig Found:",
      "error:[json.exception.parse_error",
      "ChallengeConfig is no JSON object",
      "HandleChallenges ChallengesDaily dropped",
      "HandleChallenges ChallengesWeekly dropped",
      "LeagueOneTeams: not an object",
      "\"HotAndCold\" ignored",
  };
  // Starting at -1 lets a match at index 0 pass. A missing text also gives -1, which is never
  // greater than previous, so one comparison catches both an absent line and a misplaced one.
  int previous = -1;
  for (const std::string& text : order) {
    const int at = LineOf(text);
    EXPECT_GT(at, previous) << "'" << text << "' missing or out of order";
    // A missing line leaves the mark where it was, so the later texts are still measured against
    // the last one found and one gap does not fail them too.
    if (at >= 0) previous = at;
  }
  // Comparing the whole vector shows that the owner got the text unchanged and was called once:
  // its exception led to no second try.
  EXPECT_EQ(rotator, std::vector<std::string>{"{\"rotator\":1}"});
  // The plain texts, the stored list and the challenge mark, all after the failing step.
  EXPECT_EQ(GameConfiguration::UrlGameAndroid(), "https://store.example/android");
  EXPECT_EQ(GameConfiguration::UrlGameIphone(), "https://store.example/iphone");
  EXPECT_EQ(GameConfiguration::GameVersion(), "off");
  EXPECT_EQ(h.device().settings().GetString("MostWantedPlayers"), "{\"rare\":[5]}");
  EXPECT_TRUE(ChallengeManager::Instance().ChallengeLoaded);
  EXPECT_EQ(manager->CurrentVersion, "9");
  EXPECT_EQ(h.device().settings().GetString("CurrentVersion"), "9");
  // The AchievementNoSuchThing entry, which left its line in the log, does not keep the flag from
  // being set.
  EXPECT_TRUE(manager->achievementLoaded);
  // The application's own version is saved as the player's.
  const auto saves = client->RequestsOf("UpdateUserData");
  // Has to stop the test here, since back() on an empty list is undefined.
  ASSERT_FALSE(saves.empty());
  EXPECT_EQ(saves.back().body["Data"]["Version"], engine::services::ApplicationInfo::Current().version);
}

// The two flags differ when their keys are absent: achievements stay unloaded with an empty
// version, while challenges count as loaded, so code waiting for that flag is not held up by title
// data without challenges.
TEST_F(DispatchTest, WithoutAchievementOrChallengeKeysTheRestRunsAndTheChallengesAreMarkedLoaded) {
  manager->CallbackTitleData({{"SwearWords", "darn"}});
  EXPECT_FALSE(manager->achievementLoaded);
  EXPECT_TRUE(manager->CurrentVersion.empty());
  EXPECT_TRUE(ChallengeManager::Instance().ChallengeLoaded);
}

TEST(VersionRule, UpdateNeededByVersionNumbersOrElseByAnyDifference) {
  struct Case {
    const char* remote;
    const char* application;
    bool update;
  };
  // Parts compare as numbers from the left, so 1.10 beats 1.9, and a missing part counts as zero,
  // so 1.4 equals 1.4.0. If either side is not numeric, any difference asks for an update, but
  // "off" in any case wins over that. The last pair exceeds 64 bits: clamping both numbers to a
  // maximum would make them equal and lose the update.
  const Case cases[] = {
      {"off", "1.0", false},          {"OFF", "9.9", false},         {"Off", "not a number", false},
      {"1.5", "1.4", true},           {"1.4", "1.5", false},         {"1.10", "1.9", true},
      {"1.9", "1.10", false},         {"1.4.2", "1.4.2", false},     {"1.4.2", "1.4.3", false},
      {"1.4.3", "1.4.2", true},       {"1.4", "1.4.0", false},       {"1.4.0.1", "1.4", true},
      {"01.4", "1.4", false},         {"1.4-beta", "1.4", true},     {"1.4", "1.4-beta", true},
      {"1,5", "1.4", true},           {"1,4", "1,4", false},         {"", "1.0", true},
      {"2", "10", false},             {"100000000000000000001", "100000000000000000000", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AchievementsManager::UpdateNeeded(c.remote, c.application), c.update) << c.remote << " over " << c.application;
}

TEST_F(DispatchTest, TheLightCheckAppliesTheVersionAloneAndThePendingWindowWaitsForTheMenu) {
  GameConfiguration::SetSwearWords("kept");
  manager->CallbackTitleDataLight({{"GameVersion", "99.0"}, {"SwearWords", "changed"}});
  EXPECT_EQ(GameConfiguration::SwearWords(), "kept") << "the light check applies no other key";
  EXPECT_EQ(GameConfiguration::GameVersion(), "99.0");
  EXPECT_TRUE(PlayFabManager::Instance().ShowGameVersionWindow) << "no window manager yet: the window waits";
  EXPECT_GE(LineOf("Set DoUpdateApplicationNeeded:"), 0);

  // Our own version asks for nothing.
  PlayFabManager::Instance().ShowGameVersionWindow = false;
  // The flag was cleared by hand just before, so false here means that this call did not set it.
  manager->CallbackTitleDataLight({{"GameVersion", engine::services::ApplicationInfo::Current().version}});
  EXPECT_FALSE(PlayFabManager::Instance().ShowGameVersionWindow);
}

TEST_F(DispatchTest, VerifyVersionAsksForTheTitleDataOnlyWhileSignedIn) {
  manager->VerifyVersion();
  EXPECT_EQ(client->RequestsOf("GetTitleData").size(), 1u);
  auto signedOut = std::make_shared<engine::services::RecordingBackendClient>(false);
  // Replaces the signed-in client under the same service type. The new client starts with no
  // recorded requests, so an empty list afterwards means that nothing was sent through it.
  h.device().Set<engine::services::BackendClient>(signedOut);
  manager->VerifyVersion();
  EXPECT_TRUE(signedOut->requests().empty());
}

TEST_F(DispatchTest, TheUpdateWindowOpensOnlyAStorePageAndQuitsEitherWay) {
  struct Case {
    const char* platform;
    const char* android;
    const char* iphone;
    std::vector<std::string> opened;
  };
  // The platform picks the address: ios takes the iPhone one, android and desktop the Android one.
  // The last three are refused for a plain http scheme, a file scheme and an https address without
  // a host.
  const Case cases[] = {
      {"desktop", "https://store.example/a", "https://store.example/i", {"https://store.example/a"}},
      {"android", "market://details?id=game", "https://store.example/i", {"market://details?id=game"}},
      {"ios", "https://store.example/a", "itms-apps://store.example/i", {"itms-apps://store.example/i"}},
      {"android", "http://store.example/a", "https://store.example/i", {}},
      {"android", "file:///etc/passwd", "https://store.example/i", {}},
      {"android", "https://", "https://store.example/i", {}},
  };
  for (const Case& c : cases) {
    // A new device for each case, so a page opened or a quit requested in one case cannot count
    // for the next.
    engine::HeadlessDevice device;
    engine::DeviceScope inner(device.device());
    GameConfiguration::SetUrlGameAndroid(c.android);
    GameConfiguration::SetUrlGameIphone(c.iphone);
    device.device().facts().platform = c.platform;
    auto* achievements = engine::GameObject::Create("Application")->AddComponent<AchievementsManager>();
    achievements->Close();
    // In the refused cases the iPhone address is a valid https page, so an empty list also shows
    // that there is no falling back to the other store.
    EXPECT_EQ(device.device().openedUrls(), c.opened) << c.android;
    EXPECT_TRUE(device.device().quitRequested()) << c.android;
  }
}

}  // namespace
}  // namespace progressiontest
