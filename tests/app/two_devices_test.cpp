// Two devices of one online match in one process, joined by the message layer over the
// in-memory relay (tests/app/two_devices.h). Whatever the order of the two devices' frames, the
// network's delays and holds, the frame rates and the decision times, both must see the same
// match, or take the desync path together; none stalls. A departed or silent peer hands the
// match to the computer on the other device.

#include "two_devices.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace twodevices;

// One interleaving without time: which device steps (and which link is pumped) in each round.
using Schedule = std::function<void(int round, Side& a, Side& b, server::relay::MemoryNetwork& net)>;

void Expect(Pair& pair, const std::string& name) {
  const Outcome o = pair.Judge();
  EXPECT_EQ(o.kind, "mirror-equal") << name << " seed " << pair.seed << ": " << o.detail;
}

std::vector<std::pair<std::string, Schedule>> Interleavings() {
  return {
      {"A then B, delivered at once",
       [](int, Side& a, Side& b, server::relay::MemoryNetwork& net) {
         a.Step(1.0 / 60);
         net.Pump();
         b.Step(1.0 / 60);
         net.Pump();
       }},
      {"B then A, delivered at once",
       [](int, Side& a, Side& b, server::relay::MemoryNetwork& net) {
         b.Step(1.0 / 60);
         net.Pump();
         a.Step(1.0 / 60);
         net.Pump();
       }},
      {"both frames, then delivery every third round",
       [](int round, Side& a, Side& b, server::relay::MemoryNetwork& net) {
         a.Step(1.0 / 60);
         b.Step(1.0 / 60);
         if (round % 3 == 2) net.Pump();
       }},
  };
}

class TwoDevicesTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(TwoDevicesTest, AFriendlyMatchEndsAlikeUnderThreeInterleavings) {
  for (const auto& [name, schedule] : Interleavings()) {
    Pair pair(GetParam(), Condition{});
    ASSERT_TRUE(pair.receivedA && pair.receivedB) << "each device has the other's profile";
    EXPECT_EQ(pair.receivedA->username, "player-b");
    pair.Start();
    for (int round = 0; round < 120000 && !(pair.a.ended() && pair.b.ended()); ++round)
      schedule(round, pair.a, pair.b, pair.net);
    pair.Settle(3);
    Expect(pair, name);
  }
}

// Seeds 1 to 50: among them matches where a free pass runs out of time on one side.
INSTANTIATE_TEST_SUITE_P(Seeds, TwoDevicesTest, ::testing::Range(1u, 51u));

// ---- the lock-step matrix: conditions of time, each over a few seeds in ctest
// (HOCKEY_LOCKSTEP_SEEDS=N runs N seeds a condition and prints the table).

std::vector<Condition> Matrix() {
  std::vector<Condition> m;
  auto add = [&m](const std::string& name, const std::function<void(Condition&)>& set) {
    Condition c;
    c.name = name;
    set(c);
    m.push_back(c);
  };
  add("60 fps, delivered within a frame", [](Condition&) {});
  add("random delays up to 5 s", [](Condition& c) { c.maxDelayMs = 5000; });
  add("3-s hold to B at the placement", [](Condition& c) { c.holdAt = SynchronizedStates::placeAFigure; });
  add("3-s hold to B at the first intervenant pick", [](Condition& c) { c.holdAt = SynchronizedStates::chooseIntervenant; });
  add("3-s hold to B at a roll", [](Condition& c) {
    c.holdAt = SynchronizedStates::chooseIntervenant;  // the pick at 1 s, then the roll
    c.holdAfterMs = 1500;
  });
  add("60 against 37 fps", [](Condition& c) { c.fpsB = 37; });
  add("frames of 8 to 50 ms", [](Condition& c) { c.unevenFrames = true; });
  add("OWNER deciding at 0.2 s", [](Condition& c) { c.decideA = c.decideB = 0.2f; });
  add("OWNER deciding at 2.9 s of 3", [](Condition& c) { c.decideA = c.decideB = 2.9f; });
  add("2.9 s with delays up to 2 s", [](Condition& c) {
    c.decideA = c.decideB = 2.9f;
    c.maxDelayMs = 2000;
  });
  add("B by time-outs only", [](Condition& c) { c.decideB = 0; });
  add("both by time-outs only", [](Condition& c) { c.decideA = c.decideB = 0; });
  add("both by time-outs, delays up to 5 s", [](Condition& c) {
    c.decideA = c.decideB = 0;
    c.maxDelayMs = 5000;
  });
  // The match clock ends the match; whichever device is player 1, the other's clock runs apart.
  add("clock end, clocks 200 ms apart", [](Condition& c) {
    c.matchSeconds = 40;
    c.matchSecondsPerSeed = 0.37f;
    c.clockApartMs = 200;
  });
  add("clock end, 3-s deliveries", [](Condition& c) {
    c.matchSeconds = 40;
    c.matchSecondsPerSeed = 3.3f;
    c.fixedDelayMs = 3000;
  });
  add("clock end, 3-s deliveries to B", [](Condition& c) {
    c.matchSeconds = 40;
    c.matchSecondsPerSeed = 3.3f;
    c.delayToBMs = 3000;
  });
  return m;
}

