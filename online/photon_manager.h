#pragma once
// The game's point of contact with the realtime room service during a match scene. This holds
// what the remote configuration uses so far: the single instance, the transport settings it sets
// when it starts, and the log of those settings. Connection, matchmaking and the room callbacks
// come with the online layer.

#include "platform/engine/object.h"

class PhotonManager : public engine::Behaviour {
 public:
  // The last one created, none when there is none.
  static PhotonManager* Instance();

  // Writes each realtime transport setting to the log, one line per setting.
  void ShowConfiguration() const;

  const char* TypeName() const override { return "PhotonManager"; }

 protected:
  // Becomes the instance; resends before disconnect 10, quick resends 3, checksums on, traffic
  // statistics off.
  void Awake() override;
};
