#pragma once
// The game's point of contact with the realtime room service during a match scene. This holds
// what the remote configuration uses so far: the single instance, the transport settings it sets
// when it starts, and the log of those settings. Connection, matchmaking and the room callbacks
// come with the online layer.

#include <string>

#include "match/flow/state.h"
#include "match/model/types.h"
#include "platform/engine/object.h"

class PhotonManager : public engine::Behaviour {
 public:
  // The last one created, none when there is none.
  static PhotonManager* Instance();

  // Writes each realtime transport setting to the log, one line per setting.
  void ShowConfiguration() const;

  // The state of the match's realtime session lives on the device, so these work with or without
  // an instance.
  // Computer mode: the opponent's side is played by the computer.
  static bool useAI();
  // Switches to computer mode (when not in it yet) and leaves the online game.
  static void setUseAI();
  // Leaves the room and the realtime service; outside computer mode it first marks the leaving
  // state and runs the OnLeavingGame callbacks.
  static void LeaveGame();
  static CallbackList& OnLeavingGame();
  // The leaving state (set by LeaveGame outside computer mode, cleared by JoinGame).
  static bool isLeaving();
  // Joins the matchmaking of the game type, or the named room of a friendly match. The realtime
  // client comes with the online match layer: until then the join is recorded and nothing
  // answers, so a search waits until it is cancelled or the computer takes over.
  static void JoinGame(const std::string& roomName, GameType gameType);
  // The last join asked (room name, game type), for the diagnostics.
  static bool joinRequested();

  const char* TypeName() const override { return "PhotonManager"; }

 protected:
  // Becomes the instance; resends before disconnect 10, quick resends 3, checksums on, traffic
  // statistics off.
  void Awake() override;
};
