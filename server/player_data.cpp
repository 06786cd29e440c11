/*
 * Keeps a player's plain values in user_data and the mailboxes' records in mailbox_records, and
 * answers client reads and writes over both. A client's write is checked key by key before the
 * first statement changes anything, then applied, then measured against the player's bounds.
 * Reading a mailbox stores the last sequence number shown, per session, in mailbox_deliveries;
 * removing that mailbox deletes up to this mark, so a read has to come first. Changes raise
 * players.data_version, which lets a client fetch data only when it is newer than its own copy.
 */
#include "server/player_data.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "server/fields.h"
#include "server/time_format.h"

namespace server {

namespace {

// These keys live in mailbox_records, not in user_data. A client may read and remove them but not
// write them.
constexpr std::array<std::string_view, 3> kMailboxes = {"AcceptedTrades", "LookingForInvitation",
                                                        "LookingForAcceptation"};
// Matched as prefixes, so a longer key such as "TradingOffers7" is the server's too.
constexpr std::array<std::string_view, 5> kServerPrefixes = {"TradingOffers", "TradingWishes", "EditionToHide",
                                                             "ChallengeConfig", "Reviewed"};
// Matched whole, so "CustomPlayers2" is still a key that the client may write.
constexpr std::array<std::string_view, 2> kServerExact = {"CustomPlayers", "CustomPlayersAI"};
// A read shows at most this many records of a mailbox, oldest first; the rest come once the
// owner has deleted the ones shown.
constexpr int64_t kMaxMailboxRecordsShown = 200;

// Totals over the player's rows in user_data; mailbox records are not counted.
struct Usage {
  int64_t keys = 0;
  int64_t bytes = 0;
};

Usage DataUsage(sql::Connection& db, const std::string& player) {
  // SUM over no rows is NULL, which COALESCE turns into 0 for a player without data. An aggregate
  // without GROUP BY yields exactly one row, so the result of Next() needs no test.
  auto row = db.Query("SELECT COUNT(*), COALESCE(SUM(size_bytes), 0) FROM user_data WHERE player_id = ?", player);
  row.Next();
  return {row.Int(0), row.Int(1)};
}

// Bytes of key and value together: key "Deck" with value "1,2" counts 4 + 3 = 7. Every insert into
// user_data has to store this as size_bytes, or the totals of DataUsage drift from what the player
// holds.
int64_t SizeOf(const std::string& key, const std::string& value) {
  return static_cast<int64_t>(key.size() + value.size());
}

Json Record(std::string value, int64_t updatedAt, std::string permission) {
  return Json{{"Value", std::move(value)}, {"LastUpdated", FormatUtc(updatedAt)}, {"Permission", std::move(permission)}};
}

// Adds the mailbox's records as one value and remembers what this session was shown.
void AddMailbox(Context& ctx, std::string_view mailbox, Json& data) {
  // The stored records are JSON text already, so they are joined without parsing: {"a":1} and
  // {"b":2} become [{"a":1},{"b":2}].
  std::string value = "[";
  int64_t lastSeq = 0;
  int64_t lastAdded = 0;
  {
    auto row = ctx.db.Query(
        "SELECT seq, record, added_at FROM mailbox_records WHERE player_id = ? AND mailbox = ? ORDER BY seq LIMIT ?",
        ctx.player(), mailbox, kMaxMailboxRecordsShown);
    while (row.Next()) {
      // Sequence numbers start at 1, so a lastSeq of 0 means that no record has come yet. It
      // decides on the comma here and, after the loop, on leaving an empty mailbox out of the
      // answer.
      if (lastSeq != 0) value += ",";
      value += row.Text(1);
      lastSeq = row.Int(0);
      lastAdded = std::max(lastAdded, row.Int(2));
    }
  }
  if (lastSeq == 0) return;
  value += "]";
  data[std::string(mailbox)] = Record(std::move(value), lastAdded, "Private");

  int64_t shown = 0;
  {
    auto mark = ctx.db.Query("SELECT last_seq FROM mailbox_deliveries WHERE ticket_hash = ? AND mailbox = ?",
                             ctx.session->ticketHash, mailbox);
    if (mark.Next()) shown = mark.Int(0);
  }
  // The mark is written only when it moves, so reading an unchanged mailbox again in the same
  // session writes nothing.
  if (shown == lastSeq) return;
  ctx.RequireWrite();
  ctx.db.Execute(
      "INSERT INTO mailbox_deliveries (ticket_hash, mailbox, last_seq) VALUES (?, ?, ?) "
      "ON CONFLICT (ticket_hash, mailbox) DO UPDATE SET last_seq = excluded.last_seq",
      ctx.session->ticketHash, mailbox, lastSeq);
}

// Removes the records of a mailbox that this session was last shown; later ones stay.
void DeleteShownMailboxRecords(Context& ctx, const std::string& mailbox) {
  int64_t shown = 0;
  {
    auto mark = ctx.db.Query("SELECT last_seq FROM mailbox_deliveries WHERE ticket_hash = ? AND mailbox = ?",
                             ctx.session->ticketHash, mailbox);
    if (mark.Next()) shown = mark.Int(0);
  }
  // Without a mark this session was shown nothing, or has already removed what it was shown, and
  // the records stay.
  if (shown == 0) return;
  // With records 1 to 250, a read shows 1 to 200 and marks 200. This removes those 200, and the
  // next read shows 201 to 250.
  ctx.db.Execute("DELETE FROM mailbox_records WHERE player_id = ? AND mailbox = ? AND seq <= ?", ctx.player(), mailbox,
                 shown);
  // The mark goes with its records, so a second removal without a read in between deletes nothing.
  ctx.db.Execute("DELETE FROM mailbox_deliveries WHERE ticket_hash = ? AND mailbox = ?", ctx.session->ticketHash,
                 mailbox);
}

void CheckKey(const Settings& settings, const std::string& key, const char* field) {
  if (key.empty()) throw InvalidField(field, "A key may not be empty.");
  // The limit is in bytes, not characters: a letter outside ASCII takes two or more in UTF-8.
  if (static_cast<int>(key.size()) > settings.maxKeyLength)
    throw BadRequest(ErrorCode::KeyLengthExceeded,
                     "The key " + Printable(key, 32) + "... is longer than " + std::to_string(settings.maxKeyLength) +
                         " bytes.",
                     field);
}

// Only builds the error; the caller throws it.
ApiError ServerKeyRefused(const std::string& key, const char* field) {
  return BadRequest(ErrorCode::NotAuthorized, "The key " + Printable(key) + " is written by the server only.", field);
}

}  // namespace

bool IsMailboxKey(std::string_view key) {
  return std::find(kMailboxes.begin(), kMailboxes.end(), key) != kMailboxes.end();
}

bool IsServerKey(std::string_view key) {
  if (IsMailboxKey(key)) return true;
  if (std::find(kServerExact.begin(), kServerExact.end(), key) != kServerExact.end()) return true;
  // substr cuts its count to the key's length, so a key shorter than the prefix simply compares
  // unequal.
  for (auto prefix : kServerPrefixes)
    if (key.substr(0, prefix.size()) == prefix) return true;
  return false;
}

int64_t DataVersion(sql::Connection& db, const std::string& player) {
  auto row = db.Query("SELECT data_version FROM players WHERE player_id = ?", player);
  // A player id without a row gives version 0.
  return row.Next() ? row.Int(0) : 0;
}

// Keys that were asked for but hold nothing are left out of the answer, not shown as null. Though
// it reads, this may write too, because AddMailbox moves the session's mark.
Json DataRecords(Context& ctx, const std::optional<std::vector<std::string>>& keys) {
  Json data = Json::object();
  if (keys) {
    for (const auto& key : *keys) {
      if (IsMailboxKey(key)) {
        AddMailbox(ctx, key, data);
        continue;
      }
      auto row = ctx.db.Query(
          "SELECT value, updated_at, permission FROM user_data WHERE player_id = ? AND data_key = ?", ctx.player(), key);
      if (row.Next()) data[key] = Record(row.Text(0), row.Int(1), row.Text(2));
    }
    return data;
  }
  {
    auto row = ctx.db.Query(
        "SELECT data_key, value, updated_at, permission FROM user_data WHERE player_id = ? ORDER BY data_key",
        ctx.player());
    while (row.Next()) data[row.Text(0)] = Record(row.Text(1), row.Int(2), row.Text(3));
  }
  for (auto mailbox : kMailboxes) AddMailbox(ctx, mailbox, data);
  return data;
}

// A new key starts as Private, while an existing one keeps its permission. No bound is checked
// here, so a player can end up above the limits that UpdateUserData applies.
void SetServerData(sql::Connection& db, const std::string& player, const std::string& key, const std::string& value,
                   int64_t now) {
  // A value stored under a mailbox name would be missed by a read by key, since DataRecords looks
  // for those names in mailbox_records.
  if (IsMailboxKey(key)) throw std::logic_error("mailboxes take records, not values");
  db.Execute(
      "INSERT INTO user_data (player_id, data_key, value, permission, updated_at, size_bytes) "
      "VALUES (?, ?, ?, 'Private', ?, ?) ON CONFLICT (player_id, data_key) DO UPDATE SET value = excluded.value, "
      "updated_at = excluded.updated_at, size_bytes = excluded.size_bytes",
      player, key, value, now, SizeOf(key, value));
  db.Execute("UPDATE players SET data_version = data_version + 1 WHERE player_id = ?", player);
}

int64_t AppendMailboxRecord(sql::Connection& db, const std::string& player, const std::string& mailbox,
                            const Json& record, int64_t now) {
  if (!IsMailboxKey(mailbox)) throw std::logic_error("not a mailbox: " + mailbox);
  int64_t seq = 0;
  {
    // One past the highest number the mailbox holds now: records 3 and 4 give 5, an empty mailbox
    // gives 1.
    auto next = db.Query("SELECT COALESCE(MAX(seq), 0) + 1 FROM mailbox_records WHERE player_id = ? AND mailbox = ?",
                         player, mailbox);
    next.Next();
    seq = next.Int(0);
  }
  db.Execute("INSERT INTO mailbox_records (player_id, mailbox, seq, record, added_at) VALUES (?, ?, ?, ?, ?)", player,
             mailbox, seq, record.dump(), now);
  // A new record counts as a change of the data, otherwise a client sending
  // IfChangedFromDataVersion would not see it.
  db.Execute("UPDATE players SET data_version = data_version + 1 WHERE player_id = ?", player);
  return seq;
}

bool MailboxHolds(sql::Connection& db, const std::string& player, const std::string& mailbox, const Json& record) {
  // Compares the dump() text, the form in which AppendMailboxRecord stores a record. Equal meaning
  // is not enough: a member holding 1 does not match one holding 1.0.
  auto row = db.Query("SELECT 1 FROM mailbox_records WHERE player_id = ? AND mailbox = ? AND record = ?", player, mailbox,
                      record.dump());
  return row.Next();
}

int RemoveMailboxRecords(sql::Connection& db, const std::string& player, const std::string& mailbox,
                         const Json& record) {
  const int removed = db.Execute("DELETE FROM mailbox_records WHERE player_id = ? AND mailbox = ? AND record = ?",
                                 player, mailbox, record.dump());
  // The version rises only if something was removed, so a call without a match does not make
  // clients fetch the same data again.
  if (removed > 0) db.Execute("UPDATE players SET data_version = data_version + 1 WHERE player_id = ?", player);
  return removed;
}

Json GetUserData(Context& ctx, const Json& body) {
  const auto keys = fields::OptionalStringList(body, "Keys", 1000, static_cast<size_t>(ctx.settings.maxKeyLength));
  const int64_t version = DataVersion(ctx.db, ctx.player());
  const auto ifChangedFrom = fields::OptionalInt(body, "IfChangedFromDataVersion");
  // At version 7, a client that states 7 gets an empty Data, and one that states 6 gets the
  // records. The short answer skips DataRecords, so the mailbox marks stay where they are.
  if (ifChangedFrom && version <= *ifChangedFrom) return Json{{"Data", Json::object()}, {"DataVersion", version}};
  return Json{{"Data", DataRecords(ctx, keys)}, {"DataVersion", version}};
}

Json UpdateUserData(Context& ctx, const Json& body) {
  const Settings& settings = ctx.settings;
  // Applies to every key written by the request. As the upsert below also sets it on existing
  // rows, a write that leaves Permission out turns a Public key Private.
  std::string permission = "Private";
  if (auto p = fields::OptionalString(body, "Permission", 16)) {
    if (*p != "Private" && *p != "Public") throw InvalidField("Permission", "Permission is Private or Public.");
    permission = *p;
  }

  std::vector<std::pair<std::string, std::string>> writes;
  std::vector<std::string> removals;
  if (body.contains("Data") && !body["Data"].is_null()) {
    const Json& data = body["Data"];
    if (!data.is_object()) throw InvalidField("Data", "The Data field must be an object of keys to strings.");
    if (data.size() > kMaxKeysPerWrite)
      throw BadRequest(ErrorCode::TooManyKeys,
                       "At most " + std::to_string(kMaxKeysPerWrite) + " keys may be written in one request.", "Data");
    for (const auto& [key, value] : data.items()) {
      CheckKey(settings, key, "Data");
      if (value.is_null()) {
        // A null value asks for removal. Mailboxes pass here although they are server keys,
        // because removal is how a client clears the records it has read; writing text to one is
        // refused further down.
        if (IsServerKey(key) && !IsMailboxKey(key)) throw ServerKeyRefused(key, "Data");
        removals.push_back(key);
        continue;
      }
      if (!value.is_string()) throw InvalidField("Data", "The value of " + Printable(key) + " must be a string.");
      if (IsServerKey(key)) throw ServerKeyRefused(key, "Data");
      const auto& text = value.get_ref<const std::string&>();
      if (static_cast<int>(text.size()) > settings.maxValueBytes)
        throw BadRequest(ErrorCode::DataLengthExceeded,
                         "The value of " + Printable(key) + " is longer than " + std::to_string(settings.maxValueBytes) +
                             " bytes.",
                         "Data");
      writes.emplace_back(key, text);
    }
  }
  if (auto keys = fields::OptionalStringList(body, "KeysToRemove", kMaxKeysPerWrite,
                                             static_cast<size_t>(settings.maxKeyLength))) {
    for (const auto& key : *keys) {
      CheckKey(settings, key, "KeysToRemove");
      if (IsServerKey(key) && !IsMailboxKey(key)) throw ServerKeyRefused(key, "KeysToRemove");
      removals.push_back(key);
    }
  }

  // A request that changes nothing gets the current version back and does not raise it.
  if (writes.empty() && removals.empty()) return Json{{"DataVersion", DataVersion(ctx.db, ctx.player())}};
  ctx.RequireWrite();
  // Taken before the writes, because the bounds below compare the totals from both sides of them.
  const Usage before = DataUsage(ctx.db, ctx.player());
  for (const auto& [key, value] : writes)
    ctx.db.Execute(
        "INSERT INTO user_data (player_id, data_key, value, permission, updated_at, size_bytes) "
        "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (player_id, data_key) DO UPDATE SET value = excluded.value, "
        "permission = excluded.permission, updated_at = excluded.updated_at, size_bytes = excluded.size_bytes",
        ctx.player(), key, value, permission, ctx.now, SizeOf(key, value));
  // Removals run after the writes, so a key that is both written in Data and named in KeysToRemove
  // ends up removed.
  for (const auto& key : removals) {
    if (IsMailboxKey(key)) DeleteShownMailboxRecords(ctx, key);
    else ctx.db.Execute("DELETE FROM user_data WHERE player_id = ? AND data_key = ?", ctx.player(), key);
  }
  // A write may not take the player past a bound, nor further past one (the server's own keys
  // count, and may have done so).
  const Usage after = DataUsage(ctx.db, ctx.player());
  // With a bound of 50 keys, going from 49 to 51 or from 52 to 53 is refused, while going from 52
  // to 51 passes, so a player above the bound can still shrink. The statements above have run by
  // now and nothing here reverts them; the transaction around the request has to when this throws.
  if (after.keys > settings.maxDataKeysPerPlayer && after.keys > before.keys)
    throw BadRequest(ErrorCode::TooManyKeys,
                     "A player holds at most " + std::to_string(settings.maxDataKeysPerPlayer) + " keys.", "Data");
  if (after.bytes > settings.maxDataBytesPerPlayer && after.bytes > before.bytes)
    throw BadRequest(ErrorCode::DataLengthExceeded,
                     "A player's keys and values hold at most " + std::to_string(settings.maxDataBytesPerPlayer) +
                         " bytes.",
                     "Data");
  // Raised once per request, however many keys it touched, and also when the removals matched no
  // row.
  ctx.db.Execute("UPDATE players SET data_version = data_version + 1 WHERE player_id = ?", ctx.player());
  return Json{{"DataVersion", DataVersion(ctx.db, ctx.player())}};
}

}  // namespace server
