#pragma once
// The on-device log viewer of phones (a screen of the application's log). The game only switches
// it on; the desktop draws none, so here it is a flag of the device.

namespace engine::services {

struct LogViewer {
  bool enabled = false;
  // The device's viewer.
  static LogViewer& Current();
};

}  // namespace engine::services
