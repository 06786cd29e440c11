#include "menus/play_panel.h"

#include "framework/ui/ui_manager.h"

void PlayPanel::UpdateNewsNotification(int amount) {
  _newsNotif.SetNotifNumber(amount);
  _newsNotif.RefreshNotif();
  DisplayNewsIcon();
}

void PlayPanel::DequeueNewsNotification() {
  _newsNotif.RemoveNotif();
  DisplayNewsIcon();
}

void PlayPanel::DisplayNewsIcon() {
  if (engine::Button* button = _newsButton.Get()) button->gameObject()->SetActive(true);
}

PlayPanel* PlayPanel::Find() {
  MirellFramework::UI::UIManager* ui = MirellFramework::UI::UIManager::Current();
  return ui ? ui->GetPanel<PlayPanel>() : nullptr;
}
