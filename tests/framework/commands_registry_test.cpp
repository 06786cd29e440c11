/*
 * Checks that a command reaches the one handler registered for its exact type, and that the
 * registry binds objects to string ids under the type given at registration. Both fixtures build a
 * headless device and enter its scope before they fetch the dispatcher or the registry from
 * ApplicationController. The tests then drive that reference and judge the outcome by handler
 * counters, returned pointers and the log entries the device captured.
 */
#include <gtest/gtest.h>

#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "platform/engine/headless.h"

namespace {

using namespace MirellFramework;

struct Move : Command {
  int n = 0;
};
struct Base : Command {};
// Adds no data: the exact-type test just needs a second type that converts to Base.
struct Derived : Base {};

// Counts before it runs the hook, so a call is counted even when the hook throws or hands the
// registration to someone else.
struct Mover : ICommandHandler<Move> {
  int got = 0;
  std::function<void(Move&)> onExecute;
  void Execute(Move& m) override {
    ++got;
    if (onExecute) onExecute(m);
  }
};

// Members are built in the order they are declared, so the scope is active by the time Commands()
// is called; on teardown the scope ends before the device is destroyed. Keep h, scope and d in
// this order.
class CommandsTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  CommandDispatcher& d = ApplicationController::Commands();
};

TEST_F(CommandsTest, OneHandlerPerTypeFirstWinsOnlyItCanUnregister) {
  Move m;
  d.Execute(m);
  EXPECT_EQ(h.capture().Entries().size(), 0u) << "a command nobody handles is dropped in silence";
  Mover first, second, third;
  d.RegisterHandler<Move>(&first);
  d.RegisterHandler<Move>(&second);
  d.Execute(m);
  // The second handler was refused, so this call finds nothing of its own to remove. The first one
  // stays and takes the next command too, which brings its count to 2.
  d.UnregisterHandler<Move>(&second);
  d.Execute(m);
  EXPECT_EQ(first.got, 2);
  EXPECT_EQ(second.got, 0);
  d.UnregisterHandler<Move>(&first);
  d.RegisterHandler<Move>(&third);
  d.Execute(m);
  EXPECT_EQ(third.got, 1);
  EXPECT_EQ(second.got, 0) << "an earlier refused registration is not remembered";
}

TEST_F(CommandsTest, AFailingHandlerIsCaughtAndLoggedWithItsInnerMessageAndStack) {
  Mover m;
  m.onExecute = [](Move&) {
    try {
      try {
        throw std::runtime_error("the deepest cause");
      } catch (...) {
        // std::throw_with_nested wraps the exception being handled at that moment, so it has to be
        // called inside the catch block. The result is a chain of three: "outer wrapper" holds
        // "the inner cause", which holds "the deepest cause".
        std::throw_with_nested(Exception("the inner cause"));
      }
    } catch (...) {
      std::throw_with_nested(std::runtime_error("outer wrapper"));
    }
  };
  d.RegisterHandler<Move>(&m);
  Move cmd;
  EXPECT_NO_THROW(d.Execute(cmd));
  auto errors = h.capture().Entries(engine::LogLevel::Error);
  // One failure makes two error entries, first the message and then the stack. The size is
  // asserted because the lines below index both.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].message, "the inner cause") << "one level down, not the deepest";
  EXPECT_NE(errors[1].message.find("at "), std::string::npos) << "the second line is the stack";
}

TEST_F(CommandsTest, AHandlerMayHandOverItsRegistrationWhileItRunsAndTypesAreExact) {
  Mover first, next;
  // The swap happens inside the first Execute, so the dispatcher must cope with its entry changing
  // under the running call. The first command counts for `first`, the second for `next`.
  first.onExecute = [&](Move&) {
    ApplicationController::Commands().UnregisterHandler<Move>(&first);
    ApplicationController::Commands().RegisterHandler<Move>(&next);
  };
  d.RegisterHandler<Move>(&first);
  Move m;
  d.Execute(m);
  d.Execute(m);
  EXPECT_EQ(first.got, 1);
  EXPECT_EQ(next.got, 1);

  struct BaseHandler : ICommandHandler<Base> {
    int got = 0;
    void Execute(Base&) override { ++got; }
  } bh;
  d.RegisterHandler<Base>(&bh);
  Derived derived;
  // The template argument picks the handler, not the object: the same `derived` finds nobody as
  // Derived and reaches the Base handler once it is sent as Base.
  d.Execute<Derived>(derived);
  EXPECT_EQ(bh.got, 0);
  d.Execute<Base>(derived);
  EXPECT_EQ(bh.got, 1);
}

struct User {
  std::string name;
};
struct Timer : engine::Behaviour {};

class RegistryTest : public ::testing::Test {
 protected:
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  Registry& r = ApplicationController::Registry();
};

