#pragma once
// Facts of the installed application that the backend layer reports: its version and its bundle
// identifier (the secure store's key of the custom id, and the bundle the platform identity is
// signed for). One per device; tests set them.

#include <string>

namespace engine::services {

struct ApplicationInfo {
  std::string version = "0.1.0";
  std::string bundleIdentifier = "local.hockey";

  static ApplicationInfo& Current();
};

}  // namespace engine::services
