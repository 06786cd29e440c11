#pragma once
// Plugs progression into the match model's slots (league numbers, the logo event) and into the
// localisation service's slot (the challenge lists' refresh after a change of language) on the
// current device. Called once at start-up.
//
// ProgressionLinks holds progression's own slots for the menus above it, which fill them when
// they start; an empty slot drops the call.

#include <functional>
#include <string>

void InstallProgressionLinks();

struct ProgressionLinks {
  // ShopManager.SetShopRotatorConfig(json): the title data's "LogoShopRotatorConfig".
  std::function<void(const std::string&)> setShopRotatorConfig;

  static ProgressionLinks& Current();
};
