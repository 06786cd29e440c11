#pragma once
// Accounts, sign-ins, sessions and platform links.
//
// A backend id is 16 random hexadecimal digits. Custom ids are kept only as keyed hashes and
// session tickets only as hashes. A sign-in through a platform needs a proof signed with the key
// shared with the local platform stand-ins; a bare platform id is refused.

#include <optional>
#include <string>

#include "server/context.h"

namespace server {

// The session of a ticket, or a 401 ApiError. Refreshes the session's idle time.
Session Authenticate(Context& ctx, const std::string& ticket);

// Makes the account with its starter bundle, currency and every statistic at 0; returns its backend id.
std::string CreateAccount(sql::Connection& db, const Settings& settings, int64_t now, const std::string& origination);
// Removes every row of the player: its account, data, market entries (their instances with the
// inventory), invitations both ways and the mailbox records of others that name it.
void DeleteAccount(sql::Connection& db, const std::string& player);
bool PlayerExists(sql::Connection& db, const std::string& player);
// The custom-id key that databases made before the key moved to the settings still hold.
std::optional<std::string> StoredCustomIdKey(sql::Connection& db);
void ForgetStoredCustomIdKey(sql::Connection& db);

Json LoginWithCustomID(Context& ctx, const Json& body);
Json LoginWithGoogleAccount(Context& ctx, const Json& body);
Json LoginWithGameCenter(Context& ctx, const Json& body);
Json LoginWithFacebook(Context& ctx, const Json& body);
Json LoginWithPlayFab(Context& ctx, const Json& body);

Json LinkGoogleAccount(Context& ctx, const Json& body);
Json LinkGameCenterAccount(Context& ctx, const Json& body);
Json LinkFacebookAccount(Context& ctx, const Json& body);
Json UnlinkFacebookAccount(Context& ctx, const Json& body);

Json GetPlayFabIDsFromGoogleIDs(Context& ctx, const Json& body);
Json GetPlayFabIDsFromGameCenterIDs(Context& ctx, const Json& body);
Json GetPlayFabIDsFromFacebookIDs(Context& ctx, const Json& body);

Json UpdateUserTitleDisplayName(Context& ctx, const Json& body);
Json GetUserCombinedInfo(Context& ctx, const Json& body);

// Display names: 1 to 29 characters (six of the backend id, three of the logo, twenty of the
// name), no control or format characters (direction overrides and the like), valid UTF-8.
bool ValidDisplayName(const std::string& name);

}  // namespace server
