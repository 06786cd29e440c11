// One frame of the match scene while both sides roll ten dice over the board and the head-up
// display, at 1080 x 1920: with the software renderer, and without a renderer (the frame's logic
// and layout alone).

#include <benchmark/benchmark.h>

#include <memory>

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "match/flow/match_events.h"
#include "match/model/game_configuration.h"
#include "match/model/match_record.h"
#include "match/scene/dice_component.h"
#include "match/scene/dices_controller.h"
#include "match/scene/game_scene_manager.h"
#include "match/scene/game_timer.h"
#include "match/scene/main_hud_panel.h"
#include "match/scene/match_scene.h"
#include "platform/engine/headless.h"
#include "platform/engine/paths.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"

namespace {

using MirellFramework::ApplicationController;

struct RollingScreen {
  static engine::DeviceOptions Options() {
    engine::DeviceOptions o;
    o.facts.screenWidth = 1080;
    o.facts.screenHeight = 1920;
    o.resourcesRoot = engine::FindResourcesFolder();
    return o;
  }
  engine::HeadlessDevice h{Options()};
  engine::DeviceScope scope{h.device()};
  engine::SoftwareRenderer renderer{1080, 1920};
  MatchSceneObjects objects;

  RollingScreen() {
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<ApplicationController>();
    app->AddComponent<MirellFramework::LanguageManager>();
    app->AddComponent<MirellFramework::SoundManager>();
    GameConfiguration::instance();
    h.StepFrame();
    engine::GameObject::Create("MatchManager")->AddComponent<MatchManager>();
    objects = BuildMatchScene();
    objects.scene->ShowArena(3, true);
    objects.timer->StartTimer();
    Roll();
  }
  // Both sides begin a roll of ten dice, each die animated.
  void Roll() {
    for (PlayerType side : {PlayerType::OWNER, PlayerType::PROXY}) {
      objects.dice->Clear(side);
      objects.dice->SetInfo(side, nullptr, 10, 0, 0, 0, false, true);
      for (int i = 0; i < 10; ++i) objects.dice->AppendDice(side, DiceResult(i % 3 ? Dice::WINNING : Dice::LOSING, i), {});
      ApplicationController::Events().Publish(std::make_shared<BeginDicesRollEvent>(side));
    }
  }
  bool Rolling() {
    VisualDice* last = objects.dice->GetVisualDice(PlayerType::PROXY, 9);
    return last && last->view && !last->view->animateDone;
  }
};

// range(0): 1 to draw with the software renderer, 0 without a renderer.
void BM_DiceRollFrame(benchmark::State& state) {
  RollingScreen s;
  engine::UiSystem::Current().SetRenderer(state.range(0) ? &s.renderer : nullptr);
  for (auto _ : state) {
    if (!s.Rolling()) {
      state.PauseTiming();
      s.Roll();
      state.ResumeTiming();
    }
    s.h.StepFrame();
  }
}
BENCHMARK(BM_DiceRollFrame)->ArgName("drawn")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
