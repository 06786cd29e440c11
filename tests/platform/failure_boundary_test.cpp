/*
 * Makes one callback at a time throw and checks that the rest of that frame and the whole next
 * frame still run. The callbacks under test call FailOnce with their own name, which throws only
 * when g_failing holds that name and only the first time, while the witnesses write to the vector
 * behind g_trace. The recorded order is then compared with kFrame. The globals are shared by the
 * cases, so each case resets them before it builds its device. Two further tests cover builders
 * and tweens that throw.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/headless.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui_system.h"

namespace {

using engine::GameObject;
using engine::HeadlessDevice;

// Borrowed from a local vector of the running test, so it has to be set before a Witness is
// stepped.
std::vector<std::string>* g_trace = nullptr;
std::string g_failing;  // the hook of Thrower that throws, once
int g_calls = 0;        // calls of the failing callback

// Counts before it throws, and goes on counting after the one throw. A callback that is called
// again in the next frame therefore leaves g_calls above 1, while one that was dropped leaves it
// at 1. Other hooks return before the count.
void FailOnce(const std::string& hook) {
  if (hook != g_failing) return;
  ++g_calls;
  if (g_calls == 1) throw std::runtime_error("boom");
}

// Passes the name of each overridden hook to FailOnce, so one component type serves all the
// lifecycle cases and g_failing picks the one that throws.
class Thrower : public engine::Behaviour {
 public:
  // The expected log lines contain this name, as in "Update of Thrower on 'Host' failed: boom".
  const char* TypeName() const override { return "Thrower"; }

 protected:
  void Awake() override { FailOnce("Awake"); }
  void OnEnable() override { FailOnce("OnEnable"); }
  void Start() override { FailOnce("Start"); }
  void Update() override { FailOnce("Update"); }
  void LateUpdate() override { FailOnce("LateUpdate"); }
  void OnDisable() override { FailOnce("OnDisable"); }
  void OnDestroy() override { FailOnce("OnDestroy"); }
  void OnTransformParentChanged() override { FailOnce("OnTransformParentChanged"); }
  void OnTransformChildrenChanged() override { FailOnce("OnTransformChildrenChanged"); }
};

// The callbacks that must run in every frame, whatever fails.
class Witness : public engine::Behaviour {
 protected:
  void Update() override { g_trace->push_back("update"); }
  void LateUpdate() override { g_trace->push_back("late"); }
};

// Records before it waits, so one entry comes at the start and one more at each resume.
engine::Task WitnessTask() {
  for (;;) {
    g_trace->push_back("task");
    co_await engine::NextFrame{};
  }
}

// Waits a frame first because StartTask is called while g_failing is still empty: without the wait
// FailOnce would return quietly and the task would end without a failure.
engine::Task FailingTask() {
  co_await engine::NextFrame{};
  FailOnce("Task");
}

// Here the condition throws, not the body of the task. It returns false on a quiet call, so the
// task is still waiting when the hook is armed.
engine::Task WaitingTask() {
  co_await engine::WaitUntil{[] {
    FailOnce("WaitUntil");
    return false;
  }};
}

// The trace of one whole frame. The comparison is exact, so an entry that is missing, doubled or
// out of place fails the case.
const std::vector<std::string> kFrame = {"main", "input", "update", "task", "timed", "late", "layout", "render", "after"};

struct Case {
  // Has to equal the string that the failing callback gives to FailOnce.
  std::string hook;      // what fails
  std::string line;      // the start of the first error line
  bool calledAgain;      // the callback is called again in the next frame
  // Arranges the failure before the first frame (prepare) and inside it (trigger, run by
  // work handed to the main thread at the frame's start).
  std::function<void(HeadlessDevice&, GameObject* host)> prepare;
  // Empty when prepare, or the Thrower already on the host, is enough to bring about the failure.
  std::function<void(GameObject* host)> trigger;
};

GameObject* WithThrower(const char* name) {
  GameObject* g = GameObject::Create(name);
  g->AddComponent<Thrower>();
  return g;
}

TEST(FailureBoundary, EachKindOfCallbackFailsOnceAndTheFrameAndTheNextGoOn) {
  auto nothing = [](HeadlessDevice&, GameObject*) {};
  // Makes a prepare function for one phase. The phase is captured by value because the inner
  // lambda runs long after this call has returned.
  auto hook = [](engine::FramePhase phase) {
    return [phase](HeadlessDevice& h, GameObject*) { h->AddFrameHook(phase, [] { FailOnce("Hook"); }); };
  };
  // Recurring callbacks (updates, repeating calls, frame hooks) are expected again after a throw.
  // One-time ones are not retried: a Start that threw counts as done, and a task that threw is
  // over.
  const std::vector<Case> cases = {
      {"Awake", "Awake of Thrower on 'T' failed: boom", false, nothing, [](GameObject*) { WithThrower("T"); }},
      {"OnEnable", "OnEnable of Thrower on 'T' failed: boom", false, nothing, [](GameObject*) { WithThrower("T"); }},
      {"Start", "Start of Thrower on 'Host' failed: boom", false, nothing, nullptr},
      {"Update", "Update of Thrower on 'Host' failed: boom", true, nothing, nullptr},
      {"LateUpdate", "LateUpdate of Thrower on 'Host' failed: boom", true, nothing, nullptr},
      {"OnDisable", "OnDisable of Thrower on 'Host' failed: boom", false, nothing,
       [](GameObject* host) { host->SetActive(false); }},
      {"OnDestroy", "OnDestroy 'Host' failed: boom", false, nothing, [](GameObject* host) { engine::Destroy(host); }},
      {"OnTransformParentChanged", "OnTransformParentChanged of Thrower on 'Host' failed: boom", false, nothing,
       [](GameObject* host) { host->SetParent(GameObject::Create("P")); }},
      {"OnTransformChildrenChanged", "OnTransformChildrenChanged of Thrower on 'Host' failed: boom", false, nothing,
       [](GameObject* host) { GameObject::Create("C")->SetParent(host); }},
      {"Task", "Task failed: boom", false,
       [](HeadlessDevice&, GameObject* host) { host->GetComponent<Thrower>()->StartTask(FailingTask()); }, nullptr},
      {"WaitUntil", "Task failed: boom", false,
       [](HeadlessDevice&, GameObject* host) { host->GetComponent<Thrower>()->StartTask(WaitingTask()); }, nullptr},
      {"Timed", "Timed call 'once' failed: boom", false,
       [](HeadlessDevice&, GameObject* host) { host->GetComponent<Thrower>()->Invoke("once", 0, [] { FailOnce("Timed"); }); },
       nullptr},
      {"Repeating", "Timed call 'again' failed: boom", true,
       [](HeadlessDevice&, GameObject* host) {
         host->GetComponent<Thrower>()->InvokeRepeating("again", 0, 0, [] { FailOnce("Repeating"); });
       },
       nullptr},
      {"Hook", "Frame hook 'Input' failed: boom", true, hook(engine::FramePhase::Input), nullptr},
      {"Hook", "Frame hook 'Layout' failed: boom", true, hook(engine::FramePhase::Layout), nullptr},
      {"Hook", "Frame hook 'Render' failed: boom", true, hook(engine::FramePhase::Render), nullptr},
      {"Hook", "Frame hook 'AfterFrame' failed: boom", true, hook(engine::FramePhase::AfterFrame), nullptr},
      {"Work", "Work handed to the main thread failed: boom", false,
       [](HeadlessDevice& h, GameObject*) { h->mainThread().Post([] { FailOnce("Work"); }); }, nullptr},
  };
  for (const Case& c : cases) {
    // Labelled by the expected line, since four cases share the hook name "Hook".
    SCOPED_TRACE(c.line);
    std::vector<std::string> trace;
    g_trace = &trace;
    // Disarmed while the scene is built. Otherwise the Awake case would throw from the host's own
    // AddComponent, before any frame runs.
    g_failing.clear();
    g_calls = 0;
    {
      HeadlessDevice h;
      engine::DeviceScope scope(h.device());
      // The failing callbacks come first in their phase, the witnesses after them.
      GameObject* host = WithThrower("Host");
      c.prepare(h, host);
      auto* witness = GameObject::Create("W")->AddComponent<Witness>();
      witness->StartTask(WitnessTask());
      // With delay and interval both 0 the call is expected once a frame, hence the single "timed"
      // in kFrame.
      witness->InvokeRepeating("witness", 0, 0, [] { g_trace->push_back("timed"); });
      h->AddFrameHook(engine::FramePhase::Input, [] { g_trace->push_back("input"); });
      h->AddFrameHook(engine::FramePhase::Layout, [] { g_trace->push_back("layout"); });
      h->AddFrameHook(engine::FramePhase::Render, [] { g_trace->push_back("render"); });
      // Posts the "main" entry of the next frame. Work posted this late waits for the start of
      // that frame, which is why the second trace begins with "main" too.
      h->AddFrameHook(engine::FramePhase::AfterFrame, [&h] {
        g_trace->push_back("after");
        h->mainThread().Post([] { g_trace->push_back("main"); });
      });
      // Records "main" before it calls the trigger, so the entry is there even if the trigger
      // throws. In the Work case the throwing item was posted earlier, by prepare, so this entry
      // also shows that the queue goes on after a failure.
      h->mainThread().Post([&] {
        g_trace->push_back("main");
        if (c.trigger) c.trigger(host);
      });
      // Armed only after the setup, so the next call of this hook is the one that throws.
      g_failing = c.hook;
      trace.clear();  // the first step of the witness task ran at its start

      h.StepFrame();
      EXPECT_EQ(g_calls, 1);
      EXPECT_EQ(trace, kFrame) << "every other callback of the failing frame ran";
      auto errors = h.capture().Entries(engine::LogLevel::Error);
      // One failure gives two entries, message and stack. The assertion stops the test before the
      // indexing below if there are fewer.
      ASSERT_EQ(errors.size(), 2u);
      EXPECT_EQ(errors[0].message, c.line);
      EXPECT_NE(errors[1].message.find("  at "), std::string::npos) << "the second line is the stack";

      trace.clear();
      h.StepFrame();
      EXPECT_EQ(trace, kFrame) << "the next frame runs whole";
      EXPECT_EQ(g_calls > 1, c.calledAgain);
      // Still the two entries of the first frame: a recurring callback is called again but no
      // longer throws.
      EXPECT_EQ(h.capture().Count(engine::LogLevel::Error), 2);
    }
  }
  g_trace = nullptr;
  g_failing.clear();
}

// An exception in a template reaches the caller of Instantiate, while one in a scene builder is
// logged. In both cases the test then looks at whether new objects still come alive as usual.
TEST(FailureBoundary, AFailingTemplateOrSceneBuilderLeavesNoBatchOpen) {
  HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  auto broken = engine::MakeTemplate("Broken", [](GameObject& root) {
    GameObject::Create("Child", &root);
    throw std::runtime_error("half built");
  });
  EXPECT_THROW(engine::Instantiate(*broken), std::runtime_error) << "the caller of Instantiate hears of it";
  h->scenes().RegisterBuilder("Bad", [](engine::Scene&) { throw std::runtime_error("no scene"); });
  auto op = h->scenes().LoadSceneAsync("Bad");
  h.StepFrames(3);
  // The operation has to end even when loading failed, or code waiting for it would never go on.
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "Scene loading 'Bad' failed: no scene"));
  // Objects made now are awake at once: no batch was left open.
  std::vector<std::string> trace;
  g_trace = &trace;
  GameObject::Create("Later")->AddComponent<Witness>();
  h.StepFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"update", "late"}));
  g_trace = nullptr;
}

TEST(FailureBoundary, TweensFailingInTheirStepOrCompletionLeaveTheOthersRunning) {
  HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  engine::UiSystem::Current();
  int steps = 0, completed = 0;
  // Lasts a full second, so three frames of 1/60 s end long before it does and only its step can
  // fail.
  engine::tween::Value([](float) { throw std::runtime_error("bad step"); }, 1.0f);
  engine::tween::Value([](float) {}, 0.01f).OnComplete([] { throw std::runtime_error("bad end"); });
  // Created after the two failing tweens. Its 0.01 s is less than one frame of about 0.0167 s, so
  // three frames are enough to complete it, and it must complete exactly once.
  engine::tween::Value([&](float) { ++steps; }, 0.01f).OnComplete([&] { ++completed; });
  h.StepFrames(3);
  EXPECT_GE(steps, 1);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "Tween failed: bad step"));
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "Tween completion failed: bad end"));
}

}  // namespace
