// The developer harness on a small fabricated catalogue: its fabricated matches and trades reach
// the count.

#include <gtest/gtest.h>

#include "match/model/catalogue.h"
#include "platform/engine/headless.h"
#include "platform/services/recording_backend_client.h"
#include "progression/challenges/challenge_harness.h"
#include "progression/challenges/challenge_manager.h"

namespace {

// Feeds fabricated matches and trades through the harness into the challenge manager and checks
// what each list entry has counted afterwards. SetUp installs a recording client for the backend,
// fills the current catalogue with ten figures, sets a quota of no daily challenges, initialises
// the harness and steps one frame. Entry then puts challenges straight into the manager's list, so
// no test here depends on a random draw. Both the harness and the manager work on shared state, so
// the calls within a test build on each other.
class ChallengeHarnessTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  ChallengeManager& cm = ChallengeManager::Instance();
  ChallengeManagerTest harness;

  void SetUp() override {
    h->Set<engine::services::BackendClient>(std::make_shared<engine::services::RecordingBackendClient>());
    uint32_t id = 1;
    auto add = [&](const std::string& name, FigureType type, int quality = 0) {
      auto f = std::make_shared<Figure>();
      f->id = id++;
      f->name = name;
      f->figuretype = type;
      f->quality = quality;
      FigureCatalogue::Current().figures.Set(f->id, f);
    };
    for (const char* n : {"Dee A", "Dee B", "Dee C"}) add(n, FigureType::DEFENDER);
    for (const char* n : {"Fox A", "Fox B", "Fox C", "Fox D"}) add(n, FigureType::FORWARD);
    for (const char* n : {"Goalie A", "Goalie B"}) add(n, FigureType::GOALER);
    // The one figure whose quality is not the default 0, which the trade further down relies on.
    add("Rare Fox", FigureType::FORWARD, 2);
    cm.SetConfig(R"({"Enabled": true, "Daily": 0})");
    harness.Init();
    h.StepFrame();
  }
  UserChallengeDataPtr Entry(const std::string& definition) {
    cm.BuildChallenge(definition);
    auto e = std::make_shared<UserChallengeData>();
    // The entry refers to its definition by ID alone. Reading it from the back of the loaded
    // challenges relies on BuildChallenge having just added this one last.
    e->ID = cm.LoadChallengeEntities().back()->GetID();
    cm.UserChallengeDataEntities.push_back(e);
    return e;
  }
};

TEST_F(ChallengeHarnessTest, FabricatedMatchesAndTradesAreCounted) {
  auto shutout = Entry(R"({"Type": "Skill", "ID": "ShutoutA", "Skill": "shot", "Shutout": true, "SpecificFigureName": "Goalie A", "OneMatch": true, "CountToReach": 1})");
  auto shots = Entry(R"({"Type": "Skill", "ID": "Shots", "Skill": "shot", "SpecificFigureName": "Fox B", "CountToReach": 9})");
  // Names no figure, unlike the shots entry, so it counts faceoffs whoever takes them.
  auto faceoffs = Entry(R"({"Type": "Skill", "ID": "Faceoffs", "Skill": "faceoff", "CountToReach": 9})");
  auto trades = Entry(R"({"Type": "Trade", "ID": "Trades", "CountToReach": 9})");

  EXPECT_EQ(harness.GetNameShutOut(), "Goalie A");
  harness.TestShutOutStraight("Goalie A", true, "ShutoutA");
  EXPECT_EQ(MatchManager::GetCurrentMatch().GetBoard().size(), 1u);
  EXPECT_EQ(harness.GetPlayerOnBoard(BoardPosition::OWNER_GOAL)->name, "Goalie A");
  EXPECT_EQ(harness.GetPlayerOnBoard().size(), 6u);
  EXPECT_EQ(shutout->Count, 0) << "no goal on either side";
  EXPECT_TRUE(shutout->IsActive());

  harness.TestDoubleDouble(true, true, "Fox B");
  EXPECT_EQ(shots->Count, 3);
  EXPECT_EQ(faceoffs->Count, 2) << "every active entry is counted";

  harness.TestTrade("Rare Fox", "");
  EXPECT_EQ(trades->Count, 1) << "one pair with a figure of the same quality";

  // A figure the catalogue lacks: logged, nothing counted.
  harness.TestDoubleDouble(true, true, "Nobody");
  // Still the 3 of the first call, so the refused call added nothing.
  EXPECT_EQ(shots->Count, 3);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "no figure named Nobody"));
}

}  // namespace
