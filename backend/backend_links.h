#pragma once
// The backend layer's links with the layers around it.
//
// InstallBackendLinks plugs the backend layer into the match model's and the framework's slots
// (player events, the swear-word filter, favourites, tutorial progress, item grants, title data)
// on the current device; called once at start-up.
//
// BackendLinks holds the backend layer's own slots for the layers above it, which fill them when
// they start; an empty slot drops the call.

#include <functional>
#include <string>

void InstallBackendLinks();

struct BackendLinks {
  // PhotonManager.ConnectToMaster(backend id, realtime token) of the online layer.
  std::function<void(const std::string& id, const std::string& token)> connectToMaster;

  // The menu's play page (PlayPanel): whether it exists, and its news badge.
  std::function<bool()> playPanelExists;
  std::function<void(int amount)> updateNewsNotification;
  std::function<void()> dequeueNewsNotification;
  std::function<void()> displayNewsIcon;
  // AchievementsManager.ResetAchievement of progression: saves the changed achievements.
  std::function<void()> resetAchievement;

  static BackendLinks& Current();
};
