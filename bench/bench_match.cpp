// Whole headless training matches, the computer on both sides, at 60 virtual frames per
// second: the time of one match, its frames, the cost of one frame, and a checksum of the final
// states of a fixed set of seeds (it must not change between runs or builds; the pinned replays of
// tests/app/headless_match_test.cpp hold its value). Measured twice: with the layout placing only
// what changed (the game's way) and with the full layout of every root canvas in every frame
// (the reference), which must give the same checksum.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "app/headless_match.h"
#include "match/model/catalogue.h"
#include "platform/engine/device.h"
#include "platform/ui/ui_system.h"

namespace {

constexpr uint32_t kSeeds = 8;

engine::DeviceOptions QuietOptions() {
  engine::DeviceOptions options;
  options.consoleLog = false;
  options.resourcesRoot = "data";
  return options;
}

// The catalogue, read once for every match as a game reads it once for a run.
const std::shared_ptr<const CatalogueRecords>& Catalogue() {
  static const std::shared_ptr<const CatalogueRecords> read = [] {
    engine::HeadlessDevice h(QuietOptions());
    engine::DeviceScope scope(h.device());
    return FigureCatalogue::Current().ReadResources();
  }();
  return read;
}

// Plays the match of `seed`; its frames and final checksum.
std::pair<int, uint64_t> PlayMatch(uint32_t seed, bool fullLayout) {
  engine::HeadlessDevice h(QuietOptions());
  engine::DeviceScope scope(h.device());
  engine::UiSystem::Of(h.device()).fullLayoutEveryFrame = fullLayout;
  headless::MatchSetup setup;
  setup.seed = seed;
  setup.catalogue = Catalogue();
  setup.turnSeconds = 3;
  setup.ownerDecisionSeconds = 1;
  headless::HeadlessMatch match(h, setup);
  match.Start();
  int frames = match.RunToEnd(200000);
  return {frames, match.ended() ? match.Checksum() : 0};
}

// range(0): 1 for the full layout in every frame.
void BM_TrainingMatch(benchmark::State& state) {
  const bool fullLayout = state.range(0) != 0;
  uint32_t seed = 1;
  int64_t frames = 0;
  for (auto _ : state) {
    frames += PlayMatch(seed, fullLayout).first;
    seed = seed % kSeeds + 1;
  }
  state.counters["frames/match"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["frame_us"] = benchmark::Counter(static_cast<double>(frames) / 1e6,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["matches/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TrainingMatch)->ArgName("fullLayout")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  uint64_t sums[2];
  for (int full = 0; full < 2; ++full) {
    uint64_t sum = 1469598103934665603ull;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) sum = (sum ^ PlayMatch(seed, full != 0).second) * 1099511628211ull;
    sums[full] = sum;
  }
  std::printf("checksum of the final states of seeds 1-%u: %016llx\n", kSeeds, static_cast<unsigned long long>(sums[0]));
  if (sums[1] != sums[0]) {
    std::printf("the full layout in every frame gives another checksum: %016llx\n",
                static_cast<unsigned long long>(sums[1]));
    return 1;
  }
  return 0;
}
