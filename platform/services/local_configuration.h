#pragma once
// Settings kept beside a device's own files and never in the repository: the backend's address
// and time-out, the title id, the realtime service's application id, a fixed test account, and
// the deployment's customer-support installation values and store page.
// They are read from "local-config.json" in the device's data folder at first use; members that
// are absent or of the wrong kind keep the defaults below (a wrong kind is reported).
//
//   {"backendUrl": "http://127.0.0.1:8480", "backendTimeoutSeconds": 10,
//    "playfabTitleId": "1CE0", "photonAppId": "...", "relayAddress": "127.0.0.1:8481",
//    "playfabUseCustomAccount": false, "playfabCustomAccount": "", "signInTimeoutSeconds": 30,
//    "supportApiKey": "...", "supportDomain": "...", "supportAppId": "...", "storePageUrl": "...",
//    "storeReceiptKey": "...", "diceStatisticsFile": "dice.txt"}

#include <filesystem>
#include <string>

namespace engine::services {

// The local backend's port and title id, shared by the client, the embedded and the standalone
// server.
inline constexpr int kDefaultBackendPort = 8480;
inline constexpr const char* kDefaultTitleId = "1CE0";
// The realtime application id of local play: rooms are partitioned by it, and any id the relay
// and the backend agree on works.
inline constexpr const char* kDefaultRealtimeAppId = "7d3b1c2e-4f60-4a8b-9c1d-2e3f4a5b6c7d";

struct LocalConfiguration {
  static constexpr const char* kFileName = "local-config.json";

  // The embedded backend's address by default.
  std::string backendUrl = "http://127.0.0.1:" + std::to_string(kDefaultBackendPort);
  double backendTimeoutSeconds = 10;
  std::string playfabTitleId = kDefaultTitleId;
  std::string photonAppId = kDefaultRealtimeAppId;
  // The realtime relay as "HOST:PORT"; empty: beside the backend, on the port after its own.
  std::string relayAddress;
  // Sign in with this custom id instead of the device's own; off and empty unless configured.
  bool playfabUseCustomAccount = false;
  std::string playfabCustomAccount;
  // The customer-support client's installation values and the application's store page; empty
  // unless the deployment sets them.
  std::string supportApiKey;
  std::string supportDomain;
  std::string supportAppId;
  std::string storePageUrl;
  // The local test store's signing key, the one the local backend checks receipts with (its
  // "storeReceiptKey"); empty: the test store sells nothing.
  std::string storeReceiptKey;
  // Where the developer key F12 appends its dice measure; a relative path is in the device's
  // data folder.
  std::string diceStatisticsFile = "dice.txt";
  // Seconds the start-up sign-in waits for the backend, the league data and the profile.
  double signInTimeoutSeconds = 30;

  // The device's configuration, read from its data folder at first use (defaults without one).
  static LocalConfiguration& Current();
  // The file's settings over the defaults; the defaults when the file is missing.
  static LocalConfiguration Read(const std::filesystem::path& file);
};

}  // namespace engine::services