TEST_F(RegistryTest, FirstRegistrationOfAnIdWinsAndTypesAreExact) {
  auto u = std::make_shared<User>(User{"u"});
  auto v = std::make_shared<User>(User{"v"});
  r.Register<User>(u, "OWNER");
  r.Register<User>(v, "OWNER");
  EXPECT_EQ(r.Resolve<User>("OWNER"), u.get());
  EXPECT_EQ(r.Resolve<std::string>("OWNER"), nullptr) << "registered as User, not as anything else";
  EXPECT_EQ(r.Resolve("OWNER"), u.get());
  EXPECT_EQ(r.Resolve<User>(), u.get());
  // The third argument, true, replaces the existing binding. After that u is bound nowhere, so
  // Remove(u) returns false and ResolveAll yields v alone.
  r.Register<User>(v, "OWNER", true);
  EXPECT_EQ(r.Resolve<User>("OWNER"), v.get());
  EXPECT_FALSE(r.Remove(u));
  EXPECT_EQ(r.ResolveAll<User>(), (std::vector<User*>{v.get()}));
  EXPECT_TRUE(r.ResolveAll<Timer>().empty());
  EXPECT_EQ(r.Resolve<Timer>(), nullptr);
  r.Register<User>(u, "");
  EXPECT_EQ(r.ResolveAll<User>().size(), 1u) << "an empty id is never stored";
}

TEST_F(RegistryTest, AnObjectUnderTwoIdsLosesOnlyTheIdAsked) {
  auto u = std::make_shared<User>();
  r.Register<User>(u, "OWNER");
  r.Register<User>(u, "OnLeagueChangeEvent");
  // ResolveAll lists bindings and not distinct objects: one object under two ids comes back twice.
  EXPECT_EQ(r.ResolveAll<User>().size(), 2u);
  EXPECT_TRUE(r.Remove("OnLeagueChangeEvent"));
  EXPECT_EQ(r.Resolve<User>("OWNER"), u.get()) << "the other id stays bound";
  EXPECT_EQ(r.Resolve<User>("OnLeagueChangeEvent"), nullptr);
  EXPECT_FALSE(r.Remove("OnLeagueChangeEvent"));
  EXPECT_EQ(r.ResolveAll<User>().size(), 1u);
  r.Register<User>(u, "second");
  EXPECT_TRUE(r.Remove(u)) << "removing the object removes every id";
  EXPECT_EQ(r.Resolve("OWNER"), nullptr);
  EXPECT_EQ(r.Resolve("second"), nullptr);
  EXPECT_TRUE(r.ResolveAll<User>().empty());
}

TEST_F(RegistryTest, AnObjectRegisteredAsTwoBasesResolvesAsEach) {
  // Two polymorphic bases give Both two subobjects at different addresses. A pointer stored for
  // one base and read back as the other would be off by that distance, so the lookups must return
  // the very pointer that was registered.
  struct Named {
    virtual ~Named() = default;
    std::string name = "n";
  };
  struct Scored {
    virtual ~Scored() = default;
    int score = 7;
  };
  struct Both : Named, Scored {};
  auto both = std::make_shared<Both>();
  Named* asNamed = both.get();
  Scored* asScored = both.get();
  ASSERT_NE(static_cast<void*>(asNamed), static_cast<void*>(asScored)) << "the fixture needs two offsets";
  r.Register<Named>(std::shared_ptr<Named>(both), "named");
  r.Register<Scored>(std::shared_ptr<Scored>(both), "scored");
  EXPECT_EQ(r.Resolve<Scored>("scored"), asScored);
  EXPECT_EQ(r.Resolve<Scored>(), asScored);
  EXPECT_EQ(r.ResolveAll<Scored>(), (std::vector<Scored*>{asScored}));
  EXPECT_EQ(r.Resolve<Named>(), asNamed);
  EXPECT_EQ(r.ResolveAll<Named>(), (std::vector<Named*>{asNamed}));
}

TEST_F(RegistryTest, ADestroyedComponentReadsAsUnregistered) {
  auto* t = engine::GameObject::Create("Timer")->AddComponent<Timer>();
  r.Register<Timer>(t, "gameTimer");
  EXPECT_EQ(r.Resolve<Timer>("gameTimer"), t);
  // The binding must read as empty right after Destroy, before a frame has been stepped and
  // without a call to Remove.
  engine::Destroy(t->gameObject());
  EXPECT_EQ(r.Resolve<Timer>("gameTimer"), nullptr);
  EXPECT_EQ(r.Resolve<Timer>(), nullptr);
  h.StepFrame();
  auto* t2 = engine::GameObject::Create("Timer")->AddComponent<Timer>();
  // No override flag is passed, so this succeeds only because a dead binding does not count as the
  // first registration of the id.
  r.Register<Timer>(t2, "gameTimer");
  EXPECT_EQ(r.Resolve<Timer>("gameTimer"), t2) << "the id is free again";
}

}  // namespace
