#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/headless.h"

namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::HeadlessDevice;
using engine::Task;

struct Owner : Behaviour {};

Task Steps(std::vector<std::string>* log) {
  log->push_back("first");
  co_await engine::NextFrame{};
  log->push_back("second");
  co_await engine::NextFrame{};
  log->push_back("third");
}

TEST(Tasks, FirstStepRunsInsideTheStartCallAndThenOncePerFrame) {
  HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  auto* owner = GameObject::Create("O")->AddComponent<Owner>();
  std::vector<std::string> log;
  auto handle = owner->StartTask(Steps(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  EXPECT_TRUE(handle.IsRunning());
  h.StepFrame();
  EXPECT_EQ(log.size(), 2u);
  h.StepFrame();
  EXPECT_EQ(log.size(), 3u);
  EXPECT_FALSE(handle.IsRunning());
}

Task WaitGame(double* doneAt, const engine::Time* time) {
  co_await engine::WaitForSeconds{1.0};
  *doneAt = time->realtimeSinceStartup();
}

Task WaitReal(double* doneAt, const engine::Time* time) {
  co_await engine::WaitForSecondsRealtime{1.0};
  *doneAt = time->realtimeSinceStartup();
}

TEST(Tasks, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
  HeadlessDevice h(engine::DeviceOptions{}, 10.0);
  engine::DeviceScope scope(h.device());
  h->time().SetTimeScale(0.5);
  auto* owner = GameObject::Create("O")->AddComponent<Owner>();
  double game = -1, real = -1;
  owner->StartTask(WaitGame(&game, &h->time()));
  owner->StartTask(WaitReal(&real, &h->time()));
  h.Advance(3.0);
  EXPECT_NEAR(real, 1.0, 1e-6);
  EXPECT_NEAR(game, 2.0, 1e-6) << "one second of game time at scale 0.5 takes two real seconds";
}

Task Forever(int* count) {
  for (;;) {
    ++*count;
    co_await engine::NextFrame{};
  }
}

TEST(Tasks, StopByHandleByOwnerByDeactivationAndByDestruction) {
  HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  GameObject* g = GameObject::Create("O");
  auto* owner = g->AddComponent<Owner>();
  int a = 0, b = 0, c = 0, free = 0;
  auto ha = owner->StartTask(Forever(&a));
  auto hb = owner->StartTask(Forever(&b));
  auto hf = h->tasks().Start(Forever(&free));
  h.StepFrame();
  ha.Stop();
  h.StepFrame();
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  g->SetActive(false);
  EXPECT_FALSE(hb.IsRunning()) << "deactivation stops the object's tasks";
  EXPECT_FALSE(owner->StartTask(Forever(&c))) << "no task starts on an inactive object";
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "inactive"));
  g->SetActive(true);
  auto hc = owner->StartTask(Forever(&c));
  engine::Destroy(g);
  EXPECT_FALSE(hc.IsRunning()) << "destruction stops them at once";
  h.StepFrames(2);
  EXPECT_EQ(c, 1);
  EXPECT_TRUE(hf.IsRunning()) << "an ownerless task runs on";
  EXPECT_EQ(free, 5) << "its first step and four frames";
}

Task Child(std::vector<std::string>* log, bool fail) {
  log->push_back("child start");
  co_await engine::NextFrame{};
  if (fail) throw std::runtime_error("child broke");
  log->push_back("child end");
}

Task Parent(std::vector<std::string>* log, bool fail) {
  log->push_back("parent start");
  try {
    co_await Child(log, fail);
  } catch (const std::exception& e) {
    log->push_back(std::string("caught ") + e.what());
  }
  log->push_back("parent end");
}

TEST(Tasks, NestedTaskResumesItsParentAndHandsOverItsFailure) {
  HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  auto* owner = GameObject::Create("O")->AddComponent<Owner>();
  for (bool fail : {false, true}) {
    std::vector<std::string> log;
    auto handle = owner->StartTask(Parent(&log, fail));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    h.StepFrame();
    std::vector<std::string> expected = {"parent start", "child start",
                                         fail ? "caught child broke" : "child end", "parent end"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(handle.IsRunning());
  }
}

Task Throws() {
  co_await engine::NextFrame{};
  throw std::runtime_error("boom");
}

Task WaitFor(engine::TaskHandle other, bool* done) {
  co_await other;
  *done = true;
}

TEST(Tasks, FailureIsLoggedAndAwaitedHandlesAndPredicatesResume) {
  HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  auto* owner = GameObject::Create("O")->AddComponent<Owner>();
  owner->StartTask(Throws());
  h.StepFrame();
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "Task failed: boom"));

  int ticks = 0;
  auto ticking = owner->StartTask(Forever(&ticks));
  bool done = false;
  owner->StartTask(WaitFor(ticking, &done));
  h.StepFrames(3);
  EXPECT_FALSE(done);
  ticking.Stop();
  h.StepFrame();
  EXPECT_TRUE(done);

  bool flag = false, reached = false;
  auto until = [](bool* flag, bool* reached) -> Task {
    co_await engine::WaitUntil{[flag] { return *flag; }};
    *reached = true;
  };
  owner->StartTask(until(&flag, &reached));
  h.StepFrames(2);
  EXPECT_FALSE(reached);
  flag = true;
  h.StepFrame();
  EXPECT_TRUE(reached);
}

TEST(Tasks, StoppingItselfFromInsideIsSafe) {
  HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  auto* owner = GameObject::Create("O")->AddComponent<Owner>();
  int after = 0;
  auto selfStop = [](Owner* owner, int* after) -> Task {
    co_await engine::NextFrame{};
    owner->StopAllTasks();
    co_await engine::NextFrame{};
    ++*after;
  };
  owner->StartTask(selfStop(owner, &after));
  h.StepFrames(3);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(h->tasks().runningCount(), 0u);
}

}  // namespace
