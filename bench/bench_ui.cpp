// Frame cost of a busy screen: 500 widgets (400 images, 100 texts) at 1080 x 1920, with the
// layout, a hit test and the software renderer in every frame.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/headless.h"
#include "platform/engine/paths.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"

namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;

struct BusyScreen {
  engine::HeadlessDevice h;
  engine::DeviceScope scope;
  engine::SoftwareRenderer renderer{1080, 1920};

  BusyScreen() : h(Options()), scope(h.device()) {
    auto& uis = engine::UiSystem::Current();
    uis.SetRenderer(&renderer);
    engine::Canvas* canvas = ui::CreateCanvas("Canvas");
    GameObject* grid = GameObject::Create("Grid", canvas->gameObject());
    grid->rectTransform().Stretch();
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = {100, 186};
    layout->spacing = {8, 6};
    layout->padding = {4, 4, 4, 4};
    auto* button = grid->AddComponent<engine::Button>();
    (void)button;
    auto white = engine::Sprite::FromTexture(engine::Texture::Solid(4, 4, Color::White()));
    for (int i = 0; i < 100; ++i) {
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

void BM_BusyScreenFrame(benchmark::State& state) {
  BusyScreen s;
  auto& uis = engine::UiSystem::Current();
  float x = 0;
  for (auto _ : state) {
    // A pointer that moves every frame: hover hit tests in the input phase.
    x = x > 1000 ? 0 : x + 7;
    uis.input().QueueMouseMove({x + 20, 960});
    s.h.StepFrame();
    benchmark::DoNotOptimize(uis.events().RaycastAll({540, 700}).size());
  }
  state.counters["draws"] = s.renderer.drawCalls();
}
BENCHMARK(BM_BusyScreenFrame)->Unit(benchmark::kMillisecond);

void BM_BusyScreenLayoutAndHitTestOnly(benchmark::State& state) {
  BusyScreen s;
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
