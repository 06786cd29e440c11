#pragma once
// Plugs the online layer into the match model's slots (the log of the realtime transport
// settings) on the current device. Called once at start-up.
//
// OnlineLinks holds the online layer's own slots for the layers above it, which fill them when
// they start; an empty slot drops the call.

#include <functional>

void InstallOnlineLinks();

struct OnlineLinks {
  // AchievementsManager.VerifyVersion (progression): the version check before a friendly match.
  std::function<void()> verifyVersion;
  // ShopManager.isStoreRequested = false and ShopPanel.ClearShop (menus): the shop is read again
  // after the match.
  std::function<void()> clearShop;

  static OnlineLinks& Current();
};
