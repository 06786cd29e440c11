// Whole headless training matches, the computer on both sides, at 60 virtual frames per
// second: the time of one match, its frames, the cost of one frame, and a checksum of the final
// states of a fixed set of seeds (it must not change between runs or builds; the pinned replays of
// tests/app/headless_match_test.cpp hold its value).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "app/headless_match.h"
#include "match/model/catalogue.h"
#include "platform/engine/device.h"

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
std::pair<int, uint64_t> PlayMatch(uint32_t seed) {
  engine::HeadlessDevice h(QuietOptions());
  engine::DeviceScope scope(h.device());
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

void BM_TrainingMatch(benchmark::State& state) {
  uint32_t seed = 1;
  int64_t frames = 0;
  for (auto _ : state) {
    frames += PlayMatch(seed).first;
    seed = seed % kSeeds + 1;
  }
  state.counters["frames/match"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["frame_us"] = benchmark::Counter(static_cast<double>(frames) / 1e6,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["matches/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TrainingMatch)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  uint64_t sum = 1469598103934665603ull;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) sum = (sum ^ PlayMatch(seed).second) * 1099511628211ull;
  std::printf("checksum of the final states of seeds 1-%u: %016llx\n", kSeeds, static_cast<unsigned long long>(sum));
  return 0;
}
