/*
 * Pins down the exact results of small helpers: shuffling, 16-bit fixed-point vectors,
 * instantiating children, the frame rate label, colour and hierarchy helpers, and parsing of
 * decimal ids. The expected values are literals or are worked out beside the check, so a change in
 * rounding, wrapping or the number of random draws shows up here. Tests that touch game objects or
 * the device's generators first create a headless device and enter its scope.
 */
#include <gtest/gtest.h>

#include "framework/core/extensions.h"
#include "platform/engine/headless.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui.h"

namespace {

using namespace MirellFramework;

TEST(Extensions, ShuffleDrawsOnlyWhatItMustAndPicksFromTheShuffleGenerator) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  auto& r = h->shuffleRandom();
  auto dice = h->random().GetState();
  // Restores a second generator to the state before the shuffle, advances it by the expected
  // number of draws and compares. Zero or one element must use no draw and two exactly one, or
  // later picks from the same generator would shift.
  for (size_t n : {0u, 1u, 2u}) {
    std::vector<int> v(n, 7);
    auto before = r.GetState();
    MirellExtensions::Shuffle(v);
    engine::Random copy;
    copy.SetState(before);
    if (n == 2) copy.NextUInt32();
    EXPECT_EQ(r.GetState(), copy.GetState()) << n << " elements";
  }
  EXPECT_EQ(MirellExtensions::TakeOneRandom(std::vector<int*>{}), nullptr);
  std::vector<int> v{1, 2, 3, 4, 5};
  MirellExtensions::Shuffle(v);
  // Sorting undoes whatever order came out, so the check is that no element was lost or doubled,
  // without relying on one particular order.
  std::sort(v.begin(), v.end());
  EXPECT_EQ(v, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(h->random().GetState(), dice) << "the match generator is never touched";
}

TEST(Extensions, FixedPointVectors) {
  // Components are kept as hundredths and cut toward zero: 1.239 gives 123.9 and then 123, not
  // 124.
  EXPECT_EQ(ShortVector2(engine::Vector2(1.239f, -0.5f)), ShortVector2(123, -50));
  engine::Vector2 back = ShortVector2(150, -3).ToVector2();
  EXPECT_FLOAT_EQ(back.x, 1.5f);
  EXPECT_FLOAT_EQ(back.y, -0.03f);
  // A Vector3 gives its x and z; the y of 9 is dropped.
  EXPECT_EQ(ShortVector2(engine::Vector3(2, 9, 3)), ShortVector2(200, 300));
  // The sum wraps at 16 bits: 60000 - 65536 = -5536.
  EXPECT_EQ(ShortVector2(30000, 0) + ShortVector2(30000, 0), ShortVector2(-5536, 0));
  EXPECT_EQ(ShortVector2(150, -3).ToString(), "(150, -3)");
  EXPECT_EQ(ShortVector3(1, 2, 3).ToString(), "(1, 2, 3)");
  EXPECT_EQ(ShortVector3(1, 2, 3).Hash(), 0u);
  // Pairing: A = 2x (x >= 0), B = 2y; (1, 2): A=2, B=4, P = 16 + 2 = 18, >> 1 = 9.
  EXPECT_EQ(ShortVector2(1, 2).Hash(), 9u);
  // With x = -1 the pair is A = 1 and B = 4, so P = 16 + 1 = 17 and P >> 1 = 8. With one negative
  // coordinate the result is the complement, ~8 = 4294967287.
  EXPECT_EQ(ShortVector2(-1, 2).Hash(), ~((4u * 4u + 1u) >> 1));

  // Past the 16-bit range and past the 32-bit range: the low 16 bits of the truncated hundredths.
  struct Case {
    float value;
    int16_t fixed;
  } wraps[] = {{400.0f, -25536}, {3e7f, 24064}, {1e8f, -7168}, {-1e8f, 7168}};
  // 400 makes 40000 hundredths, and 40000 - 65536 = -25536. 3e7 makes 3000000000, which no longer
  // fits a signed 32-bit integer; its low 16 bits are 24064. 1e8 leaves 58368, which reads as
  // -7168 when signed.
  for (auto c : wraps) EXPECT_EQ(ShortVector3(engine::Vector3(c.value, 0, 0)).x, c.fixed) << c.value;
}

TEST(Extensions, InstantiatedChildrenKeepTheirLocalLayoutOrTheirWorldPlacement) {
  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  auto* holder = engine::GameObject::Create("Holder");
  holder->rectTransform().anchoredPosition = {100, -40};
  auto* parent = holder->AddComponent<engine::Behaviour>();
  engine::Template chip{"Chip", [](engine::GameObject& g) { g.rectTransform().anchoredPosition = {10, 20}; }};
  // Compares x and y alone; the z of the world position plays no part.
  auto near = [](engine::Vector3 a, engine::Vector2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
  };
  // With false the template's (10, 20) counts from the holder at (100, -40), giving (110, -20).
  // With true, further down, (10, 20) is taken as the place in the world, and the local offset has
  // to make up for the holder.
  engine::GameObject* local = ComponentExtensions::InstantiateChild(parent, chip, false);
  EXPECT_EQ(local->parent(), holder);
  near(engine::rects::WorldPosition(local), {110, -20}, "local layout kept");
  engine::GameObject* stays = ComponentExtensions::InstantiateChild(parent, chip, true);
  EXPECT_EQ(stays->parent(), holder);
  near(engine::rects::WorldPosition(stays), {10, 20}, "world placement kept");
  // The position and the angle are world values and replace the template's own placement.
  engine::GameObject* placed = ComponentExtensions::InstantiateChild(parent, chip, engine::Vector3(-300, 50, 0), 30.0f);
  EXPECT_EQ(placed->parent(), holder);
  near(engine::rects::WorldPosition(placed), {-300, 50}, "at the given place");
  EXPECT_NEAR(engine::rects::WorldRotation(placed), 30.0f, 1e-3);
}

TEST(Extensions, TheFrameRateCounterDrawsItsLabel) {
  engine::HeadlessDevice h{engine::DeviceOptions{}, 20.0};
  engine::DeviceScope scope(h.device());
  auto* counter = engine::GameObject::Create("Counter")->AddComponent<FPSCounterUtility>();
  engine::Text* label = counter->label();
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->gameObject()->activeInHierarchy());
  EXPECT_EQ(label->fontSize, 15);
  EXPECT_EQ(label->fontStyle, engine::FontStyle::Bold);
  EXPECT_EQ(label->color, engine::Color::Green());
  EXPECT_EQ(label->alignment, engine::TextAnchor::MiddleCenter);
  EXPECT_EQ(label->gameObject()->rectTransform().sizeDelta, engine::Vector2(75, 25));
  // At 20 frames a second, six frames make 0.3 s, which is past the quarter of a second; fewer
  // than five would leave the label without its first reading.
  h.StepFrames(6);  // the first refresh, a quarter of a second in
  EXPECT_EQ(label->text, "FPS: 20");
}

