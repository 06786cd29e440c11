// Whole headless training matches with OWNER played by injected gestures (the test's gesture
// driver) against the computer, nothing drawn: matches per second on one core, the frames and the
// gestures of a match, and the cost of a frame.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/headless_match.h"
#include "match/model/catalogue.h"
#include "platform/engine/device.h"
#include "tests/support/gesture_driver.h"

namespace {

constexpr uint32_t kSeeds = 4;

engine::DeviceOptions QuietOptions() {
  engine::DeviceOptions options;
  options.consoleLog = false;
  options.resourcesRoot = "data";
  options.facts.screenWidth = 1080;
  options.facts.screenHeight = 1920;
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

struct Played {
  int frames = 0;
  size_t gestures = 0;
  bool ended = false;
};

// The match of `seed` as the gesture test plays it: 10 s turns, a 90 s clock.
Played PlayMatch(uint32_t seed) {
  engine::HeadlessDevice h(QuietOptions());
  engine::DeviceScope scope(h.device());
  headless::MatchSetup setup;
  setup.seed = seed;
  setup.catalogue = Catalogue();
  setup.turnSeconds = 10;
  setup.matchSeconds = 90;
  headless::HeadlessMatch match(h, setup);
  testing_support::GestureDriver driver(h);
  Played out;
  match.Start();
  while (!match.ended() && out.frames < 60 * 60 * 10) {
    h.StepFrame();
    driver.Act();
    ++out.frames;
  }
  out.gestures = driver.done.size();
  out.ended = match.ended();
  return out;
}

void BM_GestureTrainingMatch(benchmark::State& state) {
  uint32_t seed = 1;
  int64_t frames = 0, gestures = 0, unfinished = 0;
  for (auto _ : state) {
    const Played p = PlayMatch(seed);
    frames += p.frames;
    gestures += static_cast<int64_t>(p.gestures);
    unfinished += p.ended ? 0 : 1;
    seed = seed % kSeeds + 1;
  }
  if (unfinished > 0) state.SkipWithError("a match did not end");
  state.counters["matches/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["frames/match"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["gestures/match"] = benchmark::Counter(static_cast<double>(gestures), benchmark::Counter::kAvgIterations);
  state.counters["frame_us"] = benchmark::Counter(static_cast<double>(frames) / 1e6,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GestureTrainingMatch)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
