#pragma once
// The single long-lived owner of the local player's friends. This holds the shared friend list;
// the reads of the friends and the friendly invitations come with the rest of the online layer.

#include <vector>

#include "backend/friend_entry.h"
#include "platform/engine/object.h"

class FriendsManager : public engine::Behaviour {
 public:
  // The manager of the run (set when it wakes, never cleared).
  static FriendsManager* Instance();
  // The friends in order of arrival, kept for the whole run (the backend's friend reads append).
  std::vector<FriendEntryPtr>& Friends() { return FriendsList::Current().Friends; }

  const char* TypeName() const override { return "FriendsManager"; }

 protected:
  void Awake() override;
};
