// The achievements: their state rules, the claim, the configuration and player-state texts, the
// loading in either order, and the batched saves.

#include "achievement_fixture.h"

#include "framework/core/event_dispatcher.h"
#include "platform/engine/device.h"

namespace progressiontest {
namespace {

// Achievements are driven here by SetCurrent, by GrabDone and by texts from the server, and the
// tests check the resulting states, tickets, platform unlocks and recorded backend requests. A
// configuration text supplies the targets and the tickets, and a player text restores the claimed
// levels, the progress and the state. A change of progress works out the state again, may unlock
// the next level on the platform and marks the achievement for saving. The manager gathers the
// marked achievements into one player-data write, which goes out only once saving has been opened
// and is not held.
TEST_F(AchievementTest, StateRulePerKind) {
  struct Case {
    const char* name;
    Achievements type;
    bool manual;
    int progress;
    Achievement::State state;
  };
  // Nothing is claimed in these rows, so only the first target, 6, decides. Training,
  // ChampionsRoad and a manual BeProud want a progress at or below it, the other rows one at or
  // above it. BeProud at 0 is the exception: 0 is below 6 but means that there is no result yet,
  // so it must not become claimable.
  const Case cases[] = {
      {"Training above its first target", Achievements::Training, true, 8, Achievement::State::InProgress},
      {"Training at its first target", Achievements::Training, true, 6, Achievement::State::AskedToGrab},
      {"ChampionsRoad better than its target", Achievements::ChampionsRoad, true, 2, Achievement::State::AskedToGrab},
      {"BeProud without a season", Achievements::BeProud, true, 0, Achievement::State::InProgress},
      {"BeProud within its target", Achievements::BeProud, true, 5, Achievement::State::AskedToGrab},
      {"BeProud above its target", Achievements::BeProud, true, 7, Achievement::State::InProgress},
      {"BeProud before it is manual counts up", Achievements::BeProud, false, 7, Achievement::State::AskedToGrab},
      {"ordinary below", Achievements::Gamer, false, 5, Achievement::State::InProgress},
      {"ordinary at", Achievements::Gamer, false, 6, Achievement::State::AskedToGrab},
      {"ordinary above", Achievements::Gamer, false, 9, Achievement::State::AskedToGrab},
      {"Bigfan counts up", Achievements::Bigfan, true, 8, Achievement::State::AskedToGrab},
  };
  for (const Case& c : cases) {
    Achievement a(c.type);
    a.Config = {6, 3, 1};
    // Manual selects the direction in which BeProud is compared, so it has to be set before
    // SetCurrent works out the state: 7 against 6 is InProgress when manual and AskedToGrab when
    // not.
    a.Manual = c.manual;
    a.SetCurrent(c.progress);
    EXPECT_EQ(a.currentState, c.state) << c.name;
    // The mark follows the progress and not the state, so it is also set in the rows that stay
    // InProgress.
    EXPECT_TRUE(a.Changed) << c.name;
  }
}

TEST_F(AchievementTest, ClaimsLevelByLevel) {
  // Notes the level at the moment the event arrives. The expected 1, 2, 3 therefore also shows
  // that Collected is raised before the event is published; -1 would stand for an event without an
  // achievement.
  struct Claimed : MirellFramework::IEventHandler<OnAchievementClaimedEvent> {
    std::vector<int> levels;
    void Handle(OnAchievementClaimedEvent& e) override { levels.push_back(e.achi ? e.achi->Collected : -1); }
  } claimed;
  MirellFramework::ApplicationController::Events().Subscribe<OnAchievementClaimedEvent>(&claimed);
  // Targets 10, 20 and 30 pay 5, 7 and 9 tickets. The owner starts with 100, so the balance runs
  // 105, 112, 121.
  manager->UpdateAchievementFromServer(TitleData({{"Gamer", "[1, 10, 20, 30, 5, 7, 9]"}}));
  AchievementPtr gamer = Get(Achievements::Gamer);
  int changes = 0;
  gamer->AddOnAchievementChange([&] { ++changes; });

  gamer->GrabDone();
  EXPECT_EQ(gamer->Collected, 0) << "not claimable yet";
  // 25 passes the targets 10 and 20 together, yet only the level next to be claimed is unlocked;
  // Gamer02 has to wait for the first claim.
  gamer->SetCurrent(25);
  EXPECT_EQ(gamer->currentState, Achievement::State::AskedToGrab);
  EXPECT_GT(changes, 0);
  EXPECT_EQ(platform->unlockedAchievements, (std::vector<std::string>{"Gamer01"}));

  // Past level 2's target: claimable again at once, with the level-2 unlock.
  gamer->GrabDone();
  EXPECT_EQ(gamer->Collected, 1);
  EXPECT_EQ(gamer->currentState, Achievement::State::AskedToGrab);
  EXPECT_EQ(platform->unlockedAchievements, (std::vector<std::string>{"Gamer01", "Gamer02"}));
  EXPECT_EQ(owner->tickets(), 105);
  EXPECT_EQ(gamer->SubTitle, "AchievementGamerSubTitle") << "without a language a text is its key";

  // The second claim pays 7 tickets, and the next target of 30 is above the progress of 25, so the
  // achievement goes back to InProgress instead of asking again.
  gamer->GrabDone();
  EXPECT_EQ(gamer->Collected, 2);
  EXPECT_EQ(gamer->currentState, Achievement::State::InProgress);
  EXPECT_EQ(owner->tickets(), 112);

  // The third level: Completed, no fourth unlock, nothing more to claim.
  gamer->SetCurrent(31);
  EXPECT_EQ(platform->unlockedAchievements.back(), "Gamer03");
  gamer->GrabDone();
  EXPECT_EQ(gamer->Collected, 3);
  EXPECT_EQ(gamer->currentState, Achievement::State::Completed);
  EXPECT_EQ(owner->tickets(), 121);
  // Completed is final: neither more progress nor another claim changes the state, pays tickets or
  // sends an unlock.
  gamer->SetCurrent(90);
  gamer->GrabDone();
  EXPECT_EQ(gamer->currentState, Achievement::State::Completed);
  EXPECT_EQ(owner->tickets(), 121);
  EXPECT_EQ(platform->unlockedAchievements.size(), 3u);
  EXPECT_EQ(claimed.levels, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(client->RequestsOf("AddUserVirtualCurrency").size(), 3u) << "the claims go through the currency addition";
  // The dispatcher was given the address of a local object, so the handler has to be taken out
  // before the test returns.
  MirellFramework::ApplicationController::Events().Unsubscribe<OnAchievementClaimedEvent>(&claimed);
}

TEST_F(AchievementTest, ConfigurationAndPlayerStateTexts) {
  Achievement a(Achievements::Strategist);
  // The text holds exactly seven integers: the kind, three targets and three ticket amounts.
  a.UpdateConfig("[4, 10, 25, 50, 3, 6, 9]");
  EXPECT_EQ(a.Kind, AchievementsType::Collection);
  EXPECT_EQ(a.Config, (std::array<int, 3>{10, 25, 50}));
  EXPECT_EQ(a.TicketsConfig, (std::array<int, 3>{3, 6, 9}));
  EXPECT_EQ(a.Name, "AchievementStrategistTitle");
  // Empty text, too few or too many values, a string among the integers and broken JSON are each
  // refused as a whole, so the earlier targets survive.
  for (const char* ignored : {"", "[4, 10, 25]", "[4, 10, 25, 50, 3, 6, 9, 1]", "[4, 10, 25, 50, 3, 6, \"9\"]", "{"}) {
    a.UpdateConfig(ignored);
    EXPECT_EQ(a.Config, (std::array<int, 3>{10, 25, 50})) << ignored;
  }

  struct Case {
    const char* text;
    int collected, current;
    Achievement::State state;
  };
  // The rows run in order on the same achievement, so a refused text shows the values left by the
  // row before. With targets 10, 25, 50 and one level claimed, 12 is below 25 and stays
  // InProgress, while 30 reaches it and becomes AskedToGrab.
  const Case cases[] = {
      {"[1,12,0]", 1, 12, Achievement::State::InProgress},
      {"[5,30,0]", 1, 30, Achievement::State::AskedToGrab},  // Collected outside 0..3 stays
      {"[1,12]", 1, 30, Achievement::State::AskedToGrab},    // two integers: ignored
      {"not json", 1, 30, Achievement::State::AskedToGrab},
      {"[2,60,2]", 2, 60, Achievement::State::Completed},  // a stored Completed stays
      {"[3,7,0]", 3, 7, Achievement::State::Completed},   // every level claimed
  };
  for (const Case& c : cases) {
    a.UpdateUser(c.text);
    EXPECT_EQ(a.Collected, c.collected) << c.text;
    EXPECT_EQ(a.Current(), c.current) << c.text;
    EXPECT_EQ(a.currentState, c.state) << c.text;
    EXPECT_FALSE(a.Changed) << c.text << ": a restored state is not a change";
  }
  // The state written is the one worked out, 2 for Completed, and not the 0 that came in with the
  // last text.
  EXPECT_EQ(a.Json(), "[3,7,2]");
  EXPECT_TRUE(platform->unlockedAchievements.empty()) << "no unlock while restoring";
}

TEST_F(AchievementTest, TheSameStatesWhateverTheLoadingOrder) {
  // Gamer has one level claimed and 25 against a target of 20, so it ends claimable. Training with
  // 5 and BeProud with 3 are within their first target of 6, where lower is better. Bigfan with 12
  // is still short of its third target, 15.
  const auto config = TitleData({{"Gamer", "[1, 10, 20, 30, 5, 7, 9]"},
                                 {"Training", "[3, 6, 4, 2, 5, 7, 9]"},
                                 {"BeProud", "[2, 6, 4, 2, 5, 7, 9]"},
                                 {"Bigfan", "[4, 5, 10, 15, 5, 7, 9]"},
                                 {"NotAName", "[1, 1, 1, 1, 1, 1, 1]"}});
  const std::vector<std::pair<std::string, std::string>> states = {{"AchievementGamer", "[1,25,0]"},
                                                                   {"AchievementTraining", "[0,5,0]"},
                                                                   {"AchievementBeProud", "[0,3,0]"},
                                                                   {"AchievementBigfan", "[2,12,0]"},
                                                                   {"AchievementNobody", "[1,1,1]"}};
  // Builds a new manager, feeds it both sets in the wanted order and returns state and subtitle by
  // name, so that the two runs can be compared as plain maps.
  auto finalStates = [&](bool stateFirst) {
    // The old manager is switched off and destroyed and a frame is run before the next one is
    // created, so no state carries over inside a manager.
    manager->gameObject()->SetActive(false);
    engine::Destroy(manager->gameObject());
    h.StepFrame();
    manager = engine::GameObject::Create("Application")->AddComponent<AchievementsManager>();
    if (!stateFirst) manager->UpdateAchievementFromServer(config);
    for (const auto& [key, json] : states) manager->UpdateAchievement(key, json);
    if (stateFirst) manager->UpdateAchievementFromServer(config);
    std::map<std::string, std::string> out;
    for (const auto& [type, a] : manager->Get()) out[ToString(type)] = a->Json() + " " + a->SubTitle;
    return out;
  };
  const auto before = finalStates(true);
  const auto after = finalStates(false);
  EXPECT_EQ(before, after);
  EXPECT_EQ(before.at("Gamer"), "[1,25,1] AchievementGamerSubTitle");
  EXPECT_EQ(before.at("Training"), "[0,5,1] AchievementTrainingSubTitle");
  EXPECT_EQ(before.at("BeProud"), "[0,3,1] AchievementBeProudSubTitle");
  EXPECT_EQ(before.at("Bigfan"), "[2,12,0] AchievementBigfanSubTitle");
  // The manager lists all its achievements, configured or not, and the two unknown names have
  // added none.
  EXPECT_EQ(manager->Get().size(), 20u);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "NotAName is not an achievement"));
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "Nobody is not an achievement"));
  // The configuration is kept in the settings word for word, under the same key as in the title
  // data, and the version under a key of its own.
  EXPECT_EQ(h.device().settings().GetString("AchievementGamer"), "[1, 10, 20, 30, 5, 7, 9]");
  EXPECT_FALSE(h.device().settings().HasKey("AchievementNotAName"));
  EXPECT_EQ(h.device().settings().GetString("CurrentVersion"), "7");
  EXPECT_TRUE(platform->unlockedAchievements.empty());
}

