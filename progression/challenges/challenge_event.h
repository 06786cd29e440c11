#pragma once
// Tells the screens that show challenges to refresh: about one entry of the player's challenge
// list, or, without an entry, to every challenge list (with ForceUpdate, the rows rebuild their
// texts as well, as after a change of language).

#include <memory>

#include "framework/core/event_dispatcher.h"

// One challenge of the player's list (progression/challenges/user_challenge_data.h).
struct UserChallengeData;

class ChallengeEvent : public MirellFramework::Event {
 public:
  explicit ChallengeEvent(bool forceUpdate) : ForceUpdate(forceUpdate) {}
  explicit ChallengeEvent(std::shared_ptr<UserChallengeData> entry) : userChallengeData(std::move(entry)) {}

  std::shared_ptr<UserChallengeData> userChallengeData;
  bool ForceUpdate = false;

  bool IsBroadCast() const { return !userChallengeData; }
};
