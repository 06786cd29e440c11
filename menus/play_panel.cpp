#include "menus/play_panel.h"

#include <memory>

#include "framework/core/application_controller.h"
#include "framework/core/command_dispatcher.h"
#include "framework/core/registry.h"
#include "framework/ui/ui_manager.h"
#include "match/model/user.h"
#include "match/scene/game_parameters.h"
#include "platform/engine/device.h"

namespace {

// The launch's training request, held on the device until the menu loads.
struct LaunchRequest {
  bool pending = false;
  std::optional<AIDifficulty> difficulty;
};

}  // namespace

void PlayPanel::PlayTraining(std::optional<AIDifficulty> difficulty) {
  using MirellFramework::ApplicationController;
  User* owner = ApplicationController::Registry().Resolve<User>("OWNER");
  const int league = owner ? owner->league() : 8;
  if (!difficulty) difficulty = league == 8 ? AIDifficulty::easy : AIDifficulty::medium;
  engine::LogInfo("training match against the computer: " + ToString(*difficulty) + " (league " + std::to_string(league) + ")");
  MirellFramework::SceneTransition play({"DummyScene"});
  play.loadingScreenName = "Game";
  play.parameter = std::make_shared<GameParameters>(GameType::training, *difficulty, "", "");
  ApplicationController::Commands().Execute(play);
}

void PlayPanel::PlayTrainingAtMenu(std::optional<AIDifficulty> difficulty) {
  LaunchRequest& request = engine::Device::Current().Get<LaunchRequest>();
  request.pending = true;
  request.difficulty = difficulty;
}

void PlayPanel::RunLaunchRequest() {
  LaunchRequest& request = engine::Device::Current().Get<LaunchRequest>();
  if (!request.pending) return;
  request.pending = false;
  PlayTraining(request.difficulty);
}

void PlayPanel::UpdateNewsNotification(int amount) {
  if (Notif* n = _newsNotif.Get()) {
    n->SetNotifNumber(amount);
    n->RefreshNotif();
  }
  DisplayNewsIcon();
}

void PlayPanel::DequeueNewsNotification() {
  if (Notif* n = _newsNotif.Get()) n->RemoveNotif();
  DisplayNewsIcon();
}

void PlayPanel::DisplayNewsIcon() {
  if (engine::Button* button = _newsButton.Get()) button->gameObject()->SetActive(true);
}

PlayPanel* PlayPanel::Find() {
  MirellFramework::UI::UIManager* ui = MirellFramework::UI::UIManager::Current();
  return ui ? ui->GetPanel<PlayPanel>() : nullptr;
}