int SeedsPerCondition() {
  const char* n = std::getenv("HOCKEY_LOCKSTEP_SEEDS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 2;
}

class LockStepMatrix : public ::testing::TestWithParam<Condition> {};

TEST_P(LockStepMatrix, EveryMatchEndsMirrorEqualOrBothTakeTheDesyncPath) {
  const Condition& c = GetParam();
  std::map<std::string, int> outcomes;
  const int seeds = SeedsPerCondition();
  for (int seed = 1; seed <= seeds; ++seed) {
    Pair pair(static_cast<uint32_t>(seed), c);
    pair.Start();
    pair.PlayTimed(4 * 3600);
    const Outcome o = pair.Judge();
    ++outcomes[o.kind];
    if (c.endsByClock()) {
      // Both took the clock's end (at the same barrier: the barriers and scores compare equal).
      for (Side* side : {&pair.a, &pair.b}) {
        engine::DeviceScope scope(side->h->device());
        EXPECT_TRUE(side->match->objects().scene->controller->gameLoopState->_clockEndTaken)
            << c.name << " seed " << seed << (side == &pair.a ? ": A" : ": B") << " did not end by the clock";
      }
    }
    if (std::getenv("HOCKEY_LOCKSTEP_DEBUG") && o.kind != "mirror-equal")
      for (Side* side : {&pair.a, &pair.b}) {
        engine::DeviceScope scope(side->h->device());
        if (PhotonGame* copy = PhotonGame::PeerCopy()) {
          std::printf("%s kept:", side == &pair.a ? "A" : "B");
          for (const auto& k : copy->kept()) std::printf(" %s", k.call.name.c_str());
          std::printf("\n");
        }
        auto entries = side->h->capture().Entries();
        size_t end = entries.size();
        for (size_t i = 0; i < entries.size(); ++i)
          if (entries[i].message.find("No decision of the opponent") != std::string::npos ||
              entries[i].message.find("Other Player left") != std::string::npos) {
            end = i + 1;
            break;
          }
        for (size_t i = end > 120 ? end - 120 : 0; i < end; ++i)
          std::printf("%s %ld %s\n", side == &pair.a ? "A" : "B", entries[i].frame, entries[i].message.substr(0, 160).c_str());
      }
    if (std::getenv("HOCKEY_LOCKSTEP_SEEDS")) std::printf("%s seed %d: %s %s\n", c.name.c_str(), seed, o.kind.c_str(), o.detail.c_str());
    EXPECT_TRUE(o.kind == "mirror-equal" || o.kind == "desync path") << c.name << " seed " << seed << ": " << o.kind << " "
                                                                     << o.detail;
    if (o.kind == "desync path") {
      // Taken together: the device that caught the peer left, and the other heard it leave.
      const int heardA = static_cast<int>(pair.a.left->heard.size()), heardB = static_cast<int>(pair.b.left->heard.size());
      EXPECT_GE(heardA + heardB, 1) << c.name << " seed " << seed << ": " << o.detail;
    }
  }
  std::string row = "| " + c.name + " | " + std::to_string(seeds) + " |";
  for (const auto& [kind, n] : outcomes) row += " " + kind + " " + std::to_string(n);
  std::printf("%s |\n", row.c_str());
}

INSTANTIATE_TEST_SUITE_P(Conditions, LockStepMatrix, ::testing::ValuesIn(Matrix()), [](const auto& info) {
  std::string name;
  for (char ch : info.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
});

// ---- departures and a silent peer

struct Departure {
  const char* name;
  Point at;
};

class Departures : public ::testing::TestWithParam<Departure> {};

TEST_P(Departures, TheSurvivorHearsOneDepartureAndEndsAgainstTheComputer) {
  Condition c;
  c.cutB = GetParam().at;
  Pair pair(3, c);
  pair.Start();
  pair.PlayTimed(4 * 3600);
  ASSERT_TRUE(pair.wasCut());
  EXPECT_TRUE(pair.a.ended()) << Read(pair.a).state;
  ASSERT_EQ(pair.a.left->heard.size(), 1u) << "exactly one departure";
  EXPECT_EQ(pair.a.left->heard[0].side, PlayerType::PROXY);
  {
    engine::DeviceScope scope(pair.a.h->device());
    if (GetParam().at != Point::endScreen) {
      EXPECT_TRUE(pair.a.match->objects().scene->opponentLeft);
      EXPECT_TRUE(pair.a.match->objects().scene->UseAI()) << "the computer takes over";
    }
  }
  ASSERT_FALSE(pair.b.left->heard.empty());
  EXPECT_EQ(pair.b.left->heard[0].side, PlayerType::OWNER) << "the device that lost its connection";
}

INSTANTIATE_TEST_SUITE_P(Points, Departures,
                         ::testing::Values(Departure{"waiting", Point::waiting}, Departure{"start", Point::start},
                                           Departure{"placement", Point::placement}, Departure{"duel", Point::duel},
                                           Departure{"goalie", Point::goalie}, Departure{"end_screen", Point::endScreen}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SilentPeer, IsCaughtAfterTheGraceAndBothDevicesEnd) {
  Condition c;
  c.silentB = true;
  Pair pair(2, c);
  pair.Start();
  pair.PlayTimed(4 * 3600);
  EXPECT_TRUE(pair.a.ended()) << Read(pair.a).state;
  EXPECT_TRUE(pair.b.ended()) << Read(pair.b).state;
  EXPECT_GE(pair.a.recorder->Count(ErrorCodes::TimeOutOnGameState), 1) << "A takes the desync path";
  ASSERT_EQ(pair.b.left->heard.size(), 1u) << "B hears A leave once";
  EXPECT_EQ(pair.b.left->heard[0].side, PlayerType::PROXY);
}

}  // namespace
