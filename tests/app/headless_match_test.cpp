/*
 * Plays whole training matches on headless devices and checks their rules and their repeatability.
 * Play runs one match to its end, compares the score kept by the core, by the match record and by
 * the counted events, and fills an Outcome, which PlayChecked returns to the tests that compare
 * seeds. The pinned replays use their own settings and look only at the final checksum, and the
 * last test folds that table into one number. The core, the record and the registry are reached
 * through static calls, so each match runs while its device's scope is open.
 */
#include "app/headless_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "match/flow/game_state_controller.h"
#include "match/flow/match_events.h"
#include "match/model/catalogue.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/match_record.h"
#include "match/model/user.h"
#include "match/scene/game_scene_manager.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"
#include "support/log_lines.h"

namespace {

// The diagnostic lines the match logs above info level by design; any other warning or error in
// a match is a fault.
const std::vector<std::string> kDiagnostics = {
    "SetNextRandomSeedValue", "<color=",         "PlayerDicesRollState", "AutoClick On:",  "Dices to show",
    "Create Board Data",      "Match skill owner:", "Macth skill proxy:", "HandleClickedDice", "BeginDicesRollEvent",
    "SetInfo :",              "MOVING PUCK",     "SwapPlayer",           "SkillEvent:",    "MatchManager OnDiceRollDoneEvent",
    "Macth RegisterHandler",  "Macth Board:",    "Clear PlayerType",     "givenFigure givenFigureLoaded",
    "StartGameCommand",
    // The first seed share of a match always arrives alone.
    "StartState: isCancelled  Execute False",
};

std::vector<std::string> Unexpected(engine::CaptureSink& capture) {
  return testing_support::UnexpectedLines(capture.Entries(), kDiagnostics);
}

// Counts a match's events apart from the core's own score, so that Play has something to compare
// that score with. It has to be subscribed before Start, or early events would go uncounted.
struct Played : MirellFramework::IEventHandler<SkillEvent>,
                MirellFramework::IEventHandler<OnGoalEvent>,
                MirellFramework::IEventHandler<OnGoalerChoice> {
  int faceoffs = 0, duels = 0, goalieDecisions = 0;
  SideArray<int> goals{0, 0};
  Played() {
    auto& e = MirellFramework::ApplicationController::Events();
    e.Subscribe<SkillEvent>(this);
    e.Subscribe<OnGoalEvent>(this);
    e.Subscribe<OnGoalerChoice>(this);
  }
  // The dispatcher was given the bare this pointer, so the subscriptions must end with the object.
  ~Played() override {
    auto& e = MirellFramework::ApplicationController::Events();
    e.Unsubscribe<SkillEvent>(this);
    e.Unsubscribe<OnGoalEvent>(this);
    e.Unsubscribe<OnGoalerChoice>(this);
  }
  // A skill event counts as either a duel or a faceoff, so the two counters add up to the number
  // of skill events.
  void Handle(SkillEvent& e) override { ++(e.isActionTypeToBeDetermined ? duels : faceoffs); }
  void Handle(OnGoalEvent& e) override {
    // An event whose playerType is not a side is skipped, which keeps the index into goals valid.
    if (IsSide(e.playerType)) ++goals[e.playerType];
  }
  void Handle(OnGoalerChoice&) override { ++goalieDecisions; }
};

// Play fills most of this in its last lines: after a fatal failure there, only frames is set and
// the rest keeps these defaults.
struct Outcome {
  int frames = 0;
  uint64_t checksum = 0;
  std::vector<std::string> lines;
  std::array<int, 2> scores{0, 0};
  int faceoffs = 0, goalieDecisions = 0;
};

headless::MatchSetup Setup(uint32_t seed) {
  headless::MatchSetup setup;
  setup.seed = seed;
  setup.turnSeconds = 3;
  return setup;
}

// Plays one training match on a fresh device and checks what every match must hold.
void Play(uint32_t seed, Outcome& out) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  h->resources().SetRoot(HOCKEY_DATA_DIR);
  headless::HeadlessMatch match(h, Setup(seed));
  Played played;
  match.Start();
  out.frames = match.RunToEnd(120000);
  // RunToEnd can return with the match still going, so the end is checked here and a failure names
  // the state the match was in.
  EXPECT_TRUE(match.ended()) << "seed " << seed << ": " << match.objects().scene->controller->GetCurrentStateMessage();
  EXPECT_EQ(match.endEvents(), 1) << "seed " << seed;

