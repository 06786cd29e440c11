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
  // Joins the matchmaking of the game type, or the named room of a friendly match. Until
  // matchmaking exists the join is recorded and nothing answers, so a search waits until it is
  // cancelled or the computer takes over.
  static void JoinGame(const std::string& roomName, GameType gameType);
  static bool joinRequested();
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
  int cupsFilter = 0;

 protected:
  // Becomes the instance, registers the custom types, logs the background time-out, then sets
  // resends before disconnect 10, quick resends 3, checksums on, traffic statistics off.
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};
