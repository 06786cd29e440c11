#pragma once
// The network manager: the parts the match model, the diagnostic log and the sign-in call.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/model/types.h"

#include "match/model/user.h"

#include "framework/core/event_dispatcher.h"
#include "platform/engine/object.h"

class MonitorDebug;
class User;
struct DiceAutoCorrection;

// One player-data key read by the network manager's pull.
class OnPullEvent : public MirellFramework::Event {
 public:
  OnPullEvent(std::string key, std::string value) : Key(std::move(key)), Value(std::move(value)) {}
  std::string Key;
  std::string Value;
};

class JekNetworkManager;

// The network manager's component for the whole run: the player-data pull at once and every
// kPullSeconds, and each frame the inactivity watch and the back key. The status stream runs on it.
class JekNetworkDataPull : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "JekNetworkDataPull"; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

class JekNetworkManager {
 public:
  static JekNetworkManager& Instance();
  // Start-up: the game runs on in the background; the realtime client and the device log write
  // everything with GameConfiguration::logEnabled on, errors only with it off; the backend manager
  // is set up (its title id and time-out); the application's version, identifier and product
  // name are logged.
  JekNetworkManager();

  // The title id and the realtime application id of the local configuration.
  static std::string PlayFabTitleId();
  static std::string PhotonId();
  // The custom-id sign-in when the backend session is not up.
  void Login();
  // Called with the profile when the sign-in and the player's data are loaded (the backend
  // manager's action, shared).
  std::function<void(const UserPtr&)>& OnLogin();
  // Logs the profile; when the realtime service was asked for, asks its token.
  void OnLoginPlayFabUser(const UserPtr& user);

  // Cuts the text with Chop(text, kChunkLength) and writes the chunks in order as the player
  // events "GameLogger" with the subject "Update_Part <label>: <n>/<count>", each after the
  // previous one has been answered (a failed chunk is not retried); `done` hears whether every
  // chunk was written. An empty text sends nothing.
  void WriteEvent(const std::string& label, const std::string& text, std::function<void(bool written)> done = nullptr);
  // Chunks of at most `length` characters (code points), in order, never cutting a UTF-8
  // sequence; a chunk also ends before its JSON-escaped bytes pass `maxBytes`, so that no event
  // body passes the backend's bound. An empty text gives none.
  static std::vector<std::string> Chop(const std::string& value, size_t length, size_t maxBytes = kMaxChunkBytes);

  static constexpr size_t kChunkLength = 9000;
  // The backend's bound of an event's body (32 KiB) less room for the subject and the framing.
  static constexpr size_t kMaxChunkBytes = 32 * 1024 - 1024;

  // ---- remote diagnostics ("DebugAndCheckingConfig")
  // The remote setting that starts the diagnostic monitor and the game log.
  bool DebugMonitor = false;
  engine::Ref<MonitorDebug> Monitor;
  // With DebugMonitor set and no monitor yet: a monitor on an object kept across scenes, and the
  // game log on. Called each time the menu has loaded.
  void StartMonitor();
  // Applies "LoggingInterval", "AutoCorrection", "SpeedOfCorrection" and "DebugMonitor" in that
  // order. A value that cannot be read writes the event "DebugAndChecking" and falls back; a text
  // that is no JSON object writes one such event and applies nothing.
  void PlayStreamConfig(const std::string& json);
  // The status stream: at once and then every `interval` seconds, with the backend signed in, the
  // event of the shown lobby page when it changed, of the match's state, or of the scene. One
  // stream runs at a time; a new interval replaces the running one.
  void PlayStreamData(int interval);
  static constexpr int kDefaultLoggingInterval = 30;
  // The lobby page shown (0 to 4), set by the menus when they install; kept on the device.
  static std::function<int()>& lobbyPage();
  // One step of the status stream.
  void StreamStatus();

  // ---- the player-data pull
  static constexpr double kPullSeconds = 10;
  // With the backend signed in and the scene "Menu" active: "LookingForInvitation",
  // "LookingForAcceptation" and "AcceptedTrades" in one read, then OnPullEvent for each key the
  // player's data holds, in that order.
  void PullData();

  // ---- inactivity, the back key and leaving
  // The inactivity watch with the menu's limit (stopped when the limit is 0 or less).
  void MenuStarted();
  // The inactivity watch with the match's limit (stopped when the limit is 0 or less).
  void GameStarted();
  // Stops the inactivity watch.
  void MenuEnded();
  void GameEnded();
  // Each frame: input resets the watch; past the limit without input the watch stops and
  // ConnectionLostEvent(true) is published. Then the back key opens the quit confirmation.
  void Tick();
  // The developer keys, checked first in each frame's tick once installed.
  std::function<void()> developerKeys;
  // The quit confirmation: yes leaves the application, no closes the window.
  void AsktoLeave();
  // The leaving steps, then the end of the process 0.1 s later.
  void LeaveApp();
  // The leaving steps: the sound; in a match its state event, then for a ranked match the quit
  // penalty when it had started, "UserQuit", "GameInProgress" deleted, statistics and
  // achievements saved; then LeaveGameCommand.
  void OnLeavingGame();

  std::optional<std::chrono::system_clock::time_point> howLongActivities;
  int inputFromUserTimeOut = 120;
  bool checkUserActivities = false;

  // ---- the match
  // Marks the realtime service as needed and, with the backend signed in, stops the inactivity
  // watch and joins the match (matchmaking, or the named room of a friendly match).
  void EnterGame(const std::string& roomName, GameType gameType);
  // Leaves the room and the matchmaking and disconnects from the realtime service; unless the
  // computer already replaced the opponent, the session is marked as leaving and the match
  // scene's leaving hook runs.
  void LeaveGame();
  // Receivers of the opponent's profile when the peer's profile arrives.
  int AddOpponentFound(std::function<void(const std::shared_ptr<User>&)> receiver);
  void RemoveOpponentFound(int id);
  // Hands the opponent's profile to every receiver, in the order they were added; with the
  // backend signed in, after its cups were checked against the backend's "GetStats" of the
  // sender (the backend's value is kept when they differ, the sent one when it cannot answer).
  void OpponentFound(const std::shared_ptr<User>& user);
  bool HasOpponentFound() const { return !opponentFound_.empty(); }

  bool NeedPhoton = false;

  // The dice's auto-correction settings: one home, the device slot the dice read.
  static bool AutoCorrection();
  static void AutoCorrection(bool value);
  static float SpeedOfCorrection();
  static void SpeedOfCorrection(float seconds);
  static bool AutoCorrectionOnTutorial();
  static void AutoCorrectionOnTutorial(bool value);

  // The run's component (none before it wakes).
  engine::Ref<JekNetworkDataPull> component;

 private:
  void HandOpponent(const std::shared_ptr<User>& user);
  void StartWatch(int limit, const char* log);
  void StopWatch();
  std::vector<std::pair<int, std::function<void(const std::shared_ptr<User>&)>>> opponentFound_;
  int nextReceiverId_ = 1;
  int rememberedPage_ = 0;
};
