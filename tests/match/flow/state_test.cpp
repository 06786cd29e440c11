/*
 * Pins down the life cycle of states and state lists: when a sub-state is started, updated and
 * removed, how far one Update walks through a list, and in what order hooks, releases and
 * callbacks run at the end. Probe states write their steps to a log shared through g_log, so most
 * tests compare that log with an exact sequence. A separate test uses a state that subscribes to
 * an event and registers a command, to see when these are given up.
 */
#include "match/flow/state.h"

#include <gtest/gtest.h>

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "platform/engine/headless.h"

namespace {

// Points at the running fixture's log. Probes write through it without a check, so they can only
// run between SetUp and TearDown.
std::vector<std::string>* g_log = nullptr;

class Probe : public State {
 public:
  Probe(std::string n, bool endsInStart = false) : name_(std::move(n)), endsInStart_(endsInStart) {}
  int updates = 0;
  bool endAtNextUpdate = false;
  void Update() override {
    ++updates;
    g_log->push_back(name_ + ".update");
    // Completing from inside its own Update lets a test see whether the list carries on with the
    // next state in that same walk.
    if (endAtNextUpdate) Complete();
  }
  std::string Name() const override { return name_; }

 protected:
  void OnStateStarted() override {
    g_log->push_back(name_ + ".start");
    // Ends the state before its start has returned, so it finishes without ever being updated.
    if (endsInStart_) Complete();
  }
  void OnStateCompleted() override { g_log->push_back(name_ + ".completedHook"); }
  void OnStateCancelled() override { g_log->push_back(name_ + ".cancelledHook"); }

 private:
  std::string name_;
  bool endsInStart_;
};

class StateTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log;
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
};

TEST_F(StateTest, SerialListStartsTheNextInTheSameWalkAndUpdatesItNextFrame) {
  auto a = std::make_shared<Probe>("a", true);
  auto b = std::make_shared<Probe>("b");
  auto c = std::make_shared<Probe>("c");
  auto list = StateList::Serial(a, b, c);
  list->Start();
  list->Update();
  // One Update starts a, finds it finished and goes on to b. There is no b.update because a state
  // is not updated in the walk that starts it.
  EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.completedHook", "b.start"}));
  log.clear();
  b->endAtNextUpdate = true;
  list->Update();
  EXPECT_EQ(log, (std::vector<std::string>{"b.update", "b.completedHook", "c.start"}));
  // Ended from outside the walk; the list notices at its next Update, drops c and, now empty,
  // completes.
  c->Complete();
  list->Update();
  EXPECT_TRUE(list->isFinished()) << "an emptied auto-complete list completes";
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Info, "b started"));
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Info, "b completed"));
}

TEST_F(StateTest, NonBlockingStatesStartTogetherEmptyListsAndRepeatedEnds) {
  auto p = std::make_shared<Probe>("p");
  auto q = std::make_shared<Probe>("q");
  auto parallel = StateList::Parallel(p, q);
  parallel->Start();
  parallel->Update();
  EXPECT_EQ(log, (std::vector<std::string>{"p.start", "q.start"}));

  // The flag is the auto-complete setting: with true an empty list finishes at its first Update,
  // with false it stays open so that states can be added later.
  auto autoEmpty = std::make_shared<StateList>(true);
  autoEmpty->Update();
  EXPECT_TRUE(autoEmpty->isFinished());
  auto manual = std::make_shared<StateList>(false);
  manual->Update();
  EXPECT_FALSE(manual->isFinished());

  log.clear();
  auto s = std::make_shared<Probe>("s");
  int callbacks = 0;
  s->OnCompleted.Add([&] { ++callbacks; });
  s->OnCancelled.Add([&] { ++callbacks; });
  s->Start();
  s->Cancel();
  // The second end still runs its hook, as the log shows, but finds no callbacks left. A hook
  // therefore has to tolerate running after another end.
  s->Complete();
  EXPECT_EQ(callbacks, 1) << "the first end empties the callback lists";
  EXPECT_EQ(log, (std::vector<std::string>{"s.start", "s.cancelledHook", "s.completedHook"}));
}

TEST_F(StateTest, CancellingAListCancelsItsUnfinishedSubstatesInOrderDepthFirst) {
  auto inner = std::make_shared<Probe>("inner");
  auto innerList = StateList::Serial(inner);
  auto other = std::make_shared<Probe>("other");
  other->Unblock();
  auto root = std::make_shared<StateList>(false);
  // Neither child may block, so that the walk goes past innerList and reaches other as well.
  innerList->Unblock();
  root->Add(innerList);
  root->Add(other);
  root->Start();
  root->Update();
  // Two updates are needed: the first starts innerList, and the second walks it and starts inner.
  root->Update();
  log.clear();
  // A plain list writes nothing to the log, so a callback marks its end. It comes after inner's
  // hook, because a list cancels its children before its own callbacks run.
  innerList->OnCancelled.Add([&] { log.push_back("innerList.callback"); });
  root->Cancel();
  EXPECT_EQ(log, (std::vector<std::string>{"inner.cancelledHook", "innerList.callback", "other.cancelledHook"}));
}

