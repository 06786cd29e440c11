/*
 * Checks the event dispatcher in its two modes: Publish delivers at once on the caller's stack,
 * while Post queues an event that the ApplicationController component drains after the frame.
 * Handlers append to a log shared through the fixture, so the tests can compare the order of
 * deliveries as well as their number. The cases cover cancelling, recursion, subscriptions changed
 * during a delivery, failing handlers, handlers that are destroyed while subscribed, and the time
 * budget of the queue.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/core/event_dispatcher.h"
#include "framework/core/object_extensions.h"
#include "platform/engine/headless.h"

namespace {

using namespace MirellFramework;

struct A : Event {
  int value = 0;
};
struct B : Event {};
struct C : Event {};

// Logs its name before it runs the hook, so a delivery that cancels the event or throws still
// leaves its entry. The log belongs to the test and must outlive the recorder; sharing one among
// several recorders is what makes their order visible.
struct Recorder : IEventHandler<A> {
  Recorder(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
  std::string name;
  std::vector<std::string>* log;
  std::function<void(A&)> onA;
  void Handle(A& e) override {
    log->push_back(name);
    if (onA) onA(e);
  }
};

// The dispatcher is fetched after the scope is entered, which the order of the members ensures.
// The recorders are locals of the test bodies and so are gone before the log is.
class EventsTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  EventDispatcher& d = ApplicationController::Events();
  std::vector<std::string> log;
};

TEST_F(EventsTest, DeliveryInSubscriptionOrderStopsAtCancelAndCountsOnlyReachedPublications) {
  Recorder h1("h1", &log), h2("h2", &log), h3("h3", &log);
  d.Publish(std::make_shared<A>());
  EXPECT_EQ(d.TotalProcessed(), 0) << "nobody ever subscribed";
  d.Subscribe<A>(&h1);
  d.Subscribe<A>(&h2);
  d.Subscribe<A>(&h3);
  // The repeated subscription neither adds a second delivery nor moves h2 behind h3.
  d.Subscribe<A>(&h2);
  d.Publish(std::make_shared<A>());
  EXPECT_EQ(log, (std::vector<std::string>{"h1", "h2", "h3"})) << "a second subscription delivers once";
  log.clear();
  h1.onA = [](A& e) { e.cancelled = true; };
  d.Publish(std::make_shared<A>());
  EXPECT_EQ(log, (std::vector<std::string>{"h1"}));
  // The cancelled publication still counts, since h1 received it: one full delivery plus one cut
  // short makes 2. The very first publication had no subscriber and added nothing.
  EXPECT_EQ(d.TotalProcessed(), 2);
  auto pre = std::make_shared<A>();
  pre->cancelled = true;
  d.Publish(pre);
  EXPECT_EQ(d.TotalProcessed(), 2) << "an event cancelled before publication reaches nobody";
  // With these nine, eleven publications have reached a handler, yet the recent list holds 8, so
  // it is bounded.
  for (int i = 0; i < 9; ++i) d.Publish(std::make_shared<A>());
  EXPECT_EQ(d.GetRecentEvents().size(), 8u);
}

TEST_F(EventsTest, RecursivePublicationOfATypeIsRefusedWithItsMessageOtherTypesNest) {
  struct BHandler : IEventHandler<B> {
    int got = 0;
    void Handle(B&) override {
      ++got;
      ApplicationController::Events().Publish(std::make_shared<C>());
    }
  } bh;
  struct CHandler : IEventHandler<C> {
    int got = 0;
    void Handle(C&) override { ++got; }
  } ch;
  Recorder r("r", &log);
  std::string error;
  // Runs while A is being dispatched. B is allowed, and its handler publishes C one level deeper;
  // the second A is refused because its type is still in progress. The exception is caught here,
  // so the outer delivery ends normally.
  r.onA = [&](A&) {
    ApplicationController::Events().Publish(std::make_shared<B>());
    try {
      ApplicationController::Events().Publish(std::make_shared<A>());
    } catch (const InvalidOperationException& e) {
      error = e.what();
    }
  };
  d.Subscribe<A>(&r);
  d.Subscribe<B>(&bh);
  d.Subscribe<C>(&ch);
  d.Publish(std::make_shared<A>());
  // rfind with position 0 can match only at the start of the string, so a result of 0 means that
  // the message begins with this text.
  EXPECT_EQ(error.rfind("Cannot publish the event, an event of the same type is already being dispatched. "
                        "Recursive dispatching of events is not allowed. ",
                        0),
            0u);
  EXPECT_GT(error.size(), 120u) << "the call stack follows the message";
  EXPECT_EQ(bh.got, 1);
  EXPECT_EQ(ch.got, 1);
  r.onA = nullptr;
  d.Publish(std::make_shared<A>());
  EXPECT_EQ(log.size(), 2u) << "the type is free again after the delivery";
}

TEST_F(EventsTest, ChangesDuringADeliveryTakeEffectAsDeferred) {
  Recorder h1("h1", &log), h2("h2", &log), late("late", &log);
  d.Subscribe<A>(&h1);
  d.Subscribe<A>(&h2);
  // `during` is run by h1 in the middle of a delivery, `now` is what that same delivery logs and
  // `next` is what the following one logs. A removal counts at once, so h2 is skipped although its
  // turn had not come. An addition waits, so `late` appears only in `next`. Removing h2 and adding
  // it back leaves it in its old place, as if nothing had happened.
  struct Case {
    const char* name;
    std::function<void()> during;
    std::vector<std::string> now, next;
  } cases[] = {
      {"unsubscribe a later one", [&] { d.Unsubscribe<A>(&h2); }, {"h1"}, {"h1"}},
      {"unsubscribe and subscribe again", [&] { d.Unsubscribe<A>(&h2), d.Subscribe<A>(&h2); }, {"h1", "h2"}, {"h1", "h2"}},
      {"a new one waits for the next", [&] { d.Subscribe<A>(&late); }, {"h1", "h2"}, {"h1", "h2", "late"}},
      {"subscribe, unsubscribe, subscribe, unsubscribe",
       [&] { d.Subscribe<A>(&late), d.Unsubscribe<A>(&late), d.Subscribe<A>(&late), d.Unsubscribe<A>(&late); },
       {"h1", "h2"},
       {"h1", "h2"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the list back to h1, h2 before each case: the first case leaves h2 unsubscribed and the
    // third leaves `late` subscribed. On the first pass both calls change nothing.
    d.Unsubscribe<A>(&late);
    d.Subscribe<A>(&h2);
    // The change is made in the first publication alone. Repeating it in the second would hide
    // what the change had settled to.
    bool once = true;
    h1.onA = [&](A&) {
      if (once) c.during();
      once = false;
    };
    log.clear();
    d.Publish(std::make_shared<A>());
    EXPECT_EQ(log, c.now);
    log.clear();
    d.Publish(std::make_shared<A>());
    EXPECT_EQ(log, c.next);
  }
}

TEST_F(EventsTest, AFailingHandlerReachesThePublisherAndTheTypeStaysUsable) {
  Recorder r("r", &log);
  r.onA = [](A&) { throw std::runtime_error("handler broke"); };
  d.Subscribe<A>(&r);
  // Publish runs the handler on the caller's stack, so its exception comes straight out here. The
  // next publication shows that the mark for "A is being dispatched" is cleared on this path too;
  // otherwise A would be refused as recursive.
  EXPECT_THROW(d.Publish(std::make_shared<A>()), std::runtime_error);
  r.onA = nullptr;
  EXPECT_NO_THROW(d.Publish(std::make_shared<A>()));
  EXPECT_EQ(log.size(), 2u);

  // Posted, the failure stops at the frame's boundary around the drain: logged with its stack,
  // the frame and the next ones go on, and the events behind it are delivered.
  engine::GameObject::Create("App")->AddComponent<ApplicationController>();
  r.onA = [&](A& e) {
    if (e.value == 1) throw std::runtime_error("posted handler broke");
  };
  int rendered = 0;
  h->AddFrameHook(engine::FramePhase::Render, [&] { ++rendered; });
  // The event with value 1 throws and the one with value 2 does not. Both land in the log, because
  // the recorder writes its name before the hook runs.
  for (int value : {1, 2}) {
    auto e = std::make_shared<A>();
    e->value = value;
    d.Post(e);
  }
  // Drops the two entries of the direct publications, so that the size below counts posted events
  // alone.
  log.clear();
  h.StepFrames(3);
  EXPECT_EQ(rendered, 3);
  EXPECT_EQ(log.size(), 2u);
  auto errors = h.capture().Entries(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].message, "Frame hook 'AfterFrame' failed: posted handler broke");
  EXPECT_NE(errors[1].message.find("  at "), std::string::npos);
}

TEST_F(EventsTest, AHandlerThatIsGoneIsNeverCalled) {
  // Counts through a pointer to an int owned by the test, so the result can still be read after
  // the component has been freed.
  struct Listener : engine::Behaviour, IEventHandler<A> {
    int* got;
    explicit Listener(int* g) : got(g) {}
    void Handle(A&) override { ++*got; }
  };
  int got = 0;
  auto* l = engine::GameObject::Create("L")->AddComponent<Listener>(&got);
  d.Subscribe<A>(l);
  d.Publish(std::make_shared<A>());
  engine::Destroy(l->gameObject());
  d.Publish(std::make_shared<A>());  // same frame: destroyed, not yet freed
  h.StepFrame();
  d.Publish(std::make_shared<A>());  // freed
  EXPECT_EQ(got, 1);
  {
    // A handler that is no engine object and goes out of scope without unsubscribing. The
    // publication after the block must skip it, and the empty log shows that it did.
    auto temp = std::make_unique<Recorder>("temp", &log);
    d.Subscribe<A>(temp.get());
  }
  d.Publish(std::make_shared<A>());
  EXPECT_TRUE(log.empty());
}

TEST_F(EventsTest, ANewHandlerAtTheAddressOfAFreedOneIsItsOwnSubscriber) {
  // The first handler is freed without unsubscribing; the next one takes its memory.
  alignas(Recorder) unsigned char storage[sizeof(Recorder)];
  // Placement new puts both recorders at the same address by design, where the heap would leave
  // that to chance. Such objects have to be destroyed by an explicit destructor call.
  auto* gone = new (storage) Recorder("gone", &log);
  d.Subscribe<A>(gone);
  gone->~Recorder();
  auto* next = new (storage) Recorder("next", &log);
  d.Subscribe<A>(next);
  // If subscribers were told apart by address alone, the stale entry of `gone` could be taken for
  // `next` and deliver to it even after this call.
  d.Unsubscribe<A>(next);
  d.Publish(std::make_shared<A>());
  EXPECT_TRUE(log.empty()) << "its own unsubscription ended its own subscription";
  d.Subscribe<A>(next);
  d.Publish(std::make_shared<A>());
  EXPECT_EQ(log, (std::vector<std::string>{"next"}));
  next->~Recorder();
}

TEST_F(EventsTest, PostedEventsDrainAfterTheFrameOnePerFrameWithTheSenderGivenAtPosting) {
  // A budget clock that moves one microsecond per reading: the default budget of 0.4 us then
  // lets exactly one event through per frame.
  int64_t ticks = 0;
  // Ten ticks per reading are the microsecond mentioned above, so one tick is 100 ns and the
  // budget of 0.4 us is 4 ticks. A single further reading is already past it.
  d.SetTickSource([&] { return ticks += 10; });
  engine::GameObject::Create("App")->AddComponent<ApplicationController>();
  struct Order : IEventHandler<A> {
    std::vector<std::string>* log;
    void Handle(A& e) override { log->push_back("posted " + std::to_string(e.value) + " from " + *e.SenderAs<std::string>()); }
  } handler;
  handler.log = &log;
  d.Subscribe<A>(&handler);
  h->AddFrameHook(engine::FramePhase::Render, [&] { log.push_back("render"); });
  std::vector<std::shared_ptr<A>> events;
  for (int i = 1; i <= 3; ++i) {
    events.push_back(std::make_shared<A>());
    events.back()->value = i;
    // The sender is a temporary that dies at the end of this statement, but the handler reads
    // "poster" from it in a later frame. The event therefore has to hold the sender's value and
    // not a reference to it.
    ObjectExtensions::Post(std::string("poster"), events.back());
  }
  // The queue shares the event with this vector, so a flag set after posting is still seen when
  // the event's turn comes.
  events[1]->cancelled = true;
  EXPECT_TRUE(log.empty()) << "nothing is delivered at posting";
  h.StepFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"render", "posted 1 from poster"}));
  h.StepFrame();
  // The second frame goes to the cancelled event 2 and logs just its render; this third frame
  // delivers event 3.
  h.StepFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"render", "posted 1 from poster", "render", "render", "posted 3 from poster"}))
      << "the cancelled one is dropped and takes a frame";
  // Without a budget the drain runs until the queue is empty, events posted meanwhile included.
  log.clear();
  handler.log = &log;
  struct Chain : IEventHandler<B> {
    int n = 0;
    void Handle(B&) override {
      // The handler posts a follow-up on its first and second call and stops on the third, so one
      // ProcessQueue(0) has to deliver three events, two of them queued while it was already
      // draining.
      if (++n < 3) ApplicationController::Events().Post(std::make_shared<B>());
    }
  } chain;
  d.Subscribe<B>(&chain);
  d.Post(std::make_shared<B>());
  d.ProcessQueue(0);
  EXPECT_EQ(chain.n, 3);
}

}  // namespace
