/*
 * Exercises the Pooler that ApplicationController hands out: pools are found by template id or
 * resource path, Get takes an instance out and Add returns it. Waiting instances lie inactive
 * under the controller's object, which is why each test starts with one. Limits, reuse order,
 * destroyed entries and pools made by a ScenePool are checked through the counts and the instances
 * handed out. What a pool does about a destroyed object is checked after a stepped frame.
 */
#include <gtest/gtest.h>

#include "framework/core/application_controller.h"
#include "framework/core/pooler.h"
#include "platform/engine/headless.h"
#include "platform/ui/rect.h"

namespace {

using namespace MirellFramework;

class PoolerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = engine::GameObject::Create("App");
    app->AddComponent<ApplicationController>();
    card = engine::MakeTemplate("Card", [](engine::GameObject&) {});
  }
  engine::HeadlessDevice h;
  engine::DeviceScope scope{h.device()};
  // Bound before SetUp adds the controller, so Pooler() has to answer without one; the scope above
  // must already have made the device current.
  Pooler& p = ApplicationController::Pooler();
  engine::GameObject* app = nullptr;
  engine::TemplateRef card;
};

TEST_F(PoolerTest, PreloadIsCappedAndASecondCreateChangesNothing) {
  struct Case {
    // A maximum of 3 cuts a preload of 5 down to 3, a maximum of 0 sets no limit, and a preload of
    // 0 leaves an empty pool.
    int preload, max, expected;
  } cases[] = {{5, 3, 3}, {5, 0, 5}, {0, 2, 0}};
  for (auto c : cases) {
    auto t = engine::MakeTemplate("T", [](engine::GameObject&) {});
    p.CreatePool(t, c.preload, c.max);
    // Asks for 9 without a limit; the count below would show it if the existing pool were changed.
    p.CreatePool(t, 9, 0);
    ASSERT_TRUE(p.Contains(t->id));
    // Starting at 0 cannot hide a missing pool in the third case, since Contains was asserted
    // first.
    int count = 0;
    for (auto* pool : p.GetPoolerContent())
      if (pool->templateRef() == t) count = pool->count();
    EXPECT_EQ(count, c.expected);
  }
}

TEST_F(PoolerTest, ReturnsAreReusedOldestFirstCappedAndNeverTwice) {
  // The maximum of 2 limits what waits in the pool, not what is handed out: all three instances
  // below are made.
  p.CreatePool(card, 0, 2);
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  engine::GameObject* a = p.GetAndParent(card->id, parent);
  engine::GameObject* b = p.Get(card->id);
  engine::GameObject* c = p.Get(card->id);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->parent(), parent) << "an empty pool makes a new instance under the given parent";
  p.Add(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->parent(), app) << "pooled instances lie under the controller's object";
  // A second entry for the same instance would let two callers receive it; the Get calls below
  // return a and then b, so a was held once.
  p.Add(a);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Warning, "already in its pool"));
  p.Add(b);
  p.Add(c);
  // The raw pointer stays non-null after destruction; a Ref tells whether the object still lives.
  EXPECT_FALSE(engine::Ref<engine::GameObject>(c)) << "over the maximum: destroyed";
  EXPECT_EQ(p.Get(card->id), a);
  EXPECT_EQ(p.Get(card->id), b);
  EXPECT_TRUE(a->activeSelf());
  engine::GameObject* stranger = engine::GameObject::Create("Stranger");
  p.Add(stranger);
  EXPECT_FALSE(engine::Ref<engine::GameObject>(stranger)) << "what the pooler did not make is destroyed";
}

