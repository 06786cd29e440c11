/*
 * Turns the settings between the struct and its JSON file. Loading an existing file goes through
 * ReadSettingsJson and then FromJson, which starts from a default struct, overlays the members
 * found and raises values that are too low. A first start goes the other way: a default struct
 * gets fresh keys, passes through ToJson and is written out. Both writing paths hand the full text
 * to WriteOwnerOnly, which swaps the file in by rename, so a reader sees the old text or the new
 * one. Nothing is cached here, so a struct already loaded does not follow a later
 * UpdateSettingsFile.
 */
#include "server/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "server/crypto.h"

namespace server {

namespace {

// A member that is absent or null leaves out as it was, so the default from the struct survives. A
// member of an unfitting type is not skipped: get throws the JSON library's own exception, which
// ends the load.
template <class T>
void Read(const nlohmann::json& json, const char* name, T& out) {
  if (json.contains(name) && !json[name].is_null()) out = json[name].get<T>();
}

void WriteOwnerOnly(const std::filesystem::path& path, const std::string& text) {
  // The temporary file lies in the directory of the target, so the rename below stays within one
  // file system.
  const std::string temporary = path.string() + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) throw std::runtime_error("cannot write " + path.string());
  size_t written = 0;
  // write may take fewer bytes than offered, so the loop goes on from there: when 300 of 500 bytes
  // were taken, the next call offers the last 200.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    // A result of 0 counts as a failure too, otherwise the loop could spin without progress.
    if (n <= 0) {
      ::close(fd);
      throw std::runtime_error("cannot write " + path.string());
    }
    written += static_cast<size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
  // The new text takes the final name only after it was written in full; a throw above leaves the
  // previous settings in place.
  std::filesystem::rename(temporary, path);
}

nlohmann::json ReadSettingsJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, parse marks bad text as discarded. A file that cannot be opened
  // gives empty text and ends in the same error.
  auto json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded() || !json.is_object())
    throw std::runtime_error("the settings file " + path.string() + " is not a JSON object");
  return json;
}

}  // namespace

bool ValidSeasonSchedule(const std::string& schedule) {
  return schedule == "Day" || schedule == "Week" || schedule == "Month" || schedule == "Never";
}

// Each name here must match the one read in FromJson; a member added on one side only is either
// ignored at the next load or missing from a new file.
nlohmann::json Settings::ToJson() const {
  return {
      {"titleId", titleId},
      {"sessionIdleSeconds", sessionIdleSeconds},
      {"maxKeyLength", maxKeyLength},
      {"maxValueBytes", maxValueBytes},
      {"maxDataKeysPerPlayer", maxDataKeysPerPlayer},
      {"maxDataBytesPerPlayer", maxDataBytesPerPlayer},
      {"maxCurrencyPerCall", maxCurrencyPerCall},
      {"startingTickets", startingTickets},
      {"maxCupsIncreasePerWrite", maxCupsIncreasePerWrite},
      {"seasonSchedule", seasonSchedule},
      {"maxEventNameLength", maxEventNameLength},
      {"maxEventBodyBytes", maxEventBodyBytes},
      {"dailyBonusCups", dailyBonusCups},
      {"dailyBonusTickets", dailyBonusTickets},
      {"grantItemAllowList", grantItemAllowList},
      {"invitationSeconds", invitationSeconds},
      {"invitationCallsPerMinute", invitationCallsPerMinute},
      {"realtimeTokenSeconds", realtimeTokenSeconds},
      {"contentUrls", contentUrls},
      {"identityKey", identityKey},
      {"customIdKey", customIdKey},
      {"storeReceiptKey", storeReceiptKey},
      {"gameCenterBundleId", gameCenterBundleId},
      {"identityMaxAgeSeconds", identityMaxAgeSeconds},
      {"threads", threads},
      {"maxBodyBytes", maxBodyBytes},
      {"keepAliveSeconds", keepAliveSeconds},
      {"requestTimeoutSeconds", requestTimeoutSeconds},
      {"listenBacklog", listenBacklog},
      {"maxConnections", maxConnections},
      {"logRequests", logRequests},
  };
}

