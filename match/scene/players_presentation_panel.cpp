#include "match/scene/players_presentation_panel.h"

#include "framework/core/object_extensions.h"
#include "match/flow/match_commands.h"
#include "match/flow/match_events.h"
#include "match/scene/game_scene_manager.h"
#include "platform/engine/device.h"

namespace {
struct Slot {
  engine::Ref<PlayersPresentationPanel> last;
};
}  // namespace

PlayersPresentationPanel* PlayersPresentationPanel::Current() { return engine::Device::Current().Get<Slot>().last.Get(); }

PlayersPresentationPanel* PlayersPresentationPanel::Create(engine::GameObject* parent) {
  auto* p = engine::ui::CreateRect("PlayersPresentationPanel", parent)->AddComponent<PlayersPresentationPanel>();
  p->Close();
  return p;
}

void PlayersPresentationPanel::Awake() {
  Panel::Awake();
  engine::Device::Current().Get<Slot>().last = this;
}

void PlayersPresentationPanel::GameSceneLoadingDone() {
  auto& r = engine::Device::Current().shuffleRandom();
  auto c = std::make_shared<StartGameCommand>(PlayerType::OWNER, static_cast<int>(r.NextUInt32() >> 1));
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnExecuteStartGameCommand>(c));
  MirellFramework::ObjectExtensions::Execute(this, *c);
  if (MatchFacts::IsLocalMatch()) {
    StartGameCommand p(PlayerType::PROXY, static_cast<int>(r.NextUInt32() >> 1));
    MirellFramework::ObjectExtensions::Execute(this, p);
  }
  firstGame = false;
  Close();
}
