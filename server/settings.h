#pragma once
// Settings of the service: a JSON file next to the database, made with defaults and a fresh
// signing key when absent. Members missing from the file keep their defaults.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/local_configuration.h"

namespace server {

struct Settings {
  std::string titleId = engine::services::kDefaultTitleId;
  // A session ends after this long without a request.
  int64_t sessionIdleSeconds = 24 * 3600;

  // Player data: per write, then per player (keys and the bytes of keys and values).
  int maxKeyLength = 100;
  int maxValueBytes = 65536;
  int maxDataKeysPerPlayer = 200;
  int64_t maxDataBytesPerPlayer = 1 << 20;

  // Currency: each addition is above 0 and at most this.
  int64_t maxCurrencyPerCall = 1000;
  int64_t startingTickets = 0;
  // Statistics: the most that one write may raise a cups statistic.
  int64_t maxCupsIncreasePerWrite = 1000;
  // When TotalCups and "TIE" start a new version: "Day", "Week" (from Monday), "Month" or "Never".
  std::string seasonSchedule = "Month";

  // Player events.
  int maxEventNameLength = 64;
  int maxEventBodyBytes = 32768;

  // Server-side functions.
  int64_t dailyBonusCups = 10;
  int64_t dailyBonusTickets = 50;
  std::set<std::string> grantItemAllowList;
  // Invitations to a friendly match: how long one stays pending, and how many invitation calls
  // (invite, answer, cancel) a player may make in a minute.
  int64_t invitationSeconds = 300;
  int invitationCallsPerMinute = 30;
  // Tokens of the realtime relay.
  int64_t realtimeTokenSeconds = 300;

  // Content download: key to address. Only these keys are answered.
  std::map<std::string, std::string> contentUrls;

  // Proofs of platform sign-ins (shared with the local platform stand-ins).
  std::string identityKey;
  // The key of the custom-id hashes (never leaves the server).
  std::string customIdKey;
  // Receipts of the local test store (shared with its stand-in).
  std::string storeReceiptKey;
  std::string gameCenterBundleId = "local.hockey";
  int64_t identityMaxAgeSeconds = 600;

  // HTTP.
  int threads = 24;
  int64_t maxBodyBytes = 1 << 20;
  // A connection between two requests is closed after this long without one.
  int keepAliveSeconds = 30;
  // The head and body of one request arrive within this time.
  int requestTimeoutSeconds = 10;
  int listenBacklog = 1024;
  int maxConnections = 4096;
  bool logRequests = false;

  nlohmann::json ToJson() const;
  static Settings FromJson(const nlohmann::json& json);
};

bool ValidSeasonSchedule(const std::string& schedule);

// "<database without extension>.settings.json"
std::filesystem::path SettingsPathFor(const std::filesystem::path& database);

// Reads the file; creates it (owner-only permissions) with defaults and new keys when it does
// not exist. Throws std::runtime_error on a damaged file.
Settings LoadOrCreateSettings(const std::filesystem::path& path);
// Sets these members in the file, keeping the others as they are (owner-only, replaced at once).
void UpdateSettingsFile(const std::filesystem::path& path, const nlohmann::json& members);

}  // namespace server
