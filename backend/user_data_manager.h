#pragma once
// Keeps the local player's profile on the device and the backend. This holds what the profile
// and the sign-in use so far: the swear-word filter, the favourite figures, the tutorial
// progress, the profile check after sign-in with the backend display name, and the adoption of
// pushed statistics.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "match/model/user.h"

class UserDataManager {
 public:
  // Empty when the message is clean; otherwise the message without its spaces and punctuation,
  // with every occurrence of the first listed word it contains masked by "*".
  static std::string CheckWords(const std::string& message);
  // Every occurrence of `oldValue`, compared without regard to case, replaced by `newValue`.
  static std::string CaseInsenstiveReplace(const std::string& text, const std::string& oldValue, const std::string& newValue);
  // The word list of the run, read once from the configuration.
  static const std::vector<std::string>& SwearWords();

  // The stored setting "favorites" (a JSON list of ids); empty when absent.
  static std::vector<uint32_t> GetFavoriteFigures();
  static void SaveFavoriteFigures(const std::vector<uint32_t>& ids);

  // Stores "tutorialFlag"; saves it on the backend when connected, else marks the player data
  // as needing an update.
  static void SaveTutorialProgessionData(int flags);

  // The stored setting "NeededUpdateData": set stores 1, clear deletes it.
  static bool NeededUpdateData();
  static void SetNeededUpdateData(bool value);

  // ---- sign-in
  // Profile check after sign-in: the icon and tutorial flags made valid; a platform name (cut
  // to 15 characters) becomes the display name and the backend display name.
  static void CheckUser(UserPtr user, const std::string& name);
  // Stores "displayName", "icon" and "banner", then sets the backend display name.
  static void SaveDisplayNameAndIcon(const UserPtr& user, std::function<void()> callback);
  // Six characters of the backend id (or "000000"), the logo as three digits, the display name.
  static std::string BackendDisplayName(const User& user, const std::string& playFabId);

  // ---- statistics of the owner
  static std::map<std::string, int> GetStats();
  static std::map<std::string, int> GetStatsChange();
  // Each value becomes the base value and its pending change goes; every locally-set mark is
  // cleared; the cups listeners are told.
  static void UpdateStats(const std::map<std::string, int>& values);
  // A TotalCups change found while the backend had no TotalCups value.
  static std::optional<int>& TopCupsChangedDetected();
};
