/*
 * Friend lists, online status and friendly-match invitations are read and written here for the
 * calling player. Two stores carry an invitation: its row in invitations decides whether it is
 * pending, while mailbox records only tell the other player. SetInvitation2 writes both, and
 * SetAcceptation2 and CancelInvitation take the row away and use the deleted-row count as the
 * proof that it was pending. These three share one rate limit and drop expired rows before they
 * rely on the table.
 */
#include "server/friends.h"

#include "server/accounts.h"
#include "server/fields.h"
#include "server/player_data.h"
#include "server/statistics.h"

namespace server {

namespace {

// The comparison is strict: a request 29,999 ms ago still counts as online, one 30,000 ms ago does
// not.
constexpr int64_t kOnlineMs = 30'000;
constexpr size_t kMaxIdsPerStatus = 500;
constexpr int64_t kRateWindowMs = 60'000;
constexpr const char* kInvitationMailbox = "LookingForInvitation";
constexpr const char* kAnswerMailbox = "LookingForAcceptation";
// Also the upper end of the loop in RemoveInvitations, so a new answer code must raise it or
// records with that code outlive the cleanup.
constexpr int64_t kLastAnswerCode = 5;  // No, Yes, Proxy, Mutual, Aborted, Unknown

// Looks in one direction only: that the player added the other says nothing about the reverse
// edge.
bool IsFriend(sql::Connection& db, const std::string& player, const std::string& other) {
  auto row = db.Query("SELECT 1 FROM friendships WHERE player_id = ? AND friend_id = ?", player, other);
  return row.Next();
}

// An id from a function's argument: text of a sensible length.
std::string IdOf(const Json& value, const char* what) {
  // The length is counted in bytes, 1 to 64 inclusive; the type test comes first because get_ref
  // needs a string.
  if (!value.is_string() || value.get_ref<const std::string&>().empty() || value.get_ref<const std::string&>().size() > 64)
    throw ScriptError{std::string(what) + " is a backend id."};
  return value.get<std::string>();
}

// The three invitation calls use the same "invitation" key and so draw on one allowance. Without
// ctx.live no limit applies.
void CountInvitationCall(Context& ctx) {
  if (ctx.live && !ctx.live->Allow(ctx.player(), "invitation", ctx.settings.invitationCallsPerMinute,
                                   kRateWindowMs, ctx.now))
    throw ScriptError{"Too many invitation calls; wait a minute."};
}

// Covers the caller's rows in both directions, and a row whose expires_at equals ctx.now is
// already expired. Mailbox records are not touched, so they can outlast the row.
void ForgetExpired(Context& ctx) {
  ctx.db.Execute("DELETE FROM invitations WHERE (inviter_id = ? OR invitee_id = ?) AND expires_at <= ?", ctx.player(),
                 ctx.player(), ctx.now);
}

// Reads only the current version's value; a missing version or a player without a value in it both
// give 0.
int64_t CurrentCups(sql::Connection& db, const std::string& player) {
  const auto version = CurrentStatisticVersion(db, "TotalCups");
  if (!version) return 0;
  auto row = db.Query("SELECT value FROM statistic_values WHERE player_id = ? AND name = 'TotalCups' AND version = ?",
                      player, *version);
  return row.Next() ? row.Int(0) : 0;
}

}  // namespace

Json GetFriendsList(Context& ctx, const Json&) {
  Json friends = Json::array();
  // The second sort key keeps the order stable when two friendships carry the same created_at.
  auto row = ctx.db.Query(
      "SELECT f.friend_id, p.display_name FROM friendships f JOIN players p ON p.player_id = f.friend_id "
      "WHERE f.player_id = ? ORDER BY f.created_at, f.friend_id",
      ctx.player());
  while (row.Next()) {
    Json entry{{"FriendPlayFabId", row.Text(0)}, {"Tags", Json::array()}};
    if (auto name = row.OptionalText(1)) entry["TitleDisplayName"] = *name;
    friends.push_back(std::move(entry));
  }
  return Json{{"Friends", std::move(friends)}};
}

Json AddFriend(Context& ctx, const Json& body) {
  // A null in one of these fields passes as if it were absent.
  for (const char* other : {"FriendUsername", "FriendEmail", "FriendTitleDisplayName"})
    if (body.contains(other) && !body[other].is_null())
      throw InvalidField(other, "Friends are added by FriendPlayFabId.");
  const std::string id = fields::RequiredString(body, "FriendPlayFabId", 64);
  if (id == ctx.player()) throw InvalidField("FriendPlayFabId", "A player is not its own friend.");
  if (!PlayerExists(ctx.db, id)) throw BadRequest(ErrorCode::AccountNotFound, "User not found.", "FriendPlayFabId");
  // Tested ahead of the insert so that a repeat gets its own error code.
  if (IsFriend(ctx.db, ctx.player(), id))
    throw BadRequest(ErrorCode::UsersAlreadyFriends, "That player is a friend already.", "FriendPlayFabId");
  ctx.RequireWrite();
  ctx.db.Execute("INSERT INTO friendships (player_id, friend_id, created_at) VALUES (?, ?, ?)", ctx.player(), id,
                 ctx.now);
  return Json{{"Created", true}};
}

Json GetFriendsInfo(Context& ctx, const Json& argument, ScriptLog&) {
  const Json& ids = DataOf(argument);
  if (!ids.is_array()) throw ScriptError{"GetFriendsInfo takes a list of backend ids."};
  if (ids.size() > kMaxIdsPerStatus)
    throw ScriptError{"GetFriendsInfo takes at most " + std::to_string(kMaxIdsPerStatus) + " ids."};
  // Must precede CurrentCups, which looks up the current version for each friend.
  RollSeasonVersions(ctx);
  Json status = Json::object();
  for (const auto& value : ids) {
    if (!value.is_string()) continue;
    const std::string id = value.get<std::string>();
    // Repeated ids and ids that are not friends get no entry and no error. The duplicate test
    // comes first and spares the query.
    if (status.contains(id) || !IsFriend(ctx.db, ctx.player(), id)) continue;
    // Without ctx.live, or when the friend has no recorded request, the friend shows as offline.
    const auto seen = ctx.live ? ctx.live->LastSeen(id) : std::nullopt;
    const bool online = seen && ctx.now - *seen < kOnlineMs;
    status[id] = std::string(online ? "Online " : "Offline ") + std::to_string(CurrentCups(ctx.db, id));
  }
  return status;
}

Json SetInvitation2(Context& ctx, const Json& argument, ScriptLog& log) {
  ctx.RequireWrite();
  CountInvitationCall(ctx);
  const std::string invitee = IdOf(DataOf(argument), "The invited player");
  if (invitee == ctx.player()) throw ScriptError{"A player does not invite itself."};
  if (!PlayerExists(ctx.db, invitee)) throw ScriptError{"No such player."};
  if (!IsFriend(ctx.db, ctx.player(), invitee)) throw ScriptError{"Only friends are invited."};

  ForgetExpired(ctx);
  // Inviting the same player again renews the one row and its expiry. With invitationSeconds at
  // 60, expires_at is ctx.now + 60,000.
  ctx.db.Execute(
      "INSERT INTO invitations (inviter_id, invitee_id, created_at, expires_at) VALUES (?, ?, ?, ?) "
      "ON CONFLICT (inviter_id, invitee_id) DO UPDATE SET created_at = excluded.created_at, "
      "expires_at = excluded.expires_at",
      ctx.player(), invitee, ctx.now, ctx.now + ctx.settings.invitationSeconds * 1000);
  const Json record = ctx.player();
  // The record of an earlier invitation may still be there, as renewal and expiry leave it, so it
  // is appended only when missing.
  if (!MailboxHolds(ctx.db, invitee, kInvitationMailbox, record))
    AppendMailboxRecord(ctx.db, invitee, kInvitationMailbox, record, ctx.now);
  log.Info("invited " + invitee);
  return Json{{"Invited", invitee}};
}

Json SetAcceptation2(Context& ctx, const Json& argument, ScriptLog& log) {
  ctx.RequireWrite();
  CountInvitationCall(ctx);
  const Json& data = DataOf(argument);
  if (!data.is_object()) throw ScriptError{"SetAcceptation2 takes {\"playfabid\", \"answer\"}."};
  // A missing id becomes a null, which IdOf refuses like any other non-string.
  const std::string inviter = IdOf(data.value("playfabid", Json()), "The inviting player");
  const auto answer = data.contains("answer") ? fields::IntegerOf(data["answer"]) : std::nullopt;
  if (!answer || *answer < 0 || *answer > kLastAnswerCode) throw ScriptError{"An answer is a code from 0 to 5."};
  ForgetExpired(ctx);
  // The delete is test and claim in one: a second answer finds no row and is refused, so one
  // invitation yields at most one answer record.
  if (ctx.db.Execute("DELETE FROM invitations WHERE inviter_id = ? AND invitee_id = ?", inviter, ctx.player()) == 0)
    throw ScriptError{"No invitation from that player is pending."};
  AppendMailboxRecord(ctx.db, inviter, kAnswerMailbox, Json{{"ID", ctx.player()}, {"ANSWER", *answer}}, ctx.now);
  log.Info("answered " + inviter);
  return Json{{"Answered", inviter}};
}

Json CancelInvitation(Context& ctx, const Json& argument, ScriptLog& log) {
  ctx.RequireWrite();
  CountInvitationCall(ctx);
  const std::string invitee = IdOf(DataOf(argument), "The invited player");
  ForgetExpired(ctx);
  if (ctx.db.Execute("DELETE FROM invitations WHERE inviter_id = ? AND invitee_id = ?", ctx.player(), invitee) == 0)
    throw ScriptError{"No invitation to that player is pending."};
  // The record must equal what SetInvitation2 appended, the caller's id as a plain JSON string.
  RemoveMailboxRecords(ctx.db, invitee, kInvitationMailbox, Json(ctx.player()));
  log.Info("cancelled " + invitee);
  return Json{{"Cancelled", invitee}};
}

void RemoveInvitations(sql::Connection& db, const std::string& player) {
  db.Execute("DELETE FROM invitations WHERE inviter_id = ? OR invitee_id = ?", player, player);
  // Records are matched by their whole serialized text, so every possible record is built: one
  // bare id and six answers, codes 0 to 5. A change of shape in SetInvitation2 or SetAcceptation2
  // must be repeated here.
  std::vector<std::pair<std::string, std::string>> records = {{kInvitationMailbox, Json(player).dump()}};
  for (int64_t code = 0; code <= kLastAnswerCode; ++code)
    records.emplace_back(kAnswerMailbox, Json{{"ID", player}, {"ANSWER", code}}.dump());
  for (const auto& [mailbox, record] : records) {
    // The version goes up before the delete because the subquery finds the affected players
    // through the records about to vanish.
    db.Execute(
        "UPDATE players SET data_version = data_version + 1 WHERE player_id IN "
        "(SELECT player_id FROM mailbox_records WHERE mailbox = ? AND record = ?)",
        mailbox, record);
    db.Execute("DELETE FROM mailbox_records WHERE mailbox = ? AND record = ?", mailbox, record);
  }
}

}  // namespace server
