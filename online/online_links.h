#pragma once
// Plugs the online layer into the match model's slots (the log of the realtime transport
// settings) on the current device. Called once at start-up.
//
// OnlineLinks holds the online layer's own slots for the layers above it, which fill them when
// they start; an empty slot drops the call.

#include <functional>
#include <string>
#include <vector>

void InstallOnlineLinks();

struct OnlineLinks {
  // AchievementsManager.VerifyVersion (progression): the version check before a friendly match.
  std::function<void()> verifyVersion;
  // ShopManager.isStoreRequested = false and ShopPanel.ClearShop (menus): the shop is read again
  // after the match.
  std::function<void()> clearShop;
  // The developer keys' calls into progression: the challenge manager's server time as text,
  // the ids of the weekly challenge definitions, and the harness tests of the keys F6, F7 and
  // F12 (the key's number).
  std::function<std::string()> challengeServerTime;
  std::function<std::vector<std::string>()> weeklyChallengeIds;
  std::function<void(int key)> developerHarness;

  static OnlineLinks& Current();
};