TEST_F(StateTest, BlockingDecidesHowFarEachFrameWalksAndInstantStatesUpdateAtOnce) {
  // Frame by frame: which sub-states run, as blocking changes under the walk.
  auto a = std::make_shared<Probe>("a");
  auto b = std::make_shared<Probe>("b");
  auto list = std::make_shared<StateList>(true);
  a->Block();
  list->Add(a);
  list->Add(b);
  list->Start();
  list->Update();
  EXPECT_EQ(log, (std::vector<std::string>{"a.start"})) << "a blocking state stops the walk once started";
  log.clear();
  list->Update();
  EXPECT_EQ(log, (std::vector<std::string>{"a.update"}));
  log.clear();
  a->Unblock();
  list->Update();
  EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.start"})) << "unblocked: the walk goes on";
  log.clear();
  a->Block();
  // Although a blocks again, finishing takes it out of the walk, so b is updated in the same frame
  // instead of the next one.
  a->endAtNextUpdate = true;
  list->Update();
  EXPECT_EQ(log, (std::vector<std::string>{"a.update", "a.completedHook", "b.update"})) << "a finished state leaves the walk";
  EXPECT_EQ(list->size(), 1);

  log.clear();
  // The second flag makes the list instant. Here c ends in its own start, which empties inner and
  // then outer, so a single Update completes both levels.
  auto inner = std::make_shared<StateList>(true, true);
  auto c = std::make_shared<Probe>("c", true);
  inner->Add(c);
  auto outer = StateList::Serial(inner);
  outer->Start();
  outer->Update();
  EXPECT_TRUE(inner->isFinished()) << "an instant list is walked in the frame it starts and completes there";
  EXPECT_TRUE(outer->isFinished());
  EXPECT_EQ(log, (std::vector<std::string>{"c.start", "c.completedHook"}));
}

// Types used by this test alone, so the subscriber count and the handler check depend on Holder
// and nothing else.
struct Tick : MirellFramework::Event {};
struct Act : MirellFramework::Command {};

// Subscribes and registers when it starts.
class Holder : public State, public MirellFramework::IEventHandler<Tick>, public MirellFramework::ICommandHandler<Act> {
 public:
  int ticks = 0, acts = 0;
  bool heldInHook = false;
  void Handle(Tick&) override { ++ticks; }
  void Execute(Act&) override { ++acts; }
  void Update() override {}

 protected:
  void OnStateStarted() override {
    subscriptions.Subscribe<Tick>(this);
    subscriptions.Register<Act>(this);
  }
  // Records whether the subscriptions are still held inside the hook, so an ending state can still
  // count on them there.
  void OnStateCompleted() override { heldInHook = !subscriptions.empty(); }
  void OnStateCancelled() override { heldInHook = !subscriptions.empty(); }
};

TEST(StateHandlersTest, CompleteAndCancelReleaseAfterTheirHookAndBeforeTheCallbacks) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  auto& events = MirellFramework::ApplicationController::Events();
  auto& commands = MirellFramework::ApplicationController::Commands();
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancel" : "complete");
    auto state = std::make_shared<Holder>();
    bool releasedForCallbacks = false;
    // Run as a callback, this asks the dispatchers themselves whether the state has let go, rather
    // than asking the state.
    auto check = [&] { releasedForCallbacks = !commands.HasHandler<Act>() && events.SubscriberCount(typeid(Tick)) == 0; };
    state->OnCompleted.Add(check);
    state->OnCancelled.Add(check);
    state->Start();
    events.Publish(std::make_shared<Tick>());
    Act act;
    commands.Execute(act);
    EXPECT_EQ(state->ticks, 1);
    EXPECT_EQ(state->acts, 1);
    if (cancel) {
      state->Cancel();
    } else {
      state->Complete();
    }
    EXPECT_TRUE(state->heldInHook);
    EXPECT_TRUE(releasedForCallbacks);
    // With nobody listening, the event and the command must pass without effect, so both counts
    // stay at 1.
    events.Publish(std::make_shared<Tick>());
    commands.Execute(act);
    EXPECT_EQ(state->ticks, 1);
    EXPECT_EQ(state->acts, 1);
  }
}

}  // namespace
