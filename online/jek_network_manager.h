#pragma once
// The network manager: the parts the match model, the diagnostic log and the sign-in call.

#include <functional>
#include <memory>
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

// Runs the network manager's pull at once and every kPullSeconds while its object lives (the
// object kept across scenes).
class JekNetworkDataPull : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "JekNetworkDataPull"; }

 protected:
  void Start() override;
};

class JekNetworkManager {
 public:
  static JekNetworkManager& Instance();
  // Sets the backend manager up (its title id and time-out).
  JekNetworkManager();

  // The title id and the realtime application id of the local configuration.
  static std::string PlayFabTitleId();
  static std::string PhotonId();
  // The custom-id sign-in when the backend session is not up.
  void Login();
  // Called with the profile when the sign-in and the player's data are loaded (the backend
  // manager's action, shared).
  std::function<void(const UserPtr&)>& OnLogin();

  // Cuts the text into pieces of 9000 characters and writes them in order as the player events
  // "GameLogger" with the subject "Update_Part <label>: <n>/<count>", each after the previous
  // one has been answered; `done` hears whether every piece was written.
  void WriteEvent(const std::string& label, const std::string& text, std::function<void(bool written)> done = nullptr);

  static constexpr size_t kPieceLength = 9000;

  // The remote setting that starts the diagnostic monitor and the game log.
  bool DebugMonitor = false;
  engine::Ref<MonitorDebug> Monitor;
  // The remote diagnostics settings: the title data's "DebugAndCheckingConfig".
  void PlayStreamConfig(const std::string& json);
  // With DebugMonitor set and no monitor yet: a monitor on an object kept across scenes, and the
  // game log on. Called each time the menu has loaded.
  void StartMonitor();

  // ---- the player-data pull
  static constexpr double kPullSeconds = 10;
  // With the backend signed in and the scene "Menu" active: "LookingForInvitation",
  // "LookingForAcceptation" and "AcceptedTrades" in one read, then OnPullEvent for each key the
  // player's data holds, in that order.
  void PullData();

  // ---- the match
  // Stops the inactivity watch of the menu.
  void MenuEnded();
  // Marks the realtime service as needed and, with the backend signed in, stops the inactivity
  // watch and joins the match (matchmaking, or the named room of a friendly match).
  void EnterGame(const std::string& roomName, GameType gameType);
  // Starts the in-match inactivity watch (none when the configured limit is 0 or less).
  void GameStarted();
  // Leaves the room and the matchmaking and disconnects from the realtime service; unless the
  // computer already replaced the opponent, the session is marked as leaving and the match
  // scene's leaving hook runs.
  void LeaveGame();
  // Receivers of the opponent's profile when the peer's profile arrives.
  int AddOpponentFound(std::function<void(const std::shared_ptr<User>&)> receiver);
  void RemoveOpponentFound(int id);
  // Hands the opponent's profile to every receiver, in the order they were added.
  void OpponentFound(const std::shared_ptr<User>& user);
  bool HasOpponentFound() const { return !opponentFound_.empty(); }

  bool realtimeNeeded = false;
  bool inactivityWatchRunning = false;
  // Seconds without input before the in-match watch acts; 0 or less: no watch.
  float inactivityLimitSeconds = 0;

  // The dice's auto-correction settings: one home, the device slot the dice read.
  static bool AutoCorrection();
  static void AutoCorrection(bool value);
  static float SpeedOfCorrection();
  static void SpeedOfCorrection(float seconds);
  static bool AutoCorrectionOnTutorial();
  static void AutoCorrectionOnTutorial(bool value);

 private:
  std::vector<std::pair<int, std::function<void(const std::shared_ptr<User>&)>>> opponentFound_;
  int nextReceiverId_ = 1;
};
