#pragma once
// The game's point of contact with the realtime room service during a match scene: the
// connection with custom authentication, the two custom types of the remote calls (a figure and
// a player profile), the matchmaking status, the service's connection and room callbacks, and
// leaving the room and the service. The session's state lives on the device, so the static
// accessors work with or without an instance.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "match/flow/state.h"
#include "match/model/figure.h"
#include "match/model/types.h"
#include "match/model/user.h"
#include "platform/engine/object.h"
#include "platform/engine/task.h"
#include "platform/net/relay_protocol.h"

namespace engine::net {
class NetworkView;
}
class GameSceneManager;

class PhotonManager : public engine::Behaviour {
 public:
  enum class Status : int {
    None = 0,
    StartLookingForMyLeague = 1,
    TimeToCreateMyRoom = 2,
    TimeToCreateMyRoomSecondTime = 3,
    SearchingAgain = 4,
    SearchingEnd = 5,
    FriendlyGame = 6,
    TimeToSetAI = 7,
    UseAI = 8,
    LeaveGameStatus = 9,
  };

  // The wire record of a profile; its JSON members in this order.
  struct LightUser {
    std::string username;
    std::string team;
    int icon = 0;
    int banner = 0;
    int league = 0;
    int cups = 0;
    std::vector<uint32_t> ownedFigures;
    int randomNumber = 0;
  };

  static constexpr uint8_t kFigureTypeCode = 70;
  static constexpr uint8_t kUserTypeCode = 85;
  static constexpr const char* kGameVersion = "1.0";

  // The last one created, none when there is none.
  static PhotonManager* Instance();

  // Writes each realtime transport setting to the log, one line per setting.
  void ShowConfiguration() const;

  // Connects with custom authentication (the backend player id and its realtime token) to the
  // relay of the local configuration; the callbacks report the outcome.
  static void ConnectToMaster(const std::string& id, const std::string& token);

  // Computer mode: the opponent's side is played by the computer.
  static bool useAI();
  // Switches to computer mode (when not in it yet) and leaves the online game.
  static void setUseAI();
  // Leaves the room and the realtime service; outside computer mode it first marks the leaving
  // state and runs the OnLeavingGame callbacks.
  static void LeaveGame();
  static CallbackList& OnLeavingGame();
  // The leaving state (set by LeaveGame outside computer mode).
  static bool isLeaving();
  // In a room that holds more than one player.
  static bool Ingame();
  static Status status();
  static void setStatus(Status value);
  // The matchmaking entry: a friendly match joins or creates the named room; a ranked one runs
  // the search of the status machine. Not connected: asks the backend for a realtime token and
  // returns false (the master's connection enters again); true otherwise.
  static bool JoinGame(const std::string& roomName, GameType gameType);
  // A search was asked in this match scene and not left since (the master's connection enters
  // JoinGame only then).
  static bool joinRequested();
  // The filter text of the status, from the local profile's league and cups; advances the status.
  static std::string SQLLobbyFilterFunction();
  // Room options of a matchmaking room (listed "C0" and "C1") and of a friendly room.
  static engine::net::RoomOptions GetRoomProperties();
  static engine::net::RoomOptions GetRoomPropertiesCustom();
  // Half-width of the cups window of the last widening step; 0 until then.
  static int& cupsFilter();
  // The wait for the opponent runs (from the room's join to its close).
  static bool waitingForOpponent();
  // The profiles were sent in this room: from then on a departure is the match's.
  static bool dataExchanged();
  // Stops the delayed search and the wait for the opponent.
  static void StopSearch();
  static std::string& NameOfMyRoom();
  static GameType gametype();

  // The network object of the local message object, none before it exists.
  static engine::net::NetworkView* GetPhotonView();
  static void SetPhotonView(engine::net::NetworkView* view);

  // The converters of the two custom types. A profile travels with the sender's authenticated
  // player id as its user name once connected (the profile's own user name before), and a read
  // profile keeps that name. A profile that cannot be read (bytes that are not JSON of a profile,
  // an owned figure missing from the catalogue) is refused: none, with an error line. A read
  // profile is never the local one.
  static std::string SerializeUser(const User& user);
  static std::shared_ptr<User> DeserializeUser(const std::string& bytes);
  static LightUser ToLightUser(const User& user);
  static std::string SerializeFigure(const Figure& figure);
  // None (with an error line) when the bytes are no figure record.
  static std::shared_ptr<Figure> DeserializeFigure(const std::string& bytes);

  // Hooks the device's realtime client's callbacks to the current manager and registers the
  // custom types; called when a manager starts.
  static void AttachClient();

  const char* TypeName() const override { return "PhotonManager"; }

  int Step = 0;

 private:
  static void JoinRandomRoom();
  static void StartDelayedSearch();
  static engine::Task WaitingStartLooking();
  static void OnRandomJoinFailed();
  static void OnJoinedRoom();
  static engine::Task WaitForPlayerForEver();
  static void EndWait();
  static void StopWait();
  // Creates the own message object and sends the profile with a new random number.
  static void SendOpponentData();

 protected:
  // Becomes the instance, registers the custom types, logs the background time-out, then sets
  // resends before disconnect 10, quick resends 3, checksums on, traffic statistics off.
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};
