/*
 * Times a press with a per-frame task and turns a long enough one into a confirmation window whose
 * buttons call back into the control. OnPointerDown records the start and launches HoldCheck, and
 * OnPointerUp cancels both, so an early release has no effect. HoldCheck calls DeleteAccount,
 * which only asks; the deletion itself starts in OnYesDeleteAccount.
 */
#include "backend/reset_account.h"

#include "backend/backend_links.h"
#include "backend/jek_social.h"
#include "backend/play_fab_manager.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/modal_window_manager.h"
#include "framework/ui/ui_manager.h"
#include "platform/engine/device.h"
#include "platform/services/log_viewer.h"

namespace {

void ButtonSound() { MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine, 1, 1); }

int64_t Now() { return engine::Device::Current().time().UtcNowMilliseconds(); }

}  // namespace

void ResetAccount::OnPointerDown(engine::PointerEventData&) {
  // Ends a check left from an earlier press, so that two never run side by side.
  StopAllTasks();
  buttonHeld = Now();
  StartTask(HoldCheck());
}

void ResetAccount::OnPointerUp(engine::PointerEventData&) {
  StopAllTasks();
  buttonHeld.reset();
}

engine::Task ResetAccount::HoldCheck() {
  for (;;) {
    // The default of 8 seconds gives 8000 ms. The cast comes before the multiplication, so a large
    // setting cannot overflow int.
    if (buttonHeld && Now() - *buttonHeld >= static_cast<int64_t>(secondsToHold) * 1000) {
      // The press is used up and the task ends here, so holding on does not open a second window.
      buttonHeld.reset();
      DeleteAccount();
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

void ResetAccount::DeleteAccount() {
  using MirellFramework::LanguageManager;
  using MirellFramework::UI::ModalWindowButton;
  if (auto* ui = MirellFramework::UI::UIManager::Current()) {
    auto* open = ui->currentModalWindow();
    if (open && open->isOpen()) ui->CloseModalWindow();
  }
  auto settings = std::make_shared<MirellFramework::UI::ModalWindowSettings>();
  settings->title = LanguageManager::Text("deleteAccount_title");
  settings->message = LanguageManager::Text("deleteAccount_message");
  // The buttons run later, so they reach the control through the Ref and act only if Get still
  // returns it.
  engine::Ref<ResetAccount> self(this);
  settings->buttons = std::vector<ModalWindowButton>{
      {LanguageManager::Text("global_upperCase_yes"),
       [self] {
         if (ResetAccount* control = self.Get()) control->OnYesDeleteAccount();
       }},
      {LanguageManager::Text("global_upperCase_no"),
       [self] {
         if (ResetAccount* control = self.Get()) control->OnNoDeleteAccount();
       }}};
  settings->overrideActiveModalWindow = true;
  if (ModalWindowManager* windows = ModalWindowManager::Instance()) windows->PushModalWindow(settings, "ModalWindow");
  else engine::LogWarning("ResetAccount: no modal window manager");
  ButtonSound();
  const std::string& platform = engine::Device::Current().facts().platform;
  if (platform == "android" || platform == "ios") engine::services::LogViewer::Current().enabled = true;
}

void ResetAccount::OnYesDeleteAccount() {
  engine::LogInfo("YES");
  if (JekSocial* social = JekSocial::Instance()) social->SignOut();
  if (auto& reset = BackendLinks::Current().resetAchievement) reset();
  // The stored settings go only once the backend has deleted the account, just before the
  // application quits; a failed or empty answer keeps them.
  PlayFabManager::Instance().DeleteUser(true, [] {
    // This runs as the callback of DeleteUser, not when the button is pressed, so the lines after
    // the call are reached first.
    engine::Settings& settings = engine::Device::Current().settings();
    settings.DeleteAll();
    settings.Save();
  });
  ButtonSound();
}

void ResetAccount::OnNoDeleteAccount() {
  engine::LogInfo("NO");
  ButtonSound();
}
