// Whole friendly matches between two headless devices in one process, joined by the message
// layer over the in-memory relay, the computer's decisions on both sides one second into each
// turn: matches per second, remote calls per match (counted at the relay) and a checksum of both
// devices' final states over a fixed set of seeds (it must not change between runs or builds).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/headless_match.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/model/catalogue.h"
#include "match/model/game_configuration.h"
#include "online/photon_manager.h"
#include "online/realtime/photon_game.h"
#include "online/realtime/realtime_session.h"
#include "platform/engine/device.h"
#include "platform/engine/headless.h"
#include "platform/net/remote_calls.h"
#include "platform/services/local_configuration.h"
#include "server/relay/memory_network.h"

namespace {

// Used by the benchmark's seed cycle and by the checksum in main, so changing it changes the
// printed checksum.
constexpr uint32_t kSeeds = 4;

// Accepts a player whose token is "token-" plus the id, the form PlayPair builds when it connects:
// "token-player-A" for "player-A".
struct AnyToken : server::relay::TokenChecker {
  bool Check(const std::string&, const std::string& player, const std::string& token) override {
    return token == "token-" + player;
  }
};

engine::DeviceOptions QuietOptions(const char* name) {
  engine::DeviceOptions options;
  options.name = name;
  options.consoleLog = false;
  options.resourcesRoot = HOCKEY_SOURCE_DATA;
  return options;
}

// Read once, on the first call, under a temporary device that is gone when the lambda returns.
// Later matches share the same read-only records, so only the first match played pays for the
// reading.
const std::shared_ptr<const CatalogueRecords>& Catalogue() {
  static const std::shared_ptr<const CatalogueRecords> read = [] {
    engine::HeadlessDevice h(QuietOptions("catalogue"));
    engine::DeviceScope scope(h.device());
    return FigureCatalogue::Current().ReadResources();
  }();
  return read;
}

const engine::net::CallTable& Calls() {
  static const engine::net::CallTable table =
      engine::net::CallTable::FromFile(std::string(HOCKEY_SOURCE_DATA) + "/Realtime/Calls.json");
  return table;
}

// The checksum stays 0 unless both sides ended.
struct Outcome {
  bool ended = false;
  uint64_t checksum = 0;
  long calls = 0;
};

// Plays the friendly match of `seed` between devices A and B, A's frame then B's, each delivered
// at once.
Outcome PlayPair(uint32_t seed) {
  engine::Log relayLog;
  AnyToken tokens;
  // Declared before the sides and so destroyed after them: the network outlives the devices whose
  // transports it made.
  server::relay::MemoryNetwork net(Calls(), tokens, relayLog);
  Outcome out;
  net.core().onCall = [&out](const std::string&, const std::string&, const std::vector<engine::net::Argument>&) { ++out.calls; };
  struct Side {
    std::unique_ptr<engine::HeadlessDevice> h;
    // Declared after the device it runs on, so it is destroyed before it.
    std::unique_ptr<headless::HeadlessMatch> match;
  } sides[2];
  const char* names[2] = {"A", "B"};
  for (int i = 0; i < 2; ++i) {
    Side& s = sides[i];
    s.h = std::make_unique<engine::HeadlessDevice>(QuietOptions(names[i]));
    // Current() and Registry() act on the device in scope, so each block that touches a side opens
    // that side's scope first.
    engine::DeviceScope scope(s.h->device());
    RealtimeSession::Current().UseTransport(net.Factory(s.h->device().mainThreadShared()));
    auto& config = engine::services::LocalConfiguration::Current();
    config.photonAppId = "app";
    config.relayAddress = "memory:1";
    headless::MatchSetup setup;
    // Gives the sides different seeds: for seed 1, A gets 1 and B gets 1001. With seeds 1 to 4 the
    // two ranges never meet.
    setup.seed = seed + i * 1000;
    setup.gameType = GameType::friendly;
    setup.turnSeconds = 3;
    setup.ownerDecisionSeconds = 1;
    setup.matchSeconds = 36000;
    setup.catalogue = Catalogue();
    s.match = std::make_unique<headless::HeadlessMatch>(*s.h, setup);
  }
  // Moves messages without stepping a frame. Several rounds are needed because a handler run by
  // Drain may send a message that only the next Pump carries.
  auto settle = [&](int rounds) {
    for (int r = 0; r < rounds; ++r) {
      net.Pump();
      for (Side& s : sides) {
        engine::DeviceScope scope(s.h->device());
        s.h->device().mainThread().Drain();
      }
    }
  };
  // Each device knows the other's profile as its PROXY.
  std::shared_ptr<User> owners[2];
  // Both owners are collected before the next loop, since each device needs the profile of the
  // other one.
  for (int i = 0; i < 2; ++i) {
    engine::DeviceScope scope(sides[i].h->device());
    owners[i] = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
    engine::GameObject::Create("PhotonManager")->AddComponent<PhotonManager>();
    const std::string id = std::string("player-") + names[i];
    PhotonManager::ConnectToMaster(id, "token-" + id);
  }
  for (int i = 0; i < 2; ++i) {
    engine::DeviceScope scope(sides[i].h->device());
    const std::shared_ptr<User>& peer = owners[1 - i];
    auto proxy = std::make_shared<User>(peer->username);
    proxy->setDisplayName(peer->displayName());
    // Figures are found again by id under this device's scope instead of taking over the peer's
    // pointers.
    for (const FigurePtr& f : peer->ownedFigures) proxy->ownedFigures.push_back(GameConfiguration::figuresInfos().Find(f->id));
    proxy->SetTutorials(peer->seenTutorials());
    MirellFramework::ApplicationController::Registry().Register(proxy, "PROXY", true);
  }
  settle(5);
  for (Side& s : sides) {
    engine::DeviceScope scope(s.h->device());
    engine::net::RoomOptions options;
    options.properties = {{"C0", 0}, {"C1", 0}};
    options.lobbyProperties = {"C0", "C1"};
    RealtimeSession::Current().client().JoinOrCreateRoom("match", options, {"game", engine::net::LobbyKind::Filtered});
    // Settling inside the loop lets A's request finish before B asks for the same room, so the
    // sides enter in a fixed order.
    settle(5);
  }
  for (int i = 0; i < 2; ++i) {
    engine::DeviceScope scope(sides[i].h->device());
    PhotonGame::SendOpponentData(owners[i]);
  }
  // Delivers the profiles sent above before either match starts.
  settle(5);
  for (Side& s : sides) {
    engine::DeviceScope scope(s.h->device());
    s.match->Start();
  }
  auto ended = [&](Side& s) {
    engine::DeviceScope scope(s.h->device());
    return s.match->ended();
  };
  // The round limit stops a match that hangs. At 1/60 s a frame, 120000 rounds are 2000 s of game
  // clock, well under the 36000 set as matchSeconds.
  for (int round = 0; round < 120000 && !(ended(sides[0]) && ended(sides[1])); ++round)
    for (Side& s : sides) {
      {
        engine::DeviceScope scope(s.h->device());
        s.h->StepFrame();
        s.match->Drive();
      }
      // Pumped after each side's frame, so what A sends can reach B before B's frame of the same
      // round. This fixed order is part of what keeps the checksum repeatable.
      net.Pump();
    }
  out.ended = ended(sides[0]) && ended(sides[1]);
  uint64_t sum = 1469598103934665603ull;
  for (Side& s : sides) {
    engine::DeviceScope scope(s.h->device());
    // The multiplication after each xor makes the result depend on the order of the sides;
    // unsigned overflow simply wraps.
    sum = (sum ^ s.match->Checksum()) * 1099511628211ull;
  }
  out.checksum = out.ended ? sum : 0;
  // Ends each match with its own device in scope; left to the array's destruction, it would run
  // after these scopes had closed.
  for (Side& s : sides) {
    engine::DeviceScope scope(s.h->device());
    s.match.reset();
  }
  return out;
}

void BM_TwoDeviceMatch(benchmark::State& state) {
  uint32_t seed = 1;
  long calls = 0, stalled = 0;
  for (auto _ : state) {
    const Outcome o = PlayPair(seed);
    calls += o.calls;
    stalled += o.ended ? 0 : 1;
    // Cycles 1, 2, 3, 4 and back to 1, since 4 % 4 + 1 is 1.
    seed = seed % kSeeds + 1;
  }
  state.counters["matches/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["calls/match"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
  state.counters["stalled"] = static_cast<double>(stalled);
}
BENCHMARK(BM_TwoDeviceMatch)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

// Plays the fixed seeds again after the benchmarks, so the checksum does not depend on how many
// iterations ran. A match that did not end adds a 0 to the sum, the remaining seeds are still
// played, and the exit code becomes 1.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  uint64_t sum = 1469598103934665603ull;
  bool allEnded = true;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    const Outcome o = PlayPair(seed);
    allEnded = allEnded && o.ended;
    sum = (sum ^ o.checksum) * 1099511628211ull;
  }
  std::printf("checksum of the final states of both devices, seeds 1-%u: %016llx\n", kSeeds,
              static_cast<unsigned long long>(sum));
  return allEnded ? 0 : 1;
}
