/*
 * Pins the order of a frame's phases and of the hooks in an object's life by recording them as
 * strings and comparing whole lists. Tracer writes through g_trace, which the fixture points at
 * its own vector for the length of a test, and lambdas in the tests write to the same vector.
 * Tests clear it after their setup, so that a comparison covers only what follows. Other tests
 * check when destroyed objects vanish, and that two devices share no state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/headless.h"

namespace {

using engine::Behaviour;
using engine::GameObject;
using engine::HeadlessDevice;

std::vector<std::string>* g_trace = nullptr;

// The tag tells several tracers apart in one trace: tag "A" records "A.Update".
class Tracer : public Behaviour {
 public:
  explicit Tracer(std::string tag) : tag_(std::move(tag)) {}
  std::string tag_;

 protected:
  void Awake() override { g_trace->push_back(tag_ + ".Awake"); }
  void OnEnable() override { g_trace->push_back(tag_ + ".OnEnable"); }
  void Start() override { g_trace->push_back(tag_ + ".Start"); }
  void Update() override { g_trace->push_back(tag_ + ".Update"); }
  void LateUpdate() override { g_trace->push_back(tag_ + ".LateUpdate"); }
  void OnDisable() override { g_trace->push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { g_trace->push_back(tag_ + ".OnDestroy"); }
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  // The devices are locals of the test bodies, so they are gone before this runs, and hooks called
  // while a device dies still find the vector.
  void TearDown() override { g_trace = nullptr; }
  std::vector<std::string> trace;
};

// The coroutine keeps a copy of the pointer, not of the vector, so the vector must outlive the
// task.
engine::Task TraceTask(std::vector<std::string>* trace) {
  for (;;) {
    trace->push_back("task");
    co_await engine::NextFrame{};
  }
}

TEST_F(FrameTest, PhasesRunInTheDocumentedOrder) {
  HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  auto& d = h.device();
  d.AddFrameHook(engine::FramePhase::Input, [&] { trace.push_back("input"); });
  d.AddFrameHook(engine::FramePhase::Layout, [&] { trace.push_back("layout"); });
  d.AddFrameHook(engine::FramePhase::Render, [&] { trace.push_back("render"); });
  d.AddFrameHook(engine::FramePhase::AfterFrame, [&] { trace.push_back("after"); });
  GameObject* g = GameObject::Create("A");
  auto* t = g->AddComponent<Tracer>("A");
  // Gets A's Start out of the way, so that the second frame shows only what recurs.
  h.StepFrame();
  d.mainThread().Post([&] { trace.push_back("mainthread"); });
  // The task runs up to its first wait right here. That entry is cleared below, and the "task" in
  // the expected list comes from its resume.
  t->StartTask(TraceTask(&trace));
  t->Invoke("k", 0, [&] { trace.push_back("timed"); });
  // B is made after the first step and destroyed before the second, so it never gets a Start or an
  // Update. Its OnDisable and OnDestroy mark where destruction takes place: after layout and
  // before render.
  GameObject* doomed = GameObject::Create("B");
  doomed->AddComponent<Tracer>("B");
  trace.clear();
  engine::Destroy(doomed);
  h.StepFrame();
  std::vector<std::string> expected = {"mainthread", "input", "A.Update", "task", "timed", "A.LateUpdate", "layout",
                                       "B.OnDisable", "B.OnDestroy", "render", "after"};
  EXPECT_EQ(trace, expected);
}

TEST_F(FrameTest, LifecycleOfAddedAndActivatedComponents) {
  HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  GameObject* parent = GameObject::Create("P");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("C", parent);
  child->AddComponent<Tracer>("C");
  EXPECT_TRUE(trace.empty()) << "no hook runs under an inactive parent";
  // Activation runs Awake and OnEnable inside this call, while Start waits for the next frame.
  parent->SetActive(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
  trace.clear();
  h.StepFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"C.Start", "C.Update", "C.LateUpdate"}));
  trace.clear();
  // Turning off the parent leaves the child's own flag alone: activeSelf stays true while
  // activeInHierarchy turns false.
  parent->SetActive(false);
  h.StepFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"C.OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  trace.clear();
  parent->SetActive(true);
  h.StepFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"C.OnEnable", "C.Update", "C.LateUpdate"})) << "Awake and Start run once";
}

TEST_F(FrameTest, DestroyedObjectReadsAsNoneAtOnceAndIsFreedAtTheEndOfTheFrame) {
  HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  GameObject* g = GameObject::Create("G");
  GameObject* child = GameObject::Create("Child", g);
  auto* t = child->AddComponent<Tracer>("T");
  engine::Ref<GameObject> ref(g);
  engine::Ref<Tracer> childRef(t);
  h.StepFrame();
  // Taken while G, Child and the Tracer are alive; these are the three missing from the count
  // after the next step.
  const size_t live = h->world().liveObjectCount();
  trace.clear();
  engine::Destroy(g);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef) << "the subtree goes with it";
  EXPECT_EQ(h->world().Find("G"), nullptr);
  EXPECT_EQ(h->world().liveObjectCount(), live) << "memory stays until the end of the frame";
  EXPECT_TRUE(trace.empty());
  h.StepFrame();
  EXPECT_EQ(trace, (std::vector<std::string>{"T.OnDisable", "T.OnDestroy"})) << "no Update after Destroy";
  EXPECT_EQ(h->world().liveObjectCount(), live - 3);
  // A new object reusing the slot is not reached through the old handle.
  GameObject* fresh = GameObject::Create("Fresh");
  EXPECT_FALSE(ref);
  EXPECT_TRUE(engine::Ref<GameObject>(fresh));
}

TEST_F(FrameTest, TwoDevicesStepIndependently) {
  HeadlessDevice a, b;
  {
    engine::DeviceScope s(a.device());
    GameObject::Create("OnlyA")->AddComponent<Tracer>("A");
    a->settings().SetInt("k", 1);
    a->random().InitState(5u);
  }
  {
    engine::DeviceScope s(b.device());
    b->random().InitState(5u);
  }
  a.StepFrames(3);
  b.StepFrame();
  EXPECT_EQ(a->frameCount(), 3);
  EXPECT_EQ(b->frameCount(), 1);
  // Each step adds 1/60 s, so three steps give 0.05 s and one gives about 0.0167 s.
  EXPECT_NEAR(a->time().time(), 3.0 / 60, 1e-9);
  EXPECT_NEAR(b->time().time(), 1.0 / 60, 1e-9);
  {
    engine::DeviceScope s(b.device());
    EXPECT_EQ(b->world().Find("OnlyA"), nullptr);
    EXPECT_FALSE(b->settings().HasKey("k"));
    EXPECT_EQ(engine::Device::Current().name(), b->name());
  }
  int fromA = a->random().Range(0, 1000000);
  int fromB = b->random().Range(0, 1000000);
  EXPECT_EQ(fromA, fromB) << "same seed, separate states";
  // One more draw in a alone moves its state away from b's, which would not happen if they shared
  // a generator.
  a->random().Range(0, 10);
  EXPECT_NE(a->random().GetState(), b->random().GetState());
  a->log().Error("only in a");
  EXPECT_TRUE(a.capture().Contains("only in a"));
  EXPECT_FALSE(b.capture().Contains("only in a"));
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "A.Update"), 3);
}

// Get makes the object on first use and returns the same one later, as the value 7 shows, while
// Find makes nothing and gives null. Second was made after First and so dies first, which lets a
// later singleton rely on an earlier one to its end.
TEST_F(FrameTest, SingletonsLiveInTheirDeviceAndDieInReverseOrder) {
  struct First {
    ~First() { g_trace->push_back("~First"); }
    int value = 0;
  };
  struct Second {
    ~Second() { g_trace->push_back("~Second"); }
  };
  {
    HeadlessDevice a, b;
    a->Get<First>().value = 7;
    a->Get<Second>();
    EXPECT_EQ(a->Get<First>().value, 7);
    EXPECT_EQ(b->Find<First>(), nullptr);
  }
  EXPECT_EQ(trace, (std::vector<std::string>{"~Second", "~First"}));
}

TEST_F(FrameTest, UpdateOrderIsTheOrderOfEnablingAndSurvivesRemovalDuringUpdate) {
  // Destroys its victim during the update pass. K was enabled before V, so V is still waiting for
  // its turn in this frame and must not get it, while W after it must not be skipped.
  struct Killer : Behaviour {
    GameObject* victim = nullptr;
    void Update() override {
      g_trace->push_back("Killer");
      if (victim) engine::Destroy(victim);
      // Dropped at once, since the object is freed at the end of the frame.
      victim = nullptr;
    }
  };
  HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  auto* k = GameObject::Create("K")->AddComponent<Killer>();
  GameObject* v = GameObject::Create("V");
  v->AddComponent<Tracer>("V");
  GameObject::Create("W")->AddComponent<Tracer>("W");
  k->victim = v;
  h.StepFrame();
  // Keeps "Killer" and the names containing "Update", which takes in LateUpdate, and drops entries
  // such as "V.OnDestroy".
  trace.erase(std::remove_if(trace.begin(), trace.end(),
                             [](const std::string& s) { return s.find("Update") == std::string::npos && s != "Killer"; }),
              trace.end());
  EXPECT_EQ(trace, (std::vector<std::string>{"Killer", "W.Update", "W.LateUpdate"}));
}

}  // namespace
