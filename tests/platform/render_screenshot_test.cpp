// A small screen drawn by the software renderer, checked at known pixels; the picture is kept
// as screenshots/ui_screen.png in the test's build folder.

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr int kWidth = 270, kHeight = 480;  // a quarter of the reference canvas

class Screenshot : public ::testing::Test {
 protected:
  Screenshot() : h(uitest::Screen(kWidth, kHeight)), scope(h.device()), renderer(kWidth, kHeight) {
    h->resources().SetRoot(HOCKEY_DATA_DIR);
    engine::UiSystem::Current().SetRenderer(&renderer);
    engine::UiSystem::Current().clearColor = Color::FromRGBA8(20, 24, 32);
  }
  // Pixel of a canvas point (origin at the canvas's centre, reference units).
  Color At(Vector2 canvas) const {
    Vector2 s = (canvas + Vector2{540, 960}) * 0.25f;
    return renderer.PixelAt(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
  }
  static void ExpectColor(Color expected, Color actual, const std::string& what, float tolerance = 0.03f) {
    EXPECT_NEAR(expected.r, actual.r, tolerance) << what;
    EXPECT_NEAR(expected.g, actual.g, tolerance) << what;
    EXPECT_NEAR(expected.b, actual.b, tolerance) << what;
  }
  engine::HeadlessDevice h;
  engine::DeviceScope scope;
  engine::SoftwareRenderer renderer;
};

TEST_F(Screenshot, SmallScreenAtKnownPixels) {
  const Color background = Color::FromRGBA8(20, 24, 32);
  const Color tint{0.2f, 0.6f, 1.0f};
  engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
  GameObject* root = canvas->gameObject();

  // A white picture tinted, in its rectangle.
  auto white = engine::Sprite::FromTexture(engine::Texture::Solid(8, 8, Color::White()));
  auto* tinted = engine::ui::CreateImage("Tinted", root, tint, {-300, 600}, {400, 200});
  tinted->sprite = white;

  // The puck, from an SVG file of the data folder.
  auto* puck = engine::ui::CreateImage("Puck", root, Color::White(), {250, 600}, {320, 320});
  ASSERT_TRUE(puck->SetSprite("UI/puck"));
  EXPECT_EQ(128, puck->sprite->texture()->width());

  // A nine-sliced panel with rounded corners.
  auto* panel = engine::ui::CreateImage("Panel", root, Color::White(), {0, 150}, {800, 300});
  ASSERT_TRUE(panel->SetSprite("UI/panel"));
  panel->type = engine::ImageType::Sliced;
  EXPECT_EQ(32, panel->sprite->border().left);

  // Text.
  auto* text = engine::ui::CreateText("Title", panel->gameObject(), "Hockey <color=#ff4040>1</color>", 120, {0, 0}, {700, 200});
  text->color = Color::Black();
  text->alignment = engine::TextAnchor::MiddleCenter;

  // A masked child: a long bar in a small window.
  GameObject* window = engine::ui::CreateRect("Window", root, {-250, -300}, {200, 200});
  window->AddComponent<engine::RectMask2D>();
  engine::ui::CreateImage("Bar", window, Color::FromRGBA8(250, 220, 40), {0, 0}, {600, 100});

  // A quarter of a radial fill from the top, clockwise: the top-right quarter.
  auto* clock = engine::ui::CreateImage("Clock", root, Color::FromRGBA8(60, 200, 90), {250, -300}, {240, 240});
  clock->type = engine::ImageType::Filled;
  clock->fillMethod = engine::FillMethod::Radial360;
  clock->fillOrigin = 2;
  clock->fillAmount = 0.25f;

  // A bar turned upright, in a half-transparent group.
  auto* turned = engine::ui::CreateImage("Turned", root, Color::White(), {0, -650}, {400, 40});
  turned->gameObject()->rectTransform().localRotation = 90;
  turned->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;

  h.StepFrame();
  EXPECT_TRUE(renderer.SavePng("screenshots/ui_screen.png"));

  ExpectColor(tint, At({-300, 600}), "inside the tinted picture");
  ExpectColor(tint, At({-300 + 190, 600 + 90}), "near its corner, inside");
  ExpectColor(background, At({-300 + 215, 600}), "just outside it");
  ExpectColor(Color::FromRGBA8(29, 35, 48), At({250 + 20, 600 - 20}), "the puck's dark face", 0.06f);
  ExpectColor(background, At({250 + 155, 600 + 155}), "the transparent corner of the puck's square");
  ExpectColor(Color::White(), At({-300, 150}), "the panel's middle");
  ExpectColor(background, At({-398, 298}), "outside the rounded corner");

  int dark = 0, red = 0;
  for (int y = 255; y < 300; ++y)  // the title's line, y up
    for (int x = 45; x < 225; ++x) {
      Color p = renderer.PixelAt(x, kHeight - 1 - y);
      if (p.r < 0.3f && p.g < 0.3f && p.b < 0.3f) ++dark;
      if (p.r > 0.8f && p.g < 0.5f) ++red;
    }
  EXPECT_GT(dark, 150) << "the title's letters are drawn";
  EXPECT_GT(red, 20) << "the markup's colour is drawn";

  ExpectColor(Color::FromRGBA8(250, 220, 40), At({-250 + 80, -300}), "the bar inside its window");
  ExpectColor(background, At({-250 + 150, -300}), "the bar outside its window is clipped");

  ExpectColor(Color::FromRGBA8(60, 200, 90), At({250 + 60, -300 + 60}), "the filled quarter");
  ExpectColor(background, At({250 - 60, -300 + 60}), "the unfilled top-left");
  ExpectColor(background, At({250 + 60, -300 - 60}), "the unfilled bottom-right");

  Color half = Color::Lerp(background, Color::White(), 0.5f);
  ExpectColor(half, At({0, -650 + 150}), "the upright bar, half transparent");
  ExpectColor(background, At({150, -650}), "beside the upright bar");
}

// White letters on a white plate show only through their outline.
TEST_F(Screenshot, AnOutlinedTextDrawsItsOutlineBehindTheLetters) {
  engine::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
  auto* plate = engine::ui::CreateImage("Plate", canvas->gameObject(), Color::White(), {0, 0}, {1080, 1920});
  plate->raycastTarget = false;
  auto* plain = engine::ui::CreateText("Plain", canvas->gameObject(), "HOCKEY", 120, {0, 300}, {800, 200});
  auto* outlined = engine::ui::CreateText("Outlined", canvas->gameObject(), "HOCKEY", 120, {0, -300}, {800, 200});
  for (engine::Text* t : {plain, outlined}) {
    t->color = Color::White();
    t->alignment = engine::TextAnchor::MiddleCenter;
  }
  outlined->outlineColor = Color(0, 0, 0, 0.8f);
  outlined->outlineDistance = 8;
  h.StepFrame();
  auto darkAround = [&](float cy) {
    int dark = 0;
    for (float y = cy - 100; y < cy + 100; y += 4)
      for (float x = -400; x < 400; x += 4)
        if (At({x, y}).r < 0.6f) ++dark;
    return dark;
  };
  EXPECT_EQ(darkAround(300), 0) << "no outline by default";
  EXPECT_GT(darkAround(-300), 60) << "the outline is drawn";
}

}  // namespace