  GameCore& core = GameCore::instance();
  MatchObject& record = MatchManager::GetCurrentMatch();
  for (PlayerType side : {PlayerType::OWNER, PlayerType::PROXY}) {
    EXPECT_EQ(core.scores[side], played.goals[side]) << "seed " << seed << " " << ToString(side);
    EXPECT_EQ(record.skillsManager.GetScore(side), core.scores[side]) << "seed " << seed << " " << ToString(side);
  }
  EXPECT_LE(std::max(core.scores[0], core.scores[1]), GameConfiguration::gameMaxPoints());
  int recorded = record.CountSkills(PlayerType::OWNER) + record.CountSkills(PlayerType::PROXY);
  // Each skill event must leave one record for each side: 3 faceoffs and 5 duels make 16 records.
  EXPECT_EQ(recorded, 2 * (played.duels + played.faceoffs)) << "seed " << seed;
  EXPECT_GE(played.faceoffs, 1);

  // Placement: every position holds a figure of its type, owned by its side, within the budget.
  const MatchObject::BoardData* first = record.GetBoard().empty() ? nullptr : &record.GetBoard().front();
  ASSERT_NE(first, nullptr);
  auto& registry = MirellFramework::ApplicationController::Registry();
  for (PlayerType side : {PlayerType::OWNER, PlayerType::PROXY}) {
    User* user = registry.Resolve<User>(side == PlayerType::OWNER ? "OWNER" : "PROXY");
    ASSERT_NE(user, nullptr);
    int points = 0;
    for (auto [position, type] : GameCore::boardFigureTypes()) {
      if (GameCore::GameGetPlayerType(position) != side) continue;
      FigurePtr figure = core.figuresPositions[position];
      ASSERT_TRUE(figure) << ToString(position);
      EXPECT_TRUE(figure->IsOfType(type)) << ToString(position);
      // Ownership is matched by id, so another instance of the same figure also counts as owned.
      EXPECT_TRUE(std::any_of(user->ownedFigures.begin(), user->ownedFigures.end(),
                              [&](const FigurePtr& f) { return f->id == figure->id; }));
    }
    // The budget is checked on the first recorded board, whereas the positions above are read from
    // the core after the match.
    for (const FigurePtr& f : first->GetBoardElement(side)) points += f->points;
    EXPECT_LE(points, match.objects().scene->pointTotals[side]) << ToString(side);
  }
  auto unexpected = Unexpected(h.capture());
  EXPECT_TRUE(unexpected.empty()) << "seed " << seed << ": " << (unexpected.empty() ? "" : unexpected.front());
  out.checksum = match.Checksum();
  out.scores = core.scores;
  out.faceoffs = played.faceoffs;
  out.goalieDecisions = played.goalieDecisions;
  // The capture belongs to the device, which is gone when Play returns, so the messages are copied
  // out.
  for (const auto& e : h.capture().Entries()) out.lines.push_back(e.message);
}

// The ASSERT macros need a function that returns void, so Play writes to a reference and this
// wrapper returns the value. A fatal failure ends only Play; the caller goes on with a partly
// filled Outcome.
Outcome PlayChecked(uint32_t seed) {
  Outcome out;
  Play(seed, out);
  return out;
}

TEST(HeadlessMatchTest, TrainingMatchesEndOnceWithScoresTheRecordAgreesWith) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) PlayChecked(seed);
}

// A few facts of seeded matches, pinned: a change in the rules of the loop shows here.
TEST(HeadlessMatchTest, SeededMatchesKeepTheirScoresFaceoffsAndGoalieDecisions) {
  struct Case {
    uint32_t seed;
    std::array<int, 2> scores;
    int faceoffs, goalieDecisions;
  };
  // Seed 2, for example, ends at 0 and 1 after 2 faceoffs and 6 goalie decisions.
  const Case cases[] = {
      {1, {0, 3}, 3, 1},
      {2, {0, 1}, 2, 6},
      {3, {1, 3}, 4, 1},
  };
  for (const Case& c : cases) {
    Outcome out = PlayChecked(c.seed);
    EXPECT_EQ(out.scores, c.scores) << "seed " << c.seed;
    EXPECT_EQ(out.faceoffs, c.faceoffs) << "seed " << c.seed;
    EXPECT_EQ(out.goalieDecisions, c.goalieDecisions) << "seed " << c.seed;
  }
}

