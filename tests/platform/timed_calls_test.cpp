#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/headless.h"

namespace {

using engine::GameObject;
using engine::HeadlessDevice;

struct Owner : engine::Behaviour {};

TEST(TimedCalls, CancellingARepeatingCallLeavesDelayedCallsOfTheSameKey) {
  HeadlessDevice h(engine::DeviceOptions{}, 10.0);
  engine::DeviceScope scope(h.device());
  auto* owner = GameObject::Create("O")->AddComponent<Owner>();
  std::vector<std::string> log;
  owner->InvokeRepeating("tick", 0, 1.0, [&] { log.push_back("repeat"); });
  owner->Invoke("tick", 2.5, [&] { log.push_back("delayed"); });
  h.Advance(1.05);
  EXPECT_EQ(log, (std::vector<std::string>{"repeat", "repeat"}));
  owner->CancelRepeating("tick");
  EXPECT_TRUE(owner->IsInvoking("tick"));
  h.Advance(3.0);
  EXPECT_EQ(log, (std::vector<std::string>{"repeat", "repeat", "delayed"}));
  EXPECT_FALSE(owner->IsInvoking("tick"));
}

TEST(TimedCalls, OrderKeysOwnersAndTheFrameOfAsking) {
  HeadlessDevice h(engine::DeviceOptions{}, 10.0);
  engine::DeviceScope scope(h.device());
  GameObject* g = GameObject::Create("O");
  auto* owner = g->AddComponent<Owner>();
  std::vector<std::string> log;
  owner->Invoke("b", 0.5, [&] { log.push_back("b"); });
  owner->Invoke("a", 0.2, [&] { log.push_back("a"); });
  owner->Invoke("a2", 0.2, [&] { log.push_back("a2"); });
  owner->Invoke("zero", 0, [&] {
    log.push_back("zero");
    owner->Invoke("nested", 0, [&] { log.push_back("nested"); });
  });
  owner->Invoke("cancelled", 0.1, [&] { log.push_back("cancelled"); });
  owner->CancelInvoke("cancelled");
  h.StepFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"zero"})) << "a call asked during the run waits a frame";
  h.Advance(1.0);
  EXPECT_EQ(log, (std::vector<std::string>{"zero", "nested", "a", "a2", "b"}));
  // Game time: a time scale of 0 holds every call.
  h->time().SetTimeScale(0);
  owner->Invoke("held", 0.1, [&] { log.push_back("held"); });
  h.Advance(1.0);
  EXPECT_EQ(log.back(), "b");
  h->time().SetTimeScale(1);
  owner->Invoke("gone", 0.1, [&] { log.push_back("gone"); });
  engine::Destroy(g);
  h.Advance(1.0);
  EXPECT_EQ(log.back(), "b") << "an owner's destruction drops its calls";
}

}  // namespace
