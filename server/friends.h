#pragma once
// Friends (one-way edges from a player to the players it added) and invitations to a friendly
// match. An invitation is pending on the server from the invite to its answer, its cancellation
// or its expiry (Settings::invitationSeconds), apart from the mailboxes that tell the players:
// the inviter's id goes to the invitee's "LookingForInvitation" (a list of ids), the answer to
// the inviter's "LookingForAcceptation" (a list of {"ID", "ANSWER"}).

#include "server/functions.h"

namespace server {

Json GetFriendsList(Context& ctx, const Json& body);
// FriendPlayFabId: an existing player, not the caller, not yet a friend.
Json AddFriend(Context& ctx, const Json& body);

// {"data": [ids]} -> {id: "Online <cups>" or "Offline <cups>"} for the ids among the caller's
// friends; online means a request in the last 30 seconds.
Json GetFriendsInfo(Context& ctx, const Json& argument, ScriptLog& log);
// {"data": invitee id}: the invitee exists and is one of the caller's friends.
Json SetInvitation2(Context& ctx, const Json& argument, ScriptLog& log);
// {"data": {"playfabid": inviter id, "answer": "0".."5"}}: answers a pending invitation.
Json SetAcceptation2(Context& ctx, const Json& argument, ScriptLog& log);
// {"data": invitee id}: withdraws the caller's pending invitation and its mailbox record.
Json CancelInvitation(Context& ctx, const Json& argument, ScriptLog& log);

// Removes the player's invitations, both ways, and the mailbox records that name it.
void RemoveInvitations(sql::Connection& db, const std::string& player);

}  // namespace server