TEST(HeadlessMatchTest, TheSameSeedGivesTheSameMatchEventForEvent) {
  Outcome a = PlayChecked(7);
  Outcome b = PlayChecked(7);
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.checksum, b.checksum);
  // The sizes must agree first, because the loop indexes both lists by the length of the first.
  ASSERT_EQ(a.lines.size(), b.lines.size());
  for (size_t i = 0; i < a.lines.size(); ++i) ASSERT_EQ(a.lines[i], b.lines[i]) << "line " << i;
  Outcome c = PlayChecked(8);
  EXPECT_NE(a.checksum, c.checksum) << "another seed, another match";
}

// The benchmark's matches (3 s turns, OWNER deciding one second into each turn) and the
// checksum of each final state. A value may change only where a rule of the match demands it;
// docs/ARCHITECTURE.md says how.
struct Pinned {
  uint32_t seed;
  uint64_t checksum;
};
// The fold in PinnedReplayTableTest depends on these values and on their order, so an edit here
// needs a new sum there.
constexpr Pinned kPinned[] = {
    {1, 0x48c8a3e038280b03ull}, {2, 0x517f58d181f552deull}, {3, 0x25bc0eddb0dbf95cull},
    {4, 0x69e24489ccac0fd9ull}, {5, 0xc7c2efef8177223eull}, {6, 0x64573f6e2beb5141ull},
    {7, 0x5d5924a8e1a3fe1cull}, {8, 0x57f8c1b22d3d3389ull},
};

class PinnedReplayTest : public ::testing::TestWithParam<Pinned> {
 protected:
  // Read once, as the benchmark reads it.
  static const std::shared_ptr<const CatalogueRecords>& Catalogue() {
    // The first call reads the records on a device of its own, which is gone before the match is
    // built; the shared pointer keeps them for later seeds.
    static const std::shared_ptr<const CatalogueRecords> read = [] {
      engine::HeadlessDevice h;
      engine::DeviceScope scope(h.device());
      h->resources().SetRoot(HOCKEY_DATA_DIR);
      return FigureCatalogue::Current().ReadResources();
    }();
    return read;
  }
};

TEST_P(PinnedReplayTest, TheFinalStateKeepsItsChecksum) {
  const Pinned& pinned = GetParam();
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  h->resources().SetRoot(HOCKEY_DATA_DIR);
  // The leading colons are needed: inside a fixture, the plain name finds the Setup member that
  // gtest's Test class declares to catch a misspelt SetUp.
  headless::MatchSetup setup = ::Setup(pinned.seed);
  setup.ownerDecisionSeconds = 1;
  setup.catalogue = Catalogue();
  headless::HeadlessMatch match(h, setup);
  match.Start();
  match.RunToEnd(200000);
  ASSERT_TRUE(match.ended());
  // A mismatch is also printed in hex, the form the table uses.
  EXPECT_EQ(match.Checksum(), pinned.checksum) << std::hex << "0x" << match.Checksum();
}

INSTANTIATE_TEST_SUITE_P(Seeds, PinnedReplayTest, ::testing::ValuesIn(kPinned),
                         [](const auto& info) { return "seed" + std::to_string(info.param.seed); });

// bench/bench_match prints the same fold of the same matches.
TEST(PinnedReplayTableTest, FoldsToTheBenchmarksChecksum) {
  // Xor, then multiply, wrapping modulo 2 to the 64th as unsigned arithmetic does; the
  // multiplication makes the order of the entries count.
  uint64_t sum = 1469598103934665603ull;
  for (const Pinned& pinned : kPinned) sum = (sum ^ pinned.checksum) * 1099511628211ull;
  EXPECT_EQ(sum, 0xfcd3813484f4ac43ull);
}

}  // namespace
