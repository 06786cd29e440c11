#pragma once
// Settings of the service: a JSON file next to the database, made with defaults and a fresh
// signing key when absent. Members missing from the file keep their defaults.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace server {

struct Settings {
  std::string titleId = "1CE0";
  // A session ends after this long without a request.
  int64_t sessionIdleSeconds = 24 * 3600;

  // Player data.
  int maxKeyLength = 100;
  int maxValueBytes = 65536;

  // Currency: each addition is above 0 and at most this.
  int64_t maxCurrencyPerCall = 1000;
  int64_t startingTickets = 0;
  // Statistics: the most that one write may raise a cups statistic.
  int64_t maxCupsIncreasePerWrite = 1000;

  // Player events.
  int maxEventNameLength = 64;
  int maxEventBodyBytes = 32768;

  // Server-side functions.
  int64_t dailyBonusCups = 10;
  int64_t dailyBonusTickets = 50;
  std::set<std::string> grantItemAllowList;

  // Content download: key to address. Only these keys are answered.
  std::map<std::string, std::string> contentUrls;

  // Proofs of platform sign-ins (shared with the local platform stand-ins).
  std::string identityKey;
  std::string gameCenterBundleId = "local.hockey";
  int64_t identityMaxAgeSeconds = 600;

  // HTTP.
  int threads = 24;
  int64_t maxBodyBytes = 1 << 20;
  int keepAliveSeconds = 2;
  bool logRequests = false;

  nlohmann::json ToJson() const;
  static Settings FromJson(const nlohmann::json& json);
};

// "<database without extension>.settings.json"
std::filesystem::path SettingsPathFor(const std::filesystem::path& database);

// Reads the file; creates it (owner-only permissions) with defaults and a new signing key when
// it does not exist. Throws std::runtime_error on a damaged file.
Settings LoadOrCreateSettings(const std::filesystem::path& path);

}  // namespace server
