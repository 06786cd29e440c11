#include "match/scene/end_game_presentation_panel.h"

#include "platform/engine/device.h"

namespace {
struct Slot {
  engine::Ref<EndGamePresentationPanel> last;
};
}  // namespace

EndGamePresentationPanel* EndGamePresentationPanel::Current() { return engine::Device::Current().Get<Slot>().last.Get(); }

EndGamePresentationPanel* EndGamePresentationPanel::Create(engine::GameObject* parent) {
  auto* p = engine::ui::CreateRect("EndGamePresentationPanel", parent)->AddComponent<EndGamePresentationPanel>();
  p->Close();
  return p;
}

void EndGamePresentationPanel::Awake() {
  Panel::Awake();
  engine::Device::Current().Get<Slot>().last = this;
}
