/*
 * Checks that a Subscriptions object holds event and command handlers for a listener and releases
 * them on request, on Clear and when it is destroyed. Send passes one message of each kind through
 * the application's dispatchers, so the listener's counters show which handlers are still
 * registered.
 */
#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/core/application_controller.h"
#include "platform/engine/headless.h"

namespace {

using namespace MirellFramework;

struct Ping : Event {};
struct Pong : Event {};
struct Go : Command {};

struct Listener : IEventHandler<Ping>, IEventHandler<Pong>, ICommandHandler<Go> {
  int pings = 0, pongs = 0, goes = 0;
  // Releases what it still holds when the listener ends, so the dispatchers keep no pointer to a
  // dead listener.
  Subscriptions subscriptions;
  void Handle(Ping&) override { ++pings; }
  void Handle(Pong&) override { ++pongs; }
  void Execute(Go&) override { ++goes; }
  void HoldAll() {
    subscriptions.Subscribe<Ping>(this);
    subscriptions.Subscribe<Pong>(this);
    subscriptions.Register<Go>(this);
  }
};

class SubscriptionsTest : public ::testing::Test {
 protected:
  void Send() {
    ApplicationController::Events().Publish(std::make_shared<Ping>());
    ApplicationController::Events().Publish(std::make_shared<Pong>());
    Go go;
    ApplicationController::Commands().Execute(go);
  }
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
};

TEST_F(SubscriptionsTest, ClearReleasesEveryHeldHandlerOnceAndFreesTheCommandForAnother) {
  Listener a;
  a.HoldAll();
  // Were the handlers registered twice, one Send would bring pings to 2.
  a.HoldAll();
  Send();
  EXPECT_EQ(a.pings, 1) << "a second subscription is held once";
  EXPECT_EQ(a.goes, 1);

  a.subscriptions.Unsubscribe<Ping>(&a);
  Send();
  EXPECT_EQ(a.pings, 1) << "one released early";
  EXPECT_EQ(a.pongs, 2);

  a.subscriptions.Clear();
  EXPECT_TRUE(a.subscriptions.empty());
  Listener b;
  b.HoldAll();
  Send();
  EXPECT_EQ(a.pongs, 2);
  EXPECT_EQ(a.goes, 2);
  EXPECT_EQ(b.goes, 1) << "the released command takes the next registration";
}

TEST_F(SubscriptionsTest, ReleasedWhenDestroyedAndACopyHoldsNothing) {
  Listener l;
  {
    Subscriptions scoped;
    scoped.Subscribe<Ping>(&l);
    scoped.Register<Go>(&l);
    {
      // If the copy shared the handlers, its end would release them while scoped still counts on
      // them, and the counters would stay at 0.
      Subscriptions copy(scoped);
      EXPECT_TRUE(copy.empty());
    }
    Send();
    EXPECT_EQ(l.pings, 1) << "the copy's end released nothing";
    EXPECT_EQ(l.goes, 1);
  }
  // By now scoped is gone, so Go has no handler; executing it anyway has to return quietly.
  Send();
  EXPECT_EQ(l.pings, 1);
  EXPECT_EQ(l.goes, 1);
  EXPECT_FALSE(ApplicationController::Commands().HasHandler<Go>());
}

}  // namespace
