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

  static BackendLinks& Current();
};
