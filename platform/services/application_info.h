#pragma once
// Facts of the installed application that the backend layer reports: its version and its bundle
// identifier (the secure store's key of the custom id, and the bundle the platform identity is
// signed for). One per device; tests set them.

#include <string>

namespace engine::services {

struct ApplicationInfo {
  ApplicationInfo();

  // The build's version: the "GameVersion" of the title data it ships, so that our own backend
  // never asks it to update.
  std::string version;
  std::string bundleIdentifier = "local.hockey";
  std::string productName = "Hockey";

  static ApplicationInfo& Current();
};

}  // namespace engine::services
