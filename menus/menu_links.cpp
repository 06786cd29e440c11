#include "menus/menu_links.h"

#include "backend/backend_links.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "match/model/model_links.h"
#include "menus/bottom_menu.h"
#include "menus/play_panel.h"

void InstallMenuLinks() {
  ModelLinks::Current().dequeuePlayerNotif = [](int id) {
    if (BottomMenu* menu = MirellFramework::ApplicationController::Registry().Resolve<BottomMenu>()) menu->DequeuePlayerNotif(id);
  };

  BackendLinks& backend = BackendLinks::Current();
  backend.playPanelExists = [] { return PlayPanel::Find() != nullptr; };
  backend.updateNewsNotification = [](int amount) {
    if (PlayPanel* play = PlayPanel::Find()) play->UpdateNewsNotification(amount);
  };
  backend.dequeueNewsNotification = [] {
    if (PlayPanel* play = PlayPanel::Find()) play->DequeueNewsNotification();
  };
  backend.displayNewsIcon = [] {
    if (PlayPanel* play = PlayPanel::Find()) play->DisplayNewsIcon();
  };
}
