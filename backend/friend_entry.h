#pragma once
// A friend of the local player as the backend's friend operations fill it and the friends
// manager keeps it. The friends manager (online)
// holds the list; the backend layer writes the entries it reads.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/model/figure.h"
#include "match/model/user.h"
#include "platform/services/backend_client.h"

class FriendEntry {
 public:
  FriendEntry() = default;

  Logo icon = Logo::blank;
  std::string DisplayName;
  bool status = false;
  bool invite = false;
  uint32_t cups = 0;

  const engine::services::FriendInfo& infoPlayFab() const { return infoPlayFab_; }
  // Takes the backend's record and, from its title display name, the name and logo: "name | logo"
  // gives the trimmed parts (the logo by its name, 1 when the second part names none); a text of
  // more than 10 characters without a bar gives the text from index 9 and the logo numbered by
  // characters 6 to 8 (1 when they are no number or name no logo); a shorter text shows as it
  // stands with logo 1, as the leaderboards show it. No name leaves both as they were.
  void setInfoPlayFab(engine::services::FriendInfo info);

 private:
  engine::services::FriendInfo infoPlayFab_;
};
using FriendEntryPtr = std::shared_ptr<FriendEntry>;

// The friends manager's list for the whole run, one per device: friends in order of arrival.
struct FriendsList {
  std::vector<FriendEntryPtr> Friends;
  // Reads of the backend's friend list: finished in this run, and not yet answered.
  int readsDone = 0;
  int readsInFlight = 0;
  // The list can be trusted: read at least once, and no read is on its way.
  bool Settled() const { return readsDone > 0 && readsInFlight == 0; }
  static FriendsList& Current();
};
