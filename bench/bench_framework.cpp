// Cost of the framework's dispatch: publishing to 10 subscribers and executing commands.

#include <benchmark/benchmark.h>

#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "platform/engine/headless.h"

namespace {

using namespace MirellFramework;

// Carries a single number to handlers that only add it up, so the timings show the dispatch and
// hardly any handler work. Each benchmark opens its own device, registers its handlers with that
// device current, and then sends from a dummy sender address in the timed loop.
struct Ping : Event {
  int value = 0;
};
struct Go : Command {
  int value = 0;
};

struct Listener : IEventHandler<Ping> {
  long sum = 0;
  void Handle(Ping& e) override { sum += e.value; }
};
struct Runner : ICommandHandler<Go> {
  long sum = 0;
  void Execute(Go& c) override { sum += c.value; }
};

void BM_PublishToTenSubscribers(benchmark::State& state) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  // Sized up front because the dispatcher is given element addresses, which growth would
  // invalidate.
  std::vector<Listener> listeners(10);
  for (auto& l : listeners) ApplicationController::Events().Subscribe<Ping>(&l);
  int sender = 0;
  for (auto _ : state) {
    // A new event per iteration, so its allocation is part of the measured time; the command
    // benchmark reuses one object.
    auto e = std::make_shared<Ping>();
    e->value = 1;
    ObjectExtensions::Publish(&sender, e);
  }
  benchmark::DoNotOptimize(listeners[0].sum);
  // One item is one publish, not one delivery to a listener.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PublishToTenSubscribers);

void BM_ExecuteCommand(benchmark::State& state) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  Runner runner;
  ApplicationController::Commands().RegisterHandler<Go>(&runner);
  Go go;
  go.value = 1;
  int sender = 0;
  for (auto _ : state) ObjectExtensions::Execute(&sender, go);
  benchmark::DoNotOptimize(runner.sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExecuteCommand);

}  // namespace

BENCHMARK_MAIN();
