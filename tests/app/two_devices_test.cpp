// Two devices of one online match in one process, joined by the message layer over the
// in-memory relay: each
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
#include "match/scene/game_scene_manager.h"
#include "online/jek_network_manager.h"
#include "online/online_support.h"
#include "online/realtime/photon_game.h"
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
  // The device's own message, an announcement or the answer to a kept one: it has just reached
  // the barrier (each device sends one per barrier).
  void Handle(OnSynchStateEvent& e) override {
    if (e.eventSender != PlayerType::OWNER) return;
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
using Schedule = std::function<void(int round, Side& a, Side& b, server::relay::MemoryNetwork& net)>;

PlayerType Exchange(PlayerType side) {
  if (side == PlayerType::OWNER) return PlayerType::PROXY;
  if (side == PlayerType::PROXY) return PlayerType::OWNER;
  return PlayerType::NONE;
}

void PlayBoth(uint32_t seed, GameType type, const Schedule& schedule, const std::string& name) {
  onlinetest::Network relay;
  server::relay::MemoryNetwork& net = relay.net;
  Side a, b;
  auto make = [&](Side& s, uint32_t deviceSeed, const char* deviceName) {
    engine::DeviceOptions options;
    options.name = deviceName;
    s.h = std::make_unique<engine::HeadlessDevice>(options);
    engine::DeviceScope scope(s.h->device());
    (*s.h)->resources().SetRoot(HOCKEY_DATA_DIR);
    RealtimeSession::Current().UseTransport(net.Factory(s.h->device().mainThreadShared()));
    auto& config = engine::services::LocalConfiguration::Current();
    config.photonAppId = "app";
    config.relayAddress = "memory:1";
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
  // Both devices in one room, each with its message object; the profiles cross as "SendMyData".
  std::shared_ptr<User> receivedA, receivedB;
  for (Side* s : {&a, &b}) {
    engine::DeviceScope scope(s->h->device());
    engine::GameObject::Create("PhotonManager")->AddComponent<PhotonManager>();
    const std::string id = s == &a ? "player-a" : "player-b";
    PhotonManager::ConnectToMaster(id, relay.tokens.Issue(id));
  }
  auto settle = [&](int rounds) {
    for (int i = 0; i < rounds; ++i) {
      net.Pump();
      for (Side* s : {&a, &b}) {
        engine::DeviceScope scope(s->h->device());
        s->h->device().mainThread().Drain();
      }
    }
  };
  settle(5);
  for (Side* s : {&a, &b}) {
    engine::DeviceScope scope(s->h->device());
    RealtimeSession::Current().client().JoinOrCreateRoom("match", relaytest::MatchRoom(0), relaytest::kGame);
    settle(5);
  }
  for (Side* s : {&a, &b}) {
    engine::DeviceScope scope(s->h->device());
    std::shared_ptr<User>& received = s == &a ? receivedA : receivedB;
    JekNetworkManager::Instance().AddOpponentFound([&received](const std::shared_ptr<User>& u) { received = u; });
    PhotonGame::SendOpponentData(MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER"));
  }
  settle(5);
  ASSERT_TRUE(receivedA && receivedB) << "each device has the other's profile";
  EXPECT_EQ(receivedA->username, "player-b");
  Barriers barriersA(a.h->device()), barriersB(b.h->device());
  for (Side* s : {&a, &b}) {
    engine::DeviceScope scope(s->h->device());
    s->match->Start();
  }
  int round = 0;
  for (; round < 120000 && !(a.ended() && b.ended()); ++round) schedule(round, a, b, net);
  settle(3);

  Seen sa = Read(a), sb = Read(b);
  SCOPED_TRACE(name + " seed " + std::to_string(seed) + " round " + std::to_string(round));
  EXPECT_TRUE(sa.ended) << sa.state;
  EXPECT_TRUE(sb.ended) << sb.state;
  {
    engine::DeviceScope scopeA(a.h->device());
    PlayerType p1 = a.match->objects().scene->controller->startState->player1;
    int seedA = a.match->objects().scene->controller->startState->totalSeedValues;
    engine::DeviceScope scopeB(b.h->device());
    EXPECT_EQ(b.match->objects().scene->controller->startState->player1, Exchange(p1)) << "one player 1";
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
       [](int, Side& a, Side& b, server::relay::MemoryNetwork& net) {
         a.Step();
         net.Pump();
         b.Step();
         net.Pump();
       }},
      {"B then A, delivered at once",
       [](int, Side& a, Side& b, server::relay::MemoryNetwork& net) {
         b.Step();
         net.Pump();
         a.Step();
         net.Pump();
       }},
      {"both frames, then delivery every third round",
       [](int round, Side& a, Side& b, server::relay::MemoryNetwork& net) {
         a.Step();
         b.Step();
         if (round % 3 == 2) net.Pump();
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