TEST_F(PoolerTest, DestroyedWhileInThePoolIsNeverHandedOutAndPathsMakePools) {
  p.CreatePool(card, 1, 0);
  engine::GameObject* first = p.Get(card->id);
  // Read while the object is alive, since the pointer may dangle after the frame below.
  const int firstId = first->GetInstanceID();
  p.Add(first);
  engine::Destroy(first);
  h.StepFrame();
  // The allocator may hand the freed address to the new instance: compare ids.
  engine::GameObject* next = p.Get(card->id);
  ASSERT_TRUE(next);
  EXPECT_NE(next->GetInstanceID(), firstId);

  auto chip = engine::MakeTemplate("Chip", [](engine::GameObject&) {});
  h->resources().Provide<const engine::Template>("Prefabs/Chip", chip);
  EXPECT_FALSE(p.Contains("Prefabs/Chip"));
  // With true, an unknown id is looked up as a resource path; the new pool is known by that path,
  // while the instance carries the template's own name.
  engine::GameObject* got = p.Get("Prefabs/Chip", true);
  ASSERT_TRUE(got);
  EXPECT_TRUE(p.Contains("Prefabs/Chip"));
  EXPECT_EQ(got->templateName(), "Chip");
  EXPECT_EQ(p.Get("Prefabs/Nothing", true), nullptr);
}

TEST_F(PoolerTest, ADestroyedReturnForgetsItselfOnlyAndPooledInstancesKeepTheirWorldPlace) {
  // The pool holds a preloaded instance that was destroyed (it stays until it reaches the front)
  // and a returned one; destroying the returned one forgets it alone.
  p.CreatePool(card, 2, 0);
  engine::GameObject* taken = p.Get(card->id);
  p.Add(taken);
  // Answers -1 for a missing pool, to tell it from an empty one.
  auto count = [&] {
    for (auto* pool : p.GetPoolerContent())
      if (pool->templateRef() == card) return pool->count();
    return -1;
  };
  ASSERT_EQ(count(), 2);
  // The instance never taken out is expected first among the children, as the returned one was
  // parented again later; the assertion below confirms it.
  engine::GameObject* preloaded = app->children().front();
  ASSERT_NE(preloaded, taken);
  engine::Destroy(preloaded);
  h.StepFrame();
  EXPECT_EQ(count(), 2) << "a destroyed preloaded entry stays";
  engine::Destroy(taken);
  h.StepFrame();
  EXPECT_EQ(count(), 1) << "the other entry stays";

  engine::GameObject* left = engine::GameObject::Create("Left");
  left->rectTransform().anchoredPosition = {-200, 40};
  engine::GameObject* right = engine::GameObject::Create("Right");
  right->rectTransform().anchoredPosition = {300, -60};
  // The entry still in the pool is dead, so this is a new instance.
  engine::GameObject* chip = p.GetAndParent(card->id, left);
  chip->rectTransform().anchoredPosition = {10, 5};
  const engine::Vector3 world = engine::rects::WorldPosition(chip);
  auto stands = [&](const char* when) {
    engine::Vector3 now = engine::rects::WorldPosition(chip);
    EXPECT_NEAR(now.x, world.x, 1e-3) << when;
    EXPECT_NEAR(now.y, world.y, 1e-3) << when;
  };
  p.Add(chip);
  EXPECT_EQ(chip->parent(), app);
  stands("in the pool, where it stood");
  // Keeping the world place means a new local position: right lies (500, -100) from left, so with
  // equal anchors and no scaling (10, 5) becomes (-490, 105).
  EXPECT_EQ(p.GetAndParent(card->id, right), chip);
  stands("taken out, where it stood");
}

TEST_F(PoolerTest, AScenePoolRemovesOnlyThePoolsItMade) {
  auto shared = engine::MakeTemplate("Shared", [](engine::GameObject&) {});
  auto own = engine::MakeTemplate("Own", [](engine::GameObject&) {});
  p.CreatePool(shared, 1, 0);
  engine::Template sceneTemplate{"Scene", [&](engine::GameObject& root) {
                                   auto* sp = root.AddComponent<ScenePool>();
                                   // The second entry for own finds a pool that this component
                                   // made itself, and must not make it forget that; shared had its
                                   // pool before the scene existed, so it stays.
                                   sp->pools = {{shared, 2, 0}, {own, 2, 0}, {own, 5, 0}};
                                 }};
  engine::GameObject* scene = engine::Instantiate(sceneTemplate);
  EXPECT_TRUE(p.Contains(own->id));
  engine::Destroy(scene);
  h.StepFrame();
  EXPECT_FALSE(p.Contains(own->id));
  EXPECT_TRUE(p.Contains(shared->id));
}

}  // namespace
