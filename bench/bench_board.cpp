// One frame of the match board at 1080 x 1920 with twelve figures during an aim (the pointer held
// on the puck holder and moving), with the figure chooser up and holding 20 cards: layout, hit
// tests and the software renderer; and the same frame on a renderer that draws nothing.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/services/sound_manager.h"
#include "match/flow/match_events.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/match_record.h"
#include "match/model/user.h"
#include "match/scene/figure_selection_panel.h"
#include "match/scene/match_scene.h"
#include "match/scene/player_position.h"
#include "match/scene/player_positions_panel.h"
#include "platform/engine/headless.h"
#include "platform/engine/paths.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"

namespace {

using MirellFramework::ApplicationController;
using BP = BoardPosition;

// Forwards sizes and text images to a wrapped renderer and drops all other drawing, so a frame can
// be timed without its drawing cost. BoardFrame brings up a headless device, fills the registry,
// the game core and the scene, and leaves a press held on the puck holder.
// BM_BoardFrameDuringAnAim takes over that state, picks one of the two renderers and times pointer
// moves that continue the same drag. The setup order matters: the scene follows the users, the
// press follows a first frame, and the moves follow the press.
class NullRenderer : public engine::Renderer {
 public:
  explicit NullRenderer(engine::Renderer& texts) : texts_(texts) {}
  int width() const override { return texts_.width(); }
  int height() const override { return texts_.height(); }
  void BeginFrame(engine::Color) override {}
  void EndFrame() override {}
  void SetClip(const std::optional<engine::PixelRect>&) override {}
  void DrawTriangles(const engine::Texture*, const engine::Vertex*, int, const int*, int) override {}
  void DrawImage(const engine::Texture*, const engine::Rect&, const engine::Rect&, float, const engine::Color&) override {}
  // This drawing call has a result its caller needs, so text images still come from the real
  // renderer and their cost stays in both runs.
  const engine::Texture* TextImage(engine::Font& font, int pixelSize, engine::FontStyle style, const std::string& utf8) override {
    return texts_.TextImage(font, pixelSize, style, utf8);
  }

 private:
  // Not owned: the wrapped renderer must outlive this one, which BoardFrame ensures by declaring
  // it first.
  engine::Renderer& texts_;
};

engine::DeviceOptions Options() {
  engine::DeviceOptions o;
  o.facts.screenWidth = 1080;
  o.facts.screenHeight = 1920;
  o.resourcesRoot = engine::FindResourcesFolder();
  return o;
}

// Members are built in this order and destroyed in reverse: the scope needs the device, and the
// null renderer needs the software one.
struct BoardFrame {
  engine::HeadlessDevice h{Options()};
  engine::DeviceScope scope{h.device()};
  engine::SoftwareRenderer renderer{1080, 1920};
  NullRenderer nothing{renderer};
  engine::Vector2 holder;

  BoardFrame() {
    engine::UiSystem::Current().SetRenderer(&renderer);
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<ApplicationController>();
    app->AddComponent<MirellFramework::SoundManager>();
    engine::GameObject::Create("MatchManager")->AddComponent<MatchManager>();
    GameConfiguration::instance();
    GameConfiguration::GetFigures();
    auto owner = std::make_shared<User>(std::string("owner"));
    owner->isOwner = true;
    const auto figures = GameConfiguration::figuresInfos().Values();
    for (const FigurePtr& f : figures)
      if (f && HasAllFlags(f->figuretype, FigureType::FORWARD) && owner->ownedFigures.size() < 20) owner->ownedFigures.push_back(f);
    ApplicationController::Registry().Register(owner, "OWNER");
    ApplicationController::Registry().Register(std::make_shared<User>(std::string("proxy")), "PROXY");
    GameCore::GameReset();
    BuildMatchScene(false);
    PlayerPositionsPanel* board = PlayerPositionsPanel::CurrentOrNull();
    size_t i = 0;
    for (auto [p, type] : GameCore::boardFigureTypes()) {
      FigurePtr f;
      // The index is shared by all positions and still advances after a hit, so no list entry is
      // used twice: a match at index 3 starts the next search at 4. Entries passed over are not
      // revisited, and once the list runs out the remaining positions get a null figure.
      for (; i < figures.size() && !f; ++i)
        if (figures[i] && HasAllFlags(figures[i]->figuretype, type)) f = figures[i];
      GameCore::instance().figuresPositions[p] = f;
      board->GetPlayerPosition(p)->SetCurrentFigure(f, false);
    }
    // The chooser up for forward 1, 20 cards.
    board->GetPlayerPosition(BP::OWNER_FORWARD_1)->SetCurrentFigure(nullptr, false);
    FigureSelectionPanel* chooser = FigureSelectionPanel::CurrentOrNull();
    chooser->ShowOwnedFiguresList(PlayerType::OWNER, board->GetPlayerPosition(BP::OWNER_FORWARD_1), false);
    // The aim: forward 2 holds the puck, the pointer is held on it and dragged.
    GameCore::instance().GameSetPuckPosition(BP::OWNER_FORWARD_2);
    MirellFramework::ObjectExtensions::Publish(nullptr, std::make_shared<ChooseMovePositionEvent>(BP::OWNER_FORWARD_2, BP::NONE));
    h.StepFrame();
    // Read after a stepped frame; the later pointer positions are offsets from this point.
    holder = engine::rects::WorldPosition(board->GetPlayerPosition(BP::OWNER_FORWARD_2)->gameObject()).xy();
    auto& input = engine::UiSystem::Current().input();
    input.QueueMouseButton(0, true, holder);
    h.StepFrame();
    // One move per frame, at y offsets 40 to 240; the timed loop goes on from 240. The button is
    // not released, so the drag stays open.
    for (int k = 1; k <= 6; ++k) {
      input.QueueMouseMove(holder + engine::Vector2{0, 40.0f * k});
      h.StepFrame();
    }
    h.Advance(0.5);
  }
};

// range(0): 1 draws with the software renderer, 0 with the null one.
void BM_BoardFrameDuringAnAim(benchmark::State& state) {
  BoardFrame s;
  auto& uis = engine::UiSystem::Current();
  // The cast gives both branches the type Renderer; two unrelated derived classes would not
  // compile in one conditional.
  engine::Renderer& renderer = state.range(0) ? static_cast<engine::Renderer&>(s.renderer) : s.nothing;
  uis.SetRenderer(&renderer);
  float y = 0;
  for (auto _ : state) {
    // Climbs by 9 up to 702, the first value above 700, then restarts at 0, so the pointer changes
    // place before each frame, at offsets 240 to 942.
    y = y > 700 ? 0 : y + 9;
    uis.input().QueueMouseMove(s.holder + engine::Vector2{0, 240 + y});
    s.h.StepFrame();
    benchmark::DoNotOptimize(uis.events().RaycastAll({540, 200}).size());
  }
}
BENCHMARK(BM_BoardFrameDuringAnAim)->ArgName("drawn")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
