#pragma once
// The network manager: the parts the match model and the diagnostic log call.

#include <functional>
#include <string>

#include "platform/engine/object.h"

class MonitorDebug;

class JekNetworkManager {
 public:
  static JekNetworkManager& Instance();

  // Cuts the text into pieces of 9000 characters and writes them in order as the player events
  // "GameLogger" with the subject "Update_Part <label>: <n>/<count>", each after the previous
  // one has been answered; `done` hears whether every piece was written.
  void WriteEvent(const std::string& label, const std::string& text, std::function<void(bool written)> done = nullptr);

  static constexpr size_t kPieceLength = 9000;

  // The remote setting that starts the diagnostic monitor and the game log.
  bool DebugMonitor = false;
  engine::Ref<MonitorDebug> Monitor;
  // With DebugMonitor set and no monitor yet: a monitor on an object kept across scenes, and the
  // game log on. Called each time the menu has loaded.
  void StartMonitor();
};
