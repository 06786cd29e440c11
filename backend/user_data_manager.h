#pragma once
// Keeps the local player's profile on the device and the backend. This holds what the profile
// uses so far: the swear-word filter, the favourite figures and the tutorial progress.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
};
