#pragma once
// Player data: a flat map of text keys to text values per player. Some keys belong to the server
// (clients read them, only server-side functions write them); three of those are mailboxes,
// whose value is the list of records the server appended, shown as one JSON list.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/context.h"

namespace server {

inline constexpr int kMaxKeysPerWrite = 10;

bool IsMailboxKey(std::string_view key);
// Keys that only the server writes (mailboxes included).
bool IsServerKey(std::string_view key);

// The records of the player's data, every key or the keys asked, as {key: {Value, LastUpdated,
// Permission}}. Mailbox keys appear when they hold records; what they showed is remembered for
// the session, so that its deletion removes only those records.
Json DataRecords(Context& ctx, const std::optional<std::vector<std::string>>& keys);
int64_t DataVersion(sql::Connection& db, const std::string& player);

// Writes of the server-side functions.
void SetServerData(sql::Connection& db, const std::string& player, const std::string& key, const std::string& value,
                   int64_t now);
// Appends one record to a mailbox; returns its sequence number.
int64_t AppendMailboxRecord(sql::Connection& db, const std::string& player, const std::string& mailbox,
                            const Json& record, int64_t now);

// Whether the mailbox holds a record of exactly that JSON text, and the removal of such records.
bool MailboxHolds(sql::Connection& db, const std::string& player, const std::string& mailbox, const Json& record);
int RemoveMailboxRecords(sql::Connection& db, const std::string& player, const std::string& mailbox,
                         const Json& record);

Json GetUserData(Context& ctx, const Json& body);
Json UpdateUserData(Context& ctx, const Json& body);

}  // namespace server
