#include "menus/bottom_menu.h"

#include <algorithm>
#include <string>

#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/events/application_events.h"
#include "platform/engine/log.h"

void Notif::SetNotifNumber(int n) {
  _notifNumber = n;
  _init = true;
}

void Notif::RemoveNotif() {
  if (_notifNumber == 0) {
    engine::LogWarning("Tried to remove notif but there wasn't any !");
    return;
  }
  SetNotifNumber(_notifNumber - 1);
  RefreshNotif();
}

void BottomMenu::EnqueueNewPlayerNotif(uint32_t id) {
  if (std::find(_unseenFiguresIds.begin(), _unseenFiguresIds.end(), id) != _unseenFiguresIds.end()) {
    engine::LogWarning("Trying to mark player with id " + std::to_string(id) + " as unseen, but he is already marked as unseen");
    return;
  }
  _unseenFiguresIds.push_back(id);
  _lockerNotif.SetNotifNumber(_lockerNotif._notifNumber + 1);
}

void BottomMenu::DequeuePlayerNotif(int id) {
  if (id == -1) {
    _lockerNotif.RemoveNotif();
    return;
  }
  auto it = id < 0 ? _unseenFiguresIds.end()
                   : std::find(_unseenFiguresIds.begin(), _unseenFiguresIds.end(), static_cast<uint32_t>(id));
  if (it == _unseenFiguresIds.end()) {
    engine::LogError("Trying to mark player with id " + std::to_string(id) + " as seen, but he is not already marked as unseen");
    return;
  }
  _unseenFiguresIds.erase(it);
  _lockerNotif.RemoveNotif();
}

void BottomMenu::Awake() {
  MirellFramework::ApplicationController::Registry().Register<BottomMenu>(this, "BottomMenu");
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MirellFramework::OnBottomMenuInitialized>(this));
}

void BottomMenu::OnDestroy() { MirellFramework::ApplicationController::Registry().Remove(this); }
