#pragma once
// The daily bonus: asked of the backend after a won ranked match, mirrored in the local profile,
// and shown in a window the next time the menu has loaded.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

class BonusManager {
 public:
  // The earliest time of the next request (UTC milliseconds on the device's clock); none at the
  // start of every run.
  static std::optional<int64_t> NextDailyBonus();
  static void SetNextDailyBonus(std::optional<int64_t> utcMilliseconds);

  // Asks the backend for the bonus unless the wait runs.
  static void DailyBonusCheck();
  // The backend's answer: `result` is the script's JSON object (or a text holding it).
  static void OnDailyBonus(bool executed, const nlohmann::json& result);
  // Mirrors a granted bonus in the local profile and keeps the amounts to show.
  static void CheckResultServer(const nlohmann::json& result);
  // Shows the window for the amounts waiting in the stored settings, and forgets them.
  static void ShowBonusToUser();

  // "YYYY-MM-DDTHH:MM:SS" with an optional fraction and an optional "Z" (UTC); none otherwise.
  static std::optional<int64_t> ParseDateTime(const std::string& text);
};