TEST(Extensions, ColoursVectorsAndHierarchySearches) {
  EXPECT_EQ(ColorExtensions::ColorToRGBAHex({255, 0, 16, 128}), "ff001080");
  EXPECT_EQ(ColorExtensions::ColorToRGBHex({255, 0, 16, 128}), "ff0010");
  // The tolerance is compared with the squared distance, and strictly: points 0.5 apart give 0.25,
  // which is not below 0.25 but is below 0.26.
  EXPECT_FALSE(VectorExtensions::Approximately(engine::Vector3(0, 0, 0), engine::Vector3(0.5f, 0, 0), 0.25f));
  EXPECT_TRUE(VectorExtensions::Approximately(engine::Vector3(0, 0, 0), engine::Vector3(0.5f, 0, 0), 0.26f));

  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  auto* root = engine::GameObject::Create("X");
  auto* a = engine::GameObject::Create("A", root);
  auto* x2 = engine::GameObject::Create("X", a);
  // The search includes the root itself and lists it ahead of its descendants.
  EXPECT_EQ(TransformExtensions::FindTransformsByName(root, "X"), (std::vector<engine::GameObject*>{root, x2}));
  EXPECT_TRUE(TransformExtensions::FindTransformsByName(root, "none").empty());
  EXPECT_EQ(TransformExtensions::FindTransformByName(root, "A"), a);

  struct Iface {
    virtual ~Iface() = default;
    virtual void F() = 0;
  };
  struct Impl : engine::Behaviour, Iface {
    void F() override {}
  };
  auto* impl = a->AddComponent<Impl>();
  EXPECT_EQ(GameObjectExtensions::GetInterface<Iface>(a), impl);
  // Asking for a component class instead of a plain interface returns null and logs an error, even
  // though the object does carry an Impl.
  EXPECT_EQ(GameObjectExtensions::GetInterface<Impl>(a), nullptr);
  EXPECT_TRUE(h.capture().Contains(engine::LogLevel::Error, "Impl is not an interface!"));
  EXPECT_EQ(GameObjectExtensions::GetComponentInChildren<Impl>(root, false), impl);
}

TEST(Extensions, DecimalIds) {
  // Zero is a valid id, so a failure is an empty optional and not 0. Leading zeros are accepted;
  // signs, blanks and trailing letters are not. 4294967295 is the largest 32-bit value, and one
  // more is refused instead of wrapping to 0.
  const std::pair<std::string, std::optional<uint32_t>> cases[] = {
      {"12", 12u},          {"0", 0u},           {"007", 7u},          {"4294967295", 4294967295u},
      {"4294967296", {}},   {"", {}},            {"-1", {}},           {"+1", {}},
      {"1a", {}},           {" 1", {}},          {"1 ", {}},           {"99999999999", {}},
  };
  for (const auto& [text, id] : cases) EXPECT_EQ(MirellFramework::ParseDecimalId(text), id) << "'" << text << "'";
}

}  // namespace
