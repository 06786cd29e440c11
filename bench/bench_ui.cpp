// Frame cost of a busy screen of 500, 2,000 and 8,000 widgets (cards of four images and a text)
// at 1080 x 1920, with the layout, a hit test and the software renderer in every frame; and the
// same frames drawn on a renderer that draws nothing, which is the engine's own cost above the
// renderer's (walks, layout, hit tests, building the draw calls), per widget.

#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/engine/headless.h"
#include "platform/engine/paths.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"

namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;

// Takes every draw call and draws nothing; text pictures come from the software renderer's cache.
class NullRenderer : public engine::Renderer {
 public:
  explicit NullRenderer(engine::Renderer& texts) : texts_(texts) {}
  int width() const override { return texts_.width(); }
  int height() const override { return texts_.height(); }
  void BeginFrame(Color) override { drawCalls_ = 0; }
  void EndFrame() override {}
  void SetClip(const std::optional<engine::PixelRect>&) override {}
  void DrawTriangles(const engine::Texture*, const engine::Vertex*, int, const int*, int) override { ++drawCalls_; }
  void DrawImage(const engine::Texture*, const engine::Rect&, const engine::Rect&, float, const Color&) override {
    ++drawCalls_;
  }
  const engine::Texture* TextImage(engine::Font& font, int pixelSize, engine::FontStyle style,
                                   const std::string& utf8) override {
    return texts_.TextImage(font, pixelSize, style, utf8);
  }

 private:
  engine::Renderer& texts_;
};

struct BusyScreen {
  engine::HeadlessDevice h;
  engine::DeviceScope scope;
  engine::SoftwareRenderer renderer{1080, 1920};
  NullRenderer nothing{renderer};
  int widgets;

  explicit BusyScreen(int widgetCount) : h(Options()), scope(h.device()), widgets(widgetCount) {
    auto& uis = engine::UiSystem::Current();
    uis.SetRenderer(&renderer);
    engine::Canvas* canvas = ui::CreateCanvas("Canvas");
    GameObject* grid = GameObject::Create("Grid", canvas->gameObject());
    grid->rectTransform().Stretch();
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    // 100 cards fill the screen; more cards make the cells smaller.
    const int cards = widgets / 5;
    const float shrink = std::sqrt(cards / 100.0f);
    layout->cellSize = {100 / shrink, 186 / shrink};
    layout->spacing = {8, 6};
    layout->padding = {4, 4, 4, 4};
    auto* button = grid->AddComponent<engine::Button>();
    (void)button;
    auto white = engine::Sprite::FromTexture(engine::Texture::Solid(4, 4, Color::White()));
    for (int i = 0; i < cards; ++i) {
      auto* card = ui::CreateImage("Card" + std::to_string(i), grid, i % 2 ? Color::FromRGBA8(248, 88, 87) : Color::FromRGBA8(66, 203, 245));
      card->SetSprite("UI/panel");
      card->type = engine::ImageType::Sliced;
      card->gameObject()->AddComponent<engine::Button>();
      auto* pic = ui::CreateImage("Puck", card->gameObject(), Color::White(), {0, 20}, {80, 80});
      pic->SetSprite("UI/puck");
      pic->raycastTarget = false;
      auto* badge = ui::CreateImage("Badge", card->gameObject(), Color::FromRGBA8(250, 220, 40), {35, 75}, {24, 24});
      badge->sprite = white;
      auto* fill = ui::CreateImage("Timer", card->gameObject(), Color::FromRGBA8(60, 200, 90), {-30, 75}, {30, 30});
      fill->type = engine::ImageType::Filled;
      fill->fillAmount = 0.01f * i;
      auto* label = ui::CreateText("Name", card->gameObject(), "Card " + std::to_string(i + 1), 22, {0, -60}, {96, 40});
      label->alignment = engine::TextAnchor::MiddleCenter;
      label->raycastTarget = false;
    }
    h.StepFrame();
  }
  static engine::DeviceOptions Options() {
    engine::DeviceOptions o;
    o.facts.screenWidth = 1080;
    o.facts.screenHeight = 1920;
    o.resourcesRoot = engine::FindResourcesFolder();
    return o;
  }
};

// range(0): widgets; range(1): 1 to draw with the software renderer, 0 with the null one.
void BM_BusyScreenFrame(benchmark::State& state) {
  BusyScreen s(static_cast<int>(state.range(0)));
  auto& uis = engine::UiSystem::Current();
  engine::Renderer& renderer = state.range(1) ? static_cast<engine::Renderer&>(s.renderer) : s.nothing;
  uis.SetRenderer(&renderer);
  float x = 0;
  for (auto _ : state) {
    // A pointer that moves every frame: hover hit tests in the input phase.
    x = x > 1000 ? 0 : x + 7;
    uis.input().QueueMouseMove({x + 20, 960});
    s.h.StepFrame();
    benchmark::DoNotOptimize(uis.events().RaycastAll({540, 700}).size());
  }
  state.counters["draws"] = renderer.drawCalls();
  state.counters["us/widget"] = benchmark::Counter(static_cast<double>(state.iterations()) * s.widgets / 1e6,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BusyScreenFrame)
    ->ArgNames({"widgets", "drawn"})
    ->ArgsProduct({{500, 2000, 8000}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

void BM_BusyScreenLayoutAndHitTestOnly(benchmark::State& state) {
  BusyScreen s(500);
  auto& uis = engine::UiSystem::Current();
  uis.SetRenderer(nullptr);
  for (auto _ : state) {
    s.h.StepFrame();
    benchmark::DoNotOptimize(uis.events().RaycastAll({540, 700}).size());
  }
}
BENCHMARK(BM_BusyScreenLayoutAndHitTestOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
