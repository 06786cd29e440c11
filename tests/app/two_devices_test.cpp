// Two devices of one online match in one process, joined by the in-memory peer link: each
// device's OWNER plays the computer's decisions one second into its turns (executed and announced
// as a player's commands), and the peer receives them as PROXY's. Whatever the order of the two
// devices' frames, both must see the same match. A side that waits for its turn's time-out is
// another story: each device then settles the late side's turn by itself, at its own frame,
// except the free pass, whose owner's expiry goes the announced way of a tap.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_match.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "match/flow/game_state_controller.h"
#include "match/model/game_core.h"
#include "match/model/match_record.h"
#include "match/peer_link.h"
#include "match/scene/game_scene_manager.h"
#include "platform/engine/device.h"

namespace {

using BP = BoardPosition;

// What a device's model held at each barrier it reached, in the order reached.
struct Barriers : MirellFramework::IEventHandler<OnSynchStateEvent> {
  struct Reached {
    SynchronizedStates step;
    uint64_t fingerprint;
    std::string text;
  };
  std::vector<Reached> reached;
  engine::Device& device;
  explicit Barriers(engine::Device& d) : device(d) {
    engine::DeviceScope scope(device);
    MirellFramework::ApplicationController::Events().Subscribe<OnSynchStateEvent>(this);
  }
  ~Barriers() override {
    engine::DeviceScope scope(device);
    MirellFramework::ApplicationController::Events().Unsubscribe<OnSynchStateEvent>(this);
  }
  // The device's own announcement: it has just reached the barrier.
  void Handle(OnSynchStateEvent& e) override {
    if (e.eventSender != PlayerType::OWNER || e.isAnswer) return;
    GameCore& core = GameCore::instance();
    reached.push_back({e.state, core.Fingerprint(), core.FingerprintText()});
  }
};

struct Side {
  std::unique_ptr<engine::HeadlessDevice> h;
  std::unique_ptr<headless::HeadlessMatch> match;
  bool ended() {
    engine::DeviceScope scope(h->device());
    return match->ended();
  }
  void Step() {
    engine::DeviceScope scope(h->device());
    h->StepFrame();
    match->Drive();
  }
};

struct Seen {
  std::map<BP, uint32_t> board;
  SideArray<int> scores{};
  SideArray<std::string> dice;
  std::string state;
  bool ended = false;
};

Seen Read(Side& side) {
  engine::DeviceScope scope(side.h->device());
  Seen s;
  GameCore& core = GameCore::instance();
  for (const auto& [p, f] : core.figuresPositions)
    if (f) s.board[p] = f->id;
  s.scores = core.scores;
  MatchObject& record = MatchManager::GetCurrentMatch();
  for (PlayerType t : {PlayerType::OWNER, PlayerType::PROXY}) {
    std::string faces;
    if (const auto* list = record.GetDices(t))
      for (const DiceData& d : *list) faces += std::to_string(static_cast<int>(d.dice)) + ",";
    s.dice[t] = faces;
  }
  s.ended = side.match->ended();
  s.state = side.match->objects().scene->controller->GetCurrentStateMessage();
  return s;
}

// One interleaving: which device steps (and which link is pumped) in each round.
using Schedule = std::function<void(int round, Side& a, Side& b, peer::PeerLink& link)>;

void PlayBoth(uint32_t seed, GameType type, const Schedule& schedule, const std::string& name) {
  Side a, b;
  auto make = [&](Side& s, uint32_t deviceSeed, const char* deviceName) {
    engine::DeviceOptions options;
    options.name = deviceName;
    s.h = std::make_unique<engine::HeadlessDevice>(options);
    engine::DeviceScope scope(s.h->device());
    (*s.h)->resources().SetRoot(HOCKEY_DATA_DIR);
    headless::MatchSetup setup;
    setup.seed = deviceSeed;
    setup.gameType = type;
    setup.turnSeconds = 3;
    // Each side plays well within its turn, so no device times out the peer's turn by itself.
    setup.ownerDecisionSeconds = 1;
    // Long enough that the match ends by the score, not by each device's own clock.
    setup.matchSeconds = 36000;
    s.match = std::make_unique<headless::HeadlessMatch>(*s.h, setup);
  };
  make(a, seed, "A");
  make(b, seed + 1000, "B");
  // Each device knows the other's profile as its PROXY: the same teams on both.
  {
    std::shared_ptr<User> ownerA, ownerB;
    {
      engine::DeviceScope scope(a.h->device());
      ownerA = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
    }
    {
      engine::DeviceScope scope(b.h->device());
      ownerB = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
    }
    auto copyAsProxy = [](Side& s, const std::shared_ptr<User>& peer) {
      engine::DeviceScope scope(s.h->device());
      auto proxy = std::make_shared<User>(peer->username);
      proxy->setDisplayName(peer->displayName());
      for (const FigurePtr& f : peer->ownedFigures) proxy->ownedFigures.push_back(GameConfiguration::figuresInfos().Find(f->id));
      proxy->SetTutorials(peer->seenTutorials());
      MirellFramework::ApplicationController::Registry().Register(proxy, "PROXY", true);
    };
    copyAsProxy(a, ownerB);
    copyAsProxy(b, ownerA);
  }
  peer::PeerLink link(a.h->device(), b.h->device());
  Barriers barriersA(a.h->device()), barriersB(b.h->device());
  for (Side* s : {&a, &b}) {
    engine::DeviceScope scope(s->h->device());
    s->match->Start();
  }
  int round = 0;
  for (; round < 120000 && !(a.ended() && b.ended()); ++round) schedule(round, a, b, link);
  link.PumpAll();

  Seen sa = Read(a), sb = Read(b);
  SCOPED_TRACE(name + " seed " + std::to_string(seed) + " round " + std::to_string(round));
  EXPECT_TRUE(sa.ended) << sa.state;
  EXPECT_TRUE(sb.ended) << sb.state;
  {
    engine::DeviceScope scopeA(a.h->device());
    PlayerType p1 = a.match->objects().scene->controller->startState->player1;
    int seedA = a.match->objects().scene->controller->startState->totalSeedValues;
    engine::DeviceScope scopeB(b.h->device());
    EXPECT_EQ(b.match->objects().scene->controller->startState->player1, peer::Exchange(p1)) << "one player 1";
    EXPECT_EQ(b.match->objects().scene->controller->startState->totalSeedValues, seedA) << "one base seed";
  }
  for (const auto& [p, id] : sa.board) EXPECT_EQ(sb.board[SeenFromOtherSide(p)], id) << "A's " << ToString(p);
  EXPECT_EQ(sa.board.size(), sb.board.size());
  EXPECT_EQ(sa.scores[0], sb.scores[1]);
  EXPECT_EQ(sa.scores[1], sb.scores[0]);
  EXPECT_EQ(sa.dice[0], sb.dice[1]) << "A's OWNER dice are B's PROXY dice";
  EXPECT_EQ(sa.dice[1], sb.dice[0]);

  // Both devices pass the same barriers and agree at each one.
  EXPECT_GT(barriersA.reached.size(), 10u);
  EXPECT_EQ(barriersA.reached.size(), barriersB.reached.size());
  for (size_t k = 0; k < std::min(barriersA.reached.size(), barriersB.reached.size()); ++k) {
    const auto &ra = barriersA.reached[k], &rb = barriersB.reached[k];
    ASSERT_EQ(ra.step, rb.step) << "barrier " << k;
    ASSERT_EQ(ra.fingerprint, rb.fingerprint) << "barrier " << k << " " << ToString(ra.step) << "\nA: " << ra.text
                                              << "\nB: " << rb.text;
  }
}

std::vector<std::pair<std::string, Schedule>> Interleavings() {
  return {
      {"A then B, delivered at once",
       [](int, Side& a, Side& b, peer::PeerLink& link) {
         a.Step();
         link.PumpAll();
         b.Step();
         link.PumpAll();
       }},
      {"B then A, delivered at once",
       [](int, Side& a, Side& b, peer::PeerLink& link) {
         b.Step();
         link.PumpAll();
         a.Step();
         link.PumpAll();
       }},
      {"both frames, then delivery every third round",
       [](int round, Side& a, Side& b, peer::PeerLink& link) {
         a.Step();
         b.Step();
         if (round % 3 == 2) link.PumpAll();
       }},
  };
}

class TwoDevicesTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(TwoDevicesTest, AFriendlyMatchEndsAlikeUnderThreeInterleavings) {
  for (const auto& [name, schedule] : Interleavings()) PlayBoth(GetParam(), GameType::friendly, schedule, name);
}

// Seeds 1 to 50: among them matches where a free pass runs out of time on one side.
INSTANTIATE_TEST_SUITE_P(Seeds, TwoDevicesTest, ::testing::Range(1u, 51u));

}  // namespace