TEST_F(AchievementTest, SavesAreBatchedHeldAndWrittenAgainAfterAFailure) {
  manager->UpdateAchievementFromServer(TitleData({{"Gamer", "[1, 10, 20, 30, 5, 7, 9]"},
                                                  {"Logomaniac", "[5, 3, 10, 25, 5, 7, 9]"},
                                                  {"Friendly", "[1, 3, 10, 25, 5, 7, 9]"}}));
  // Later counts are relative to this one, so the test does not depend on whether applying the
  // configuration writes anything itself.
  const size_t configured = Saves().size();

  // Game-kind changes wait for the next explicit save; another kind saves at once.
  Get(Achievements::Gamer)->SetCurrent(3);
  Get(Achievements::Friendly)->SetCurrent(1);
  EXPECT_EQ(Saves().size(), configured);
  // This save takes along the two changes that were waiting, so all three go out in one request.
  Get(Achievements::Logomaniac)->SetCurrent(2);
  ASSERT_EQ(Saves().size(), configured + 1);
  EXPECT_EQ(Saves().back(), (json{{"AchievementGamer", "[0,3,0]"}, {"AchievementFriendly", "[0,1,0]"},
                                  {"AchievementLogomaniac", "[0,2,0]"}}));

  // Held while IsSaveOnNetwork is false, one request after.
  manager->IsSaveOnNetwork = false;
  // The progress of 4 passes the first target of 3, which is why the delayed write carries state 1
  // for Logomaniac. Friendly is absent from it, as it has not changed since the last write.
  Get(Achievements::Logomaniac)->SetCurrent(4);
  Get(Achievements::Gamer)->SetCurrent(4);
  manager->SaveOnNetwork();
  EXPECT_EQ(Saves().size(), configured + 1);
  manager->IsSaveOnNetwork = true;
  manager->SaveOnNetwork();
  ASSERT_EQ(Saves().size(), configured + 2);
  EXPECT_EQ(Saves().back(), (json{{"AchievementGamer", "[0,4,0]"}, {"AchievementLogomaniac", "[0,4,1]"}}));
  // The test has not answered the previous write yet, so the marks are dropped when a write is
  // sent and not when it succeeds.
  manager->SaveOnNetwork();
  EXPECT_EQ(Saves().size(), configured + 2) << "nothing left marked";

  // A failed save is written by the next one, with a change made meanwhile.
  Get(Achievements::Friendly)->SetCurrent(2);
  Get(Achievements::Gamer)->SetCurrent(5);
  manager->SaveOnNetwork();
  // The index is taken right after the save, because Fail needs the position of this very request
  // among all those recorded.
  const size_t failed = LastIndexOf("UpdateUserData");
  Get(Achievements::Gamer)->SetCurrent(6);
  // The failure marks both achievements again. The next write is built from the values of that
  // moment, so Gamer goes out with 6 and not with the refused 5.
  client->Fail(failed, 400, "InvalidParams", 1000, "refused");
  manager->SaveOnNetwork();
  ASSERT_EQ(Saves().size(), configured + 4);
  EXPECT_EQ(Saves().back(), (json{{"AchievementGamer", "[0,6,0]"}, {"AchievementFriendly", "[0,2,0]"}}));

  // A save that succeeds clears the stored reminder.
  h.device().settings().SetInt("NeededUpdateAchievement", 1);
  // Success removes the key altogether instead of setting it to 0.
  client->Succeed(LastIndexOf("UpdateUserData"));
  EXPECT_FALSE(h.device().settings().HasKey("NeededUpdateAchievement"));
}

