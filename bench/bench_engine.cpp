// Frame cost of the engine kernel: 10,000 active objects with an Update each, and 10,000 live
// tasks waiting a frame each.

#include <benchmark/benchmark.h>

#include "platform/engine/headless.h"

namespace {

// Supplies the smallest possible per-frame work, one addition, so the measured time is mostly the
// engine's own. The benchmark attaches Spinners to children of one root, starts the endless Ticker
// coroutines on a single Spinner, and then times bare frame steps.
class Spinner : public engine::Behaviour {
 public:
  float angle = 0;

 protected:
  void Update() override { angle += 1.0f; }
};

engine::Task Ticker(int* counter) {
  for (;;) {
    ++*counter;
    co_await engine::NextFrame{};
  }
}

void BM_FrameWithObjectsAndTasks(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const int tasks = static_cast<int>(state.range(1));
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  engine::GameObject* root = engine::GameObject::Create("Root");
  Spinner* owner = nullptr;
  for (int i = 0; i < objects; ++i) {
    auto* g = engine::GameObject::Create("O", root);
    owner = g->AddComponent<Spinner>();
  }
  // Tasks need a behaviour to run on, so the run with 0 objects still has one Spinner.
  if (!owner) owner = engine::GameObject::Create("Owner")->AddComponent<Spinner>();
  int counter = 0;
  for (int i = 0; i < tasks; ++i) owner->StartTask(Ticker(&counter));
  // One untimed frame first, keeping first-frame work out of the measurement.
  h.StepFrame();
  for (auto _ : state) h.StepFrame();
  state.counters["objects"] = objects;
  state.counters["tasks"] = tasks;
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_FrameWithObjectsAndTasks)->Args({10000, 0})->Args({0, 10000})->Args({10000, 10000})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
