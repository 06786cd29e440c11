#pragma once
// The game's own layer over the backend client: one instance per device, through which every
// other part of the game talks to the backend. This holds the operations the match model and
// the profile use so far: player events, player data, item grants and title data.

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/backend_client.h"

// Player-data pairs in the order they were written; writing a key again replaces its value in
// place.
class PlayerDataQueue {
 public:
  void Set(const std::string& key, const std::string& value);
  size_t size() const { return pairs_.size(); }
  bool empty() const { return pairs_.empty(); }
  void clear() { pairs_.clear(); }
  const std::vector<std::pair<std::string, std::string>>& pairs() const { return pairs_; }
  // The first `count` pairs, removed from the queue.
  std::vector<std::pair<std::string, std::string>> TakeFirst(size_t count);
  const std::string* Find(const std::string& key) const;

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
};

class PlayFabManager {
 public:
  // The backend's limit of keys in one player-data write.
  static constexpr size_t kMaxKeysPerWrite = 10;

  static PlayFabManager& Instance();

  // Signed in to the backend: the client holds a session ticket.
  bool IsConnected() const;

  // The backend's id of the signed-in player.
  std::string PlayFabUserNameID;
  // Player-data pairs waiting while writes are held.
  PlayerDataQueue dataTobeSaved;
  // Writes go out at once (true) or wait in dataTobeSaved (false).
  bool dataTobeSavedOK = false;

  // ---- player data
  void SaveData(const std::string& key, const std::string& value);
  // Several pairs; the callback runs after they are written (never while writes are held).
  void SaveData(const std::vector<std::pair<std::string, std::string>>& data, std::function<void()> callback);
  // Releases the hold and writes the queue.
  void SaveDataToPlayFab();
  // Writes the pairs in batches of at most ten keys; the queue is empty afterwards.
  void SaveDataToPlayFabSplit(PlayerDataQueue& data);
  // Deletions are never held.
  void DeleteData(const std::string& key);
  void DeleteData(const std::vector<std::string>& keys);

  // ---- player events
  // Writes the event {"Subject", "Body"} stamped with the current UTC time; on success logs and
  // calls writeCallback, on failure reports through SharedErrorCallback and calls errorCallback.
  void WriteEvent(const std::string& eventName, const std::string& subject, const std::string& body,
                  std::function<void()> writeCallback = nullptr, std::function<void()> errorCallback = nullptr);
  void WriteEventCallback(const engine::services::WriteEventResponse& response);
  // A failed event write: its message and details as one warning.
  void SharedErrorCallback(const engine::services::PlayFabError& error);

  // ---- items and title data
  // Cloud script "GrantItems" with {"data": ids}; the result is only logged.
  void GrantItem(const std::vector<std::string>& ids);
  // The title data, `key` alone or every key; failures are only logged.
  void ClientGetTitleData(const std::optional<std::string>& key,
                          std::function<void(const std::map<std::string, std::string>&)> callback);

  // ---- server clock
  // The time of the current sign-in and the real time since start-up at that moment; set by
  // the sign-in's load, never cleared.
  std::optional<std::chrono::system_clock::time_point> LoginDate;
  float realtimeSinceLogin = 0;
  // The sign-in time plus the whole seconds since; the device's UTC clock (reported) before it.
  std::chrono::system_clock::time_point GetServerTime();
  // "HH:mm:ss" of the server time; none before the first sign-in.
  std::optional<std::string> GetServerTimeShort();

  // Writes the result log of a cloud-script call.
  static void LogCloudScriptResult(const engine::services::ExecuteCloudScriptResult& result);

 private:
  void WritePairs(const std::vector<std::pair<std::string, std::string>>& pairs, std::function<void()> onSuccess);
  void SplitAndWrite(PlayerDataQueue& data, std::function<void()> callback);
};
