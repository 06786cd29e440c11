#pragma once
// A friend of the local player as the backend's friend operations fill it and the friends
// manager keeps it, and the answer codes of a friendly invitation. The friends manager (online)
// holds the list; the backend layer writes the entries it reads.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/model/figure.h"
#include "platform/services/backend_client.h"

enum class FriendInvitationCode { No = 0, Yes = 1, Proxy = 2, Mutual = 3, Aborted = 4, Unknown = 5 };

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
  // gives the trimmed parts (the logo by its name); a text of more than 10 characters without a
  // bar gives the text from index 9 and the logo numbered by characters 6 to 8 (1 when they are
  // no number or name no logo); anything else leaves both as they were.
  void setInfoPlayFab(engine::services::FriendInfo info);

 private:
  engine::services::FriendInfo infoPlayFab_;
};
using FriendEntryPtr = std::shared_ptr<FriendEntry>;

// The friends manager's list for the whole run, one per device: friends in order of arrival.
struct FriendsList {
  std::vector<FriendEntryPtr> Friends;
  static FriendsList& Current();
};
