#include "menus/menu_links.h"

#include "framework/core/application_controller.h"
#include "match/model/model_links.h"
#include "menus/bottom_menu.h"

void InstallMenuLinks() {
  ModelLinks::Current().dequeuePlayerNotif = [](int id) {
    if (BottomMenu* menu = MirellFramework::ApplicationController::Registry().Resolve<BottomMenu>()) menu->DequeuePlayerNotif(id);
  };
}
