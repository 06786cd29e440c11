/*
 * Signs players in, ties outside identities to them, and creates, describes and deletes their
 * accounts. A login checks the title id, turns its proof into a provider and subject pair, and
 * hands that to SignIn, which finds or creates the player and issues a session. Later requests
 * pass their ticket to Authenticate, which finds the session by the ticket's hash; linking,
 * display names and combined info then work on ctx.player(). The identities table joins these
 * paths: sign-in, link, unlink and id lookup all read or change its rows. Times are in
 * milliseconds and come from ctx.now, so one request sees a single moment.
 */
#include "server/accounts.h"

#include <algorithm>

#include "platform/services/identity_token.h"
#include "server/crypto.h"
#include "server/fields.h"
#include "server/friends.h"
#include "server/inventory.h"
#include "server/market.h"
#include "server/player_data.h"
#include "server/statistics.h"
#include "server/time_format.h"

namespace server {

namespace {

namespace identity = engine::services;

// These names are stored in identities.provider and matched by equality. Changing one would leave
// the existing rows of that provider unreachable.
constexpr const char* kCustom = "custom";
constexpr const char* kGoogle = "google";
constexpr const char* kGameCenter = "gamecenter";
constexpr const char* kFacebook = "facebook";
// Six characters, the three logo digits that WithOwnedLogo reads at positions 6 to 8, and twenty
// more: 29 in all. ValidDisplayName counts code points against it, not bytes.
constexpr size_t kMaxDisplayNameCharacters = 6 + 3 + 20;
// Lookup runs one query per id, so this also bounds the queries of a request.
constexpr size_t kMaxIdsPerLookup = 100;

// The keyed hash, not the custom id itself, is the subject stored in identities. With another key
// the same custom id gives another subject, so existing custom sign-ins would no longer find their
// players. A missing key is a setup error, hence the logic_error and not an answer about the
// request.
std::string CustomIdHash(const Settings& settings, const std::string& customId) {
  if (settings.customIdKey.empty()) throw std::logic_error("the custom-id key is missing");
  return HmacSha256Hex(settings.customIdKey, customId);
}

void CheckTitle(const Context& ctx, const Json& body) {
  const std::string title = fields::RequiredString(body, "TitleId", 64);
  if (title != ctx.settings.titleId) throw BadRequest(ErrorCode::InvalidTitleId, "Unknown title id.", "TitleId");
}

// Seconds to milliseconds, the unit of ctx.now and last_used: 3600 becomes 3,600,000.
int64_t IdleMs(const Settings& settings) { return settings.sessionIdleSeconds * 1000; }

// A new session; the ticket leaves the server only in this answer.
Json IssueSession(Context& ctx, const std::string& player, bool newlyCreated) {
  // Read before last_login is overwritten below, otherwise the answer would report the present
  // login as the previous one. A new account has last_login set to its creation time, so
  // newlyCreated leaves the field out.
  std::optional<int64_t> previousLogin;
  {
    auto row = ctx.db.Query("SELECT last_login FROM players WHERE player_id = ?", player);
    if (row.Next() && !newlyCreated) previousLogin = row.Int(0);
  }
  // Clears this player's expired sessions and leaves the live ones, so signing in on one device
  // does not sign out another. The bound agrees with Authenticate: with an idle limit of 1000, a
  // session last used at 5000 counts as expired in both places at 6000.
  ctx.db.Execute("DELETE FROM sessions WHERE player_id = ? AND last_used <= ?", player, ctx.now - IdleMs(ctx.settings));
  const std::string ticket = RandomHex(32);
  // The table holds the hash of the ticket; Authenticate hashes what it receives and searches for
  // that.
  ctx.db.Execute("INSERT INTO sessions (ticket_hash, player_id, created_at, last_used) VALUES (?, ?, ?, ?)",
                 Sha256Hex(ticket), player, ctx.now, ctx.now);
  ctx.db.Execute("UPDATE players SET last_login = ? WHERE player_id = ?", ctx.now, player);
  Json result{{"PlayFabId", player},
              {"SessionTicket", ticket},
              {"NewlyCreated", newlyCreated},
              {"SettingsForUser", {{"NeedsAttribution", false}, {"GatherDeviceInfo", false}, {"GatherFocusInfo", false}}}};
  if (previousLogin) result["LastLoginTime"] = FormatUtc(*previousLogin);
  return result;
}

// None when nobody holds this identity. Callers read that as "create", "refuse", "free to link" or
// "leave out", so it is not an error here.
std::optional<std::string> PlayerOfIdentity(sql::Connection& db, const char* provider, const std::string& subject) {
  auto row = db.Query("SELECT player_id FROM identities WHERE provider = ? AND subject = ?", provider, subject);
  if (!row.Next()) return std::nullopt;
  return row.Text(0);
}

void AddIdentity(sql::Connection& db, const char* provider, const std::string& subject, const std::string& player,
                 const std::string& name, int64_t now) {
  db.Execute("INSERT INTO identities (provider, subject, player_id, shown_name, linked_at) VALUES (?, ?, ?, ?, ?)",
             provider, subject, player, name, now);
}

// The common end of the logins that carry a proof. The subject must already be verified or hashed
// by the caller, since nothing here checks it again. An unknown identity is refused before
// anything is written unless createAccount is set; otherwise the account comes first and the
// identity row that points to it second.
Json SignIn(Context& ctx, const char* provider, const std::string& subject, const std::string& name,
            bool createAccount, const char* origination) {
  bool created = false;
  auto player = PlayerOfIdentity(ctx.db, provider, subject);
  if (!player) {
    if (!createAccount) throw BadRequest(ErrorCode::AccountNotFound, "User not found.");
    // The new player's statistics start in the versions the player reads next.
    RollSeasonVersions(ctx);
    player = CreateAccount(ctx.db, ctx.settings, ctx.now, origination);
    AddIdentity(ctx.db, provider, subject, *player, name, ctx.now);
    created = true;
    ctx.log.Info("accounts: new account " + *player + " (" + origination + ")");
  } else if (!name.empty()) {
    // Runs when the provider gave a name, so a renamed outside account is followed at the next
    // login. Custom and Game Center logins pass an empty name and leave the stored one alone.
    ctx.db.Execute("UPDATE identities SET shown_name = ? WHERE provider = ? AND subject = ?", name, provider, subject);
  }
  return IssueSession(ctx, *player, created);
}

// AccessToken wins when both fields are sent. With neither, the empty text goes on to the
// verification like any other token.
std::string PlatformToken(const Json& body) {
  if (auto token = fields::OptionalString(body, "AccessToken")) return *token;
  if (auto code = fields::OptionalString(body, "ServerAuthCode")) return *code;
  return {};
}

// Subject and name are taken from the verified claims, never from separate body fields. Both
// errors name AccessToken, even when the proof came in ServerAuthCode.
identity::IdentityClaims VerifiedClaims(const Context& ctx, const Json& body, identity::IdentityProvider provider) {
  const auto claims = identity::VerifyIdentityToken(PlatformToken(body), provider, ctx.settings.identityKey, ctx.now);
  if (!claims) {
    if (provider == identity::IdentityProvider::Google)
      throw BadRequest(ErrorCode::InvalidGoogleToken, "The Google token is not a valid sign-in proof.", "AccessToken");
    throw BadRequest(ErrorCode::InvalidFacebookToken, "The Facebook token is not a valid sign-in proof.",
                     "AccessToken");
  }
  return *claims;
}

// The Game Center player id, once its signature holds.
std::string VerifiedGameCenterId(const Context& ctx, const Json& body, const char* idField) {
  // The field differs by operation: a login sends "PlayerId", a link sends "GameCenterId".
  const std::string playerId = fields::RequiredString(body, idField, 256);
  identity::GameCenterProof proof;
  proof.playerId = playerId;
  const auto url = fields::OptionalString(body, "PublicKeyUrl", 1024);
  const auto salt = fields::OptionalString(body, "Salt", 1024);
  const auto signature = fields::OptionalString(body, "Signature", 4096);
  std::optional<int64_t> timestamp;
  // An explicit null counts as absent, the same as a missing field.
  if (body.contains("Timestamp") && !body["Timestamp"].is_null()) timestamp = fields::IntegerOf(body["Timestamp"]);
  // Empty texts are treated as missing. The details are gathered into one error, so a client that
  // left out both Salt and Signature learns of both at once.
  if (!url || !salt || !signature || !timestamp || url->empty() || salt->empty() || signature->empty()) {
    ApiError error(400, ErrorCode::InvalidGameCenterAuthRequest,
                   "A Game Center sign-in carries PublicKeyUrl, Salt, Signature and Timestamp.");
    if (!url || url->empty()) error.Detail("PublicKeyUrl", "The PublicKeyUrl field is required.");
    if (!salt || salt->empty()) error.Detail("Salt", "The Salt field is required.");
    if (!signature || signature->empty()) error.Detail("Signature", "The Signature field is required.");
    if (!timestamp) error.Detail("Timestamp", "The Timestamp field is required.");
    throw error;
  }
  proof.publicKeyUrl = *url;
  proof.salt = *salt;
  proof.signature = *signature;
  proof.timestampMs = *timestamp;
  // The proof is checked against the configured bundle id and the present time. The age limit is
  // set in seconds and passed in milliseconds.
  if (!identity::VerifyGameCenterProof(proof, ctx.settings.gameCenterBundleId, ctx.settings.identityKey, ctx.now,
                                       ctx.settings.identityMaxAgeSeconds * 1000))
    throw BadRequest(ErrorCode::GameCenterAuthenticationFailed, "The Game Center signature does not hold.");
  return playerId;
}

// Linking the same identity twice succeeds and merely refreshes the name. The owner of the
// identity is checked before the player's own links, so an identity held by someone else is
// reported as claimed even if this player already has one of that provider.
Json Link(Context& ctx, const char* provider, const std::string& subject, const std::string& name) {
  ctx.RequireWrite();
  if (const auto owner = PlayerOfIdentity(ctx.db, provider, subject)) {
    if (*owner != ctx.player())
      throw BadRequest(ErrorCode::LinkedAccountAlreadyClaimed, "That account is linked to another player.");
    ctx.db.Execute("UPDATE identities SET shown_name = ? WHERE provider = ? AND subject = ?", name, provider, subject);
    return Json::object();
  }
  // A player holds at most one identity per provider: with Google account A linked, linking Google
  // account B is refused and A stays.
  auto mine = ctx.db.Query("SELECT subject FROM identities WHERE player_id = ? AND provider = ?", ctx.player(), provider);
  if (mine.Next()) throw BadRequest(ErrorCode::AccountAlreadyLinked, "This player is linked to another such account.");
  AddIdentity(ctx.db, provider, subject, ctx.player(), name, ctx.now);
  return Json::object();
}

// Ids without a player are left out, so the answer can be shorter than the request: three ids with
// one unknown give two pairs. Each pair repeats its id, and callers must match by that and not by
// position.
Json Lookup(Context& ctx, const Json& body, const char* listField, const char* provider, const char* idMember) {
  const auto ids = fields::OptionalStringList(body, listField, kMaxIdsPerLookup, 256);
  if (!ids) throw InvalidField(listField, std::string("The ") + listField + " field is required.");
  Json pairs = Json::array();
  for (const auto& id : *ids)
    if (const auto player = PlayerOfIdentity(ctx.db, provider, id))
      pairs.push_back(Json{{idMember, id}, {"PlayFabId", *player}});
  return Json{{"Data", std::move(pairs)}};
}

Json AccountInfo(sql::Connection& db, const std::string& player) {
  auto row = db.Query(
      "SELECT created_at, first_login, last_login, display_name, origination FROM players WHERE player_id = ?", player);
  // An unknown player yields an empty object, not an error.
  if (!row.Next()) return Json::object();
  Json title{{"Origination", row.Text(4)},
             {"Created", FormatUtc(row.Int(0))},
             {"FirstLogin", FormatUtc(row.Int(1))},
             {"LastLogin", FormatUtc(row.Int(2))},
             {"isBanned", false}};
  // The column is NULL until the player first sets a name, and the field is then absent rather
  // than empty.
  if (auto name = row.OptionalText(3)) title["DisplayName"] = *name;
  Json info{{"PlayFabId", player}, {"Created", FormatUtc(row.Int(0))}, {"TitleInfo", title}, {"PrivateInfo", Json::object()}};
  auto links = db.Query("SELECT provider, subject, shown_name FROM identities WHERE player_id = ? ORDER BY provider",
                        player);
  while (links.Next()) {
    // A custom identity matches none of these branches, so its hash does not appear in the answer.
    const std::string provider = links.Text(0);
    if (provider == kGoogle) info["GoogleInfo"] = {{"GoogleId", links.Text(1)}, {"GoogleName", links.Text(2)}};
    if (provider == kGameCenter) info["GameCenterInfo"] = {{"GameCenterId", links.Text(1)}};
    if (provider == kFacebook) info["FacebookInfo"] = {{"FacebookId", links.Text(1)}, {"FullName", links.Text(2)}};
  }
  return info;
}

// Decodes one UTF-8 sequence; -1 when it is malformed.
int32_t NextCodePoint(const std::string& text, size_t& i) {
  // Needs i < text.size(). At least this byte is consumed even when the sequence is malformed,
  // which is what lets the loops over a name end.
  const auto c = static_cast<unsigned char>(text[i++]);
  if (c < 0x80) return c;
  // The number of continuation bytes that follow, from the lead byte. 0x80 to 0xBF is a
  // continuation byte without a lead and gives -1; leads above 0xF4 could only encode values past
  // the Unicode range.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0 || c > 0xF4) return -1;
  // The shift keeps just the payload bits of the lead: 0x1F for one extra byte, 0x0F for two, 0x07
  // for three. For E2 82 AC that leaves 2, then 0x82 after the second byte and 0x20AC after the
  // third.
  int32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The text ends inside a sequence.
    if (i >= text.size()) return -1;
    const auto next = static_cast<unsigned char>(text[i++]);
    if ((next & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (next & 0x3F);
  }
  // The smallest value that needs each length, indexed by the extra bytes. It refuses overlong
  // forms: C0 80 decodes to 0, below 0x80. The surrogate range and values past 0x10FFFF are
  // refused in the same test.
  static const int32_t smallest[] = {0, 0x80, 0x800, 0x10000};
  if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

// Format characters (general category Cf): direction marks, embeddings, overrides and isolates,
// joiners, invisible operators and the like, which change how the text around them shows.
bool IsFormatCharacter(int32_t cp) {
  // Both ends of a range are included. The scan goes through them one by one, so a new range may
  // stand anywhere.
  static constexpr std::pair<int32_t, int32_t> kRanges[] = {
      {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
      {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
      {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
      {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
      {0xE0020, 0xE007F},
  };
  for (const auto& [first, last] : kRanges)
    if (cp >= first && cp <= last) return true;
  return false;
}

}  // namespace

// Works on the whole name and stops at the first refused character. The empty name passes the loop
// and fails on the count.
bool ValidDisplayName(const std::string& name) {
  size_t count = 0;
  for (size_t i = 0; i < name.size();) {
    // Malformed input comes back as -1, which the test for values below 0x20 refuses along with
    // the control characters.
    const int32_t cp = NextCodePoint(name, i);
    // Other devices read a logo name after a "|".
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || cp == '|' || IsFormatCharacter(cp))
      return false;
    ++count;
  }
  return count >= 1 && count <= kMaxDisplayNameCharacters;
}

namespace {

// The starting logo, which every player has without a grant.
constexpr int kStartingLogo = 19;

// Other devices read the logo of a name of more than ten characters from characters 6 to 8; a
// logo the player does not own reads there as the starting logo.
std::string WithOwnedLogo(sql::Connection& db, const std::string& player, const std::string& name) {
  // The byte offset at which each character starts. Characters may take several bytes, so
  // positions 6 to 9 cannot be used as byte offsets directly.
  std::vector<size_t> starts;
  for (size_t i = 0; i < name.size();) {
    starts.push_back(i);
    NextCodePoint(name, i);
  }
  // From here on there are at least eleven characters, so starts[9], the end of the logo digits,
  // exists.
  if (starts.size() <= 10) return name;
  const size_t from = starts[6], to = starts[9];
  const std::string digits = name.substr(from, to - from);
  // The size is in bytes, so three characters of which one is not ASCII fail here. Three ASCII
  // digits also mean that stoi below can neither throw nor overflow.
  if (digits.size() != 3 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return name;
  // In "Player007Rest" the digits are "007", so the item looked for is 10007. If the player owns
  // it the name stays as it is; if not, it becomes "Player019Rest".
  const int logo = std::stoi(digits);
  if (logo == kStartingLogo) return name;
  auto owned = db.Query("SELECT 1 FROM inventory_items WHERE player_id = ? AND item_id = ? LIMIT 1", player,
                        std::to_string(10000 + logo));
  if (owned.Next()) return name;
  // Three digits and the terminating zero. The replacement is as long as what it replaces, so the
  // character count checked earlier still holds.
  char fallback[4];
  std::snprintf(fallback, sizeof fallback, "%03d", kStartingLogo);
  return name.substr(0, from) + fallback + name.substr(to);
}

}  // namespace

// None when the row is absent. CustomIdHash does not read this row; it takes its key from the
// settings.
std::optional<std::string> StoredCustomIdKey(sql::Connection& db) {
  auto row = db.Query("SELECT value FROM meta WHERE name = 'custom_id_key'");
  if (!row.Next()) return std::nullopt;
  return row.Text(0);
}

// Deleting an absent row is not an error, so this can be repeated.
void ForgetStoredCustomIdKey(sql::Connection& db) { db.Execute("DELETE FROM meta WHERE name = 'custom_id_key'"); }

bool PlayerExists(sql::Connection& db, const std::string& player) {
  auto row = db.Query("SELECT 1 FROM players WHERE player_id = ?", player);
  return row.Next();
}

// Makes the player with starter items, ticket balance and statistics, but no identity. The caller
// has to add one, as SignIn does, or no login can reach the account.
std::string CreateAccount(sql::Connection& db, const Settings& settings, int64_t now, const std::string& origination) {
  std::string player;
  // Drawn again for as long as the id is already taken.
  do player = RandomHex(8, true);
  while (PlayerExists(db, player));
  db.Execute(
      "INSERT INTO players (player_id, created_at, first_login, last_login, display_name, origination, data_version) "
      "VALUES (?, ?, ?, ?, NULL, ?, 0)",
      player, now, now, now, origination);
  // Without the starter bundle in the catalogue the account is still created, just without its
  // items and without a grant record.
  if (const auto starter = FindCatalogItem(db, kStarterBundle)) {
    GrantCatalogItem(db, player, *starter, now, "starter bundle");
    RecordGrant(db, player, "starter", kStarterBundle, now);
  }
  // With no starting tickets the row is inserted directly with 0, so the balance has a row in that
  // case too.
  if (settings.startingTickets > 0)
    AddCurrency(db, player, kTickets, settings.startingTickets, "starting balance", now);
  else
    db.Execute("INSERT INTO currency_balances (player_id, currency, balance) VALUES (?, ?, 0)", player, kTickets);
  StartStatisticsAtZero(db, player, now);
  return player;
}

void DeleteAccount(sql::Connection& db, const std::string& player) {
  // The market entries first: an offer holds an instance of the inventory.
  RemoveMarketEntries(db, player);
  RemoveInvitations(db, player);
  // The order matters at both ends: mailbox deliveries are found through the player's sessions and
  // must go before them, and the player row goes last. Friendships and trades appear twice because
  // the player can stand on either side. The loop binds the player once, so each statement must
  // have exactly one placeholder. A new table with rows per player needs its own entry here.
  static const char* const kTables[] = {
      "DELETE FROM mailbox_deliveries WHERE ticket_hash IN (SELECT ticket_hash FROM sessions WHERE player_id = ?)",
      "DELETE FROM sessions WHERE player_id = ?",
      "DELETE FROM identities WHERE player_id = ?",
      "DELETE FROM user_data WHERE player_id = ?",
      "DELETE FROM mailbox_records WHERE player_id = ?",
      "DELETE FROM statistic_values WHERE player_id = ?",
      "DELETE FROM statistic_updates WHERE player_id = ?",
      "DELETE FROM currency_balances WHERE player_id = ?",
      "DELETE FROM currency_ledger WHERE player_id = ?",
      "DELETE FROM inventory_items WHERE player_id = ?",
      "DELETE FROM item_grants WHERE player_id = ?",
      "DELETE FROM daily_bonus WHERE player_id = ?",
      "DELETE FROM player_events WHERE player_id = ?",
      "DELETE FROM push_registrations WHERE player_id = ?",
      "DELETE FROM friendships WHERE player_id = ?",
      "DELETE FROM friendships WHERE friend_id = ?",
      "DELETE FROM realtime_tokens WHERE player_id = ?",
      "DELETE FROM purchases WHERE player_id = ?",
      "DELETE FROM orders WHERE player_id = ?",
      "DELETE FROM market_trades WHERE player_id = ?",
      "DELETE FROM market_trades WHERE other_id = ?",
      "DELETE FROM players WHERE player_id = ?",
  };
  for (const char* statement : kTables) db.Execute(statement, player);
}

// Gives the session of a ticket or throws a 401. A missing ticket has its own code, while an
// unknown and an expired one share code and message, so the answer does not tell which it was.
Session Authenticate(Context& ctx, const std::string& ticket) {
  if (ticket.empty())
    throw ApiError(401, ErrorCode::NotAuthenticated, "This operation needs the session ticket of a signed-in player.");
  Session session{Sha256Hex(ticket), {}};
  int64_t lastUsed = 0;
  {
    auto row = ctx.db.Query("SELECT player_id, last_used FROM sessions WHERE ticket_hash = ?", session.ticketHash);
    if (!row.Next()) throw ApiError(401, ErrorCode::InvalidSessionTicket, "The session ticket is unknown or expired.");
    session.playerId = row.Text(0);
    lastUsed = row.Int(1);
  }
  const int64_t idle = IdleMs(ctx.settings);
  // A session exactly as old as the limit is already expired. Its row is not deleted here; the
  // player's next login does that.
  if (ctx.now - lastUsed >= idle)
    throw ApiError(401, ErrorCode::InvalidSessionTicket, "The session ticket is unknown or expired.");
  // The idle time is refreshed in steps, so that most reads stay reads.
  if (ctx.now - lastUsed >= std::min<int64_t>(60'000, idle / 10)) {
    // With an idle limit of one hour the step is min(60,000, 360,000), one minute; with five
    // minutes it is 30 seconds. Since last_used can lag by nearly one step, a session may expire
    // that much sooner after its latest request than the full limit.
    ctx.RequireWrite();
    ctx.db.Execute("UPDATE sessions SET last_used = ? WHERE ticket_hash = ?", ctx.now, session.ticketHash);
  }
  return session;
}

// The custom id is itself the proof: whoever presents it gets the session. CreateAccount is off
// unless the body sets it, so an unknown id is refused by default.
Json LoginWithCustomID(Context& ctx, const Json& body) {
  CheckTitle(ctx, body);
  const std::string customId = fields::RequiredString(body, "CustomId", 256);
  const bool create = fields::OptionalBool(body, "CreateAccount", false);
  return SignIn(ctx, kCustom, CustomIdHash(ctx.settings, customId), "", create, "CustomId");
}

// The claims are verified before SignIn, so a bad token can neither create an account nor reveal
// whether one exists.
Json LoginWithGoogleAccount(Context& ctx, const Json& body) {
  CheckTitle(ctx, body);
  const auto claims = VerifiedClaims(ctx, body, identity::IdentityProvider::Google);
  return SignIn(ctx, kGoogle, claims.subject, claims.name, fields::OptionalBool(body, "CreateAccount", false), "Google");
}

// No name comes with the proof, hence the empty one, which SignIn does not store over an existing
// name.
Json LoginWithGameCenter(Context& ctx, const Json& body) {
  CheckTitle(ctx, body);
  const std::string playerId = VerifiedGameCenterId(ctx, body, "PlayerId");
  return SignIn(ctx, kGameCenter, playerId, "", fields::OptionalBool(body, "CreateAccount", false), "GameCenter");
}

Json LoginWithFacebook(Context& ctx, const Json& body) {
  CheckTitle(ctx, body);
  const auto claims = VerifiedClaims(ctx, body, identity::IdentityProvider::Facebook);
  // A Facebook identity only reaches an account it was linked to.
  return SignIn(ctx, kFacebook, claims.subject, claims.name, false, "Facebook");
}

// The title id is still checked first, so a wrong title gets the same answer as at the other
// logins. After that the request is always refused.
Json LoginWithPlayFab(Context& ctx, const Json& body) {
  CheckTitle(ctx, body);
  throw BadRequest(ErrorCode::AccountNotFound, "User not found: no account here signs in with a password.");
}

// The link operations act on the session's player and take the subject from a verified proof.
// Unlike the logins they do not check a TitleId.
Json LinkGoogleAccount(Context& ctx, const Json& body) {
  const auto claims = VerifiedClaims(ctx, body, identity::IdentityProvider::Google);
  return Link(ctx, kGoogle, claims.subject, claims.name);
}

Json LinkGameCenterAccount(Context& ctx, const Json& body) {
  return Link(ctx, kGameCenter, VerifiedGameCenterId(ctx, body, "GameCenterId"), "");
}

Json LinkFacebookAccount(Context& ctx, const Json& body) {
  const auto claims = VerifiedClaims(ctx, body, identity::IdentityProvider::Facebook);
  return Link(ctx, kFacebook, claims.subject, claims.name);
}

// The number of deleted rows tells whether there was a link, so no query is needed beforehand.
// Facebook sign-in never creates an account, so a later one with this identity is refused until it
// is linked again.
Json UnlinkFacebookAccount(Context& ctx, const Json&) {
  ctx.RequireWrite();
  if (ctx.db.Execute("DELETE FROM identities WHERE player_id = ? AND provider = ?", ctx.player(), kFacebook) == 0)
    throw BadRequest(ErrorCode::AccountNotLinked, "No Facebook account is linked to this player.");
  return Json::object();
}

// This and the two lookups after it differ in the name of the list, the provider and the member
// that carries the id back.
Json GetPlayFabIDsFromGoogleIDs(Context& ctx, const Json& body) {
  return Lookup(ctx, body, "GoogleIDs", kGoogle, "GoogleId");
}

Json GetPlayFabIDsFromGameCenterIDs(Context& ctx, const Json& body) {
  return Lookup(ctx, body, "GameCenterIDs", kGameCenter, "GameCenterId");
}

Json GetPlayFabIDsFromFacebookIDs(Context& ctx, const Json& body) {
  return Lookup(ctx, body, "FacebookIDs", kFacebook, "FacebookId");
}

Json UpdateUserTitleDisplayName(Context& ctx, const Json& body) {
  // 256 leaves room for the longest valid name: 29 characters of four bytes are 116. The real
  // limit is the one in ValidDisplayName.
  const std::string name = fields::RequiredString(body, "DisplayName", 256);
  if (!ValidDisplayName(name))
    throw InvalidField("DisplayName",
                       "A display name has 1 to 29 characters and no \"|\", control or format characters.");
  ctx.RequireWrite();
  // The logo is checked against the inventory at this moment and not again when the name is read.
  const std::string stored = WithOwnedLogo(ctx.db, ctx.player(), name);
  ctx.db.Execute("UPDATE players SET display_name = ? WHERE player_id = ?", stored, ctx.player());
  // The answer carries the stored name, which can differ from the one sent in its logo digits, so
  // a client should show this one.
  return Json{{"DisplayName", stored}};
}

// Each section is included unless its flag is sent as false, so an empty body gets everything.
Json GetUserCombinedInfo(Context& ctx, const Json& body) {
  // The player is the session's; a PlayFabId in the body names nobody else here.
  Json result{{"PlayFabId", ctx.player()}};
  if (fields::OptionalBool(body, "GetAccountInfo", true)) result["AccountInfo"] = AccountInfo(ctx.db, ctx.player());
  if (fields::OptionalBool(body, "GetInventory", true)) result["Inventory"] = InventoryJson(ctx.db, ctx.player());
  if (fields::OptionalBool(body, "GetVirtualCurrency", true)) {
    result["VirtualCurrency"] = CurrencyJson(ctx.db, ctx.player());
    result["VirtualCurrencyRechargeTimes"] = Json::object();
  }
  if (fields::OptionalBool(body, "GetUserData", true)) {
    const auto keys =
        fields::OptionalStringList(body, "UserDataKeys", 1000, static_cast<size_t>(ctx.settings.maxKeyLength));
    result["Data"] = DataRecords(ctx, keys);
    result["DataVersion"] = DataVersion(ctx.db, ctx.player());
  }
  if (fields::OptionalBool(body, "GetReadOnlyData", true)) {
    // Always empty with version 0: nothing here is read from the database.
    result["ReadOnlyData"] = Json::object();
    result["ReadOnlyDataVersion"] = 0;
  }
  return result;
}

}  // namespace server