Settings Settings::FromJson(const nlohmann::json& json) {
  Settings s;
  if (!json.is_object()) throw std::runtime_error("the settings are not a JSON object");
  Read(json, "titleId", s.titleId);
  Read(json, "sessionIdleSeconds", s.sessionIdleSeconds);
  Read(json, "maxKeyLength", s.maxKeyLength);
  Read(json, "maxValueBytes", s.maxValueBytes);
  Read(json, "maxDataKeysPerPlayer", s.maxDataKeysPerPlayer);
  Read(json, "maxDataBytesPerPlayer", s.maxDataBytesPerPlayer);
  Read(json, "maxCurrencyPerCall", s.maxCurrencyPerCall);
  Read(json, "startingTickets", s.startingTickets);
  Read(json, "maxCupsIncreasePerWrite", s.maxCupsIncreasePerWrite);
  Read(json, "seasonSchedule", s.seasonSchedule);
  Read(json, "maxEventNameLength", s.maxEventNameLength);
  Read(json, "maxEventBodyBytes", s.maxEventBodyBytes);
  Read(json, "dailyBonusCups", s.dailyBonusCups);
  Read(json, "dailyBonusTickets", s.dailyBonusTickets);
  Read(json, "grantItemAllowList", s.grantItemAllowList);
  Read(json, "invitationSeconds", s.invitationSeconds);
  Read(json, "invitationCallsPerMinute", s.invitationCallsPerMinute);
  Read(json, "realtimeTokenSeconds", s.realtimeTokenSeconds);
  Read(json, "contentUrls", s.contentUrls);
  Read(json, "identityKey", s.identityKey);
  Read(json, "customIdKey", s.customIdKey);
  Read(json, "storeReceiptKey", s.storeReceiptKey);
  Read(json, "gameCenterBundleId", s.gameCenterBundleId);
  Read(json, "identityMaxAgeSeconds", s.identityMaxAgeSeconds);
  Read(json, "threads", s.threads);
  Read(json, "maxBodyBytes", s.maxBodyBytes);
  Read(json, "keepAliveSeconds", s.keepAliveSeconds);
  Read(json, "requestTimeoutSeconds", s.requestTimeoutSeconds);
  Read(json, "listenBacklog", s.listenBacklog);
  Read(json, "maxConnections", s.maxConnections);
  Read(json, "logRequests", s.logRequests);
  // Values that are too low are raised without an error: threads 0 becomes 2, listenBacklog 5
  // becomes 16.
  if (s.threads < 2) s.threads = 2;
  if (s.sessionIdleSeconds < 1) s.sessionIdleSeconds = 1;
  if (s.requestTimeoutSeconds < 1) s.requestTimeoutSeconds = 1;
  if (s.keepAliveSeconds < 1) s.keepAliveSeconds = 1;
  if (s.listenBacklog < 16) s.listenBacklog = 16;
  if (s.maxConnections < 16) s.maxConnections = 16;
  if (s.invitationSeconds < 1) s.invitationSeconds = 1;
  if (s.realtimeTokenSeconds < 1) s.realtimeTokenSeconds = 1;
  // A schedule has no nearest valid value, so a wrong one stops the load. The comparison is
  // case-sensitive: "month" is refused.
  if (!ValidSeasonSchedule(s.seasonSchedule))
    throw std::runtime_error("seasonSchedule is one of Day, Week, Month and Never");
  return s;
}

std::filesystem::path SettingsPathFor(const std::filesystem::path& database) {
  std::filesystem::path path = database;
  // Only the last extension is replaced: "data/game.v2.db" gives "data/game.v2.settings.json".
  path.replace_extension(".settings.json");
  return path;
}

Settings LoadOrCreateSettings(const std::filesystem::path& path) {
  if (std::filesystem::exists(path)) {
    Settings settings = Settings::FromJson(ReadSettingsJson(path));
    // Keys are made only together with a new file. A fresh one here would no longer match the key
    // that the other side shares.
    if (settings.identityKey.empty()) throw std::runtime_error("the settings file has no identityKey");
    return settings;
  }
  Settings settings;
  settings.identityKey = RandomHex(32);
  settings.customIdKey = RandomHex(32);
  settings.storeReceiptKey = RandomHex(32);
  WriteOwnerOnly(path, settings.ToJson().dump(2) + "\n");
  return settings;
}

void UpdateSettingsFile(const std::filesystem::path& path, const nlohmann::json& members) {
  nlohmann::json json = ReadSettingsJson(path);
  // Works on the raw JSON and not on Settings, so members that Settings does not know survive and
  // defaults are not written in. A member set to null falls back to its default at the next load.
  for (const auto& [name, value] : members.items()) json[name] = value;
  WriteOwnerOnly(path, json.dump(2) + "\n");
}

}  // namespace server