TEST_F(AchievementTest, NoSaveBeforeTheConfigurationAndThePlatformList) {
  Get(Achievements::Logomaniac)->SetCurrent(2);
  EXPECT_TRUE(Saves().empty()) << "saving waits for the configuration";

  // The platform's achievement list also opens the saves.
  manager->LoadAchievements();
  EXPECT_EQ(platform->achievementListRequests, 1);
  EXPECT_TRUE(manager->achievementLoaded);
  manager->LoadAchievements();
  EXPECT_EQ(platform->achievementListRequests, 1) << "loaded once";
  // The progress set before saving was open has stayed marked, so it is written now without
  // another change.
  manager->SaveOnNetwork();
  EXPECT_EQ(Saves().size(), 1u);

  // The language change rebuilds the texts from the stored configuration.
  h.device().settings().SetString("AchievementGetLucky", "[1, 20, 100, 400, 5, 7, 9]");
  h.device().settings().SetString("AchievementUserGetLucky", "[1,30,0]");
  MirellFramework::ApplicationController::Events().Publish(
      std::make_shared<MirellFramework::OnLanguageChanged>(Languages::en));
  EXPECT_EQ(Get(Achievements::GetLucky)->Config, (std::array<int, 3>{20, 100, 400}));
  EXPECT_EQ(Get(Achievements::GetLucky)->Collected, 1);
  EXPECT_EQ(Get(Achievements::GetLucky)->currentState, Achievement::State::InProgress);
}

}  // namespace
}  // namespace progressiontest
