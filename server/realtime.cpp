/*
 * Issues random tokens for the realtime relay and checks them when they are presented. Only the
 * hash is stored, so the token itself exists nowhere but in the answer to the client, and a check
 * hashes what it is given before comparing.
 */
#include "server/realtime.h"

#include "platform/services/identity_token.h"
#include "server/crypto.h"
#include "server/fields.h"

namespace server {

namespace {
constexpr size_t kMaxAppIdLength = 128;
}  // namespace

Json GetPhotonAuthenticationToken(Context& ctx, const Json& body) {
  const std::string appId = fields::RequiredString(body, "PhotonApplicationId", kMaxAppIdLength);
  ctx.RequireWrite();
  const std::string token = RandomHex(32);
  // Asking again for the same application id replaces the hash, so the earlier token stops working
  // at once.
  ctx.db.Execute(
      "INSERT INTO realtime_tokens (player_id, app_id, token_hash, expires_at) VALUES (?, ?, ?, ?) "
      "ON CONFLICT (player_id, app_id) DO UPDATE SET token_hash = excluded.token_hash, "
      "expires_at = excluded.expires_at",
      ctx.player(), appId, Sha256Hex(token), ctx.now + ctx.settings.realtimeTokenSeconds * 1000);
  // Clears the player's expired tokens for other applications. The bound matches the check below:
  // a token expiring at 5000 is already refused at 5000.
  ctx.db.Execute("DELETE FROM realtime_tokens WHERE player_id = ? AND expires_at <= ?", ctx.player(), ctx.now);
  return Json{{"PhotonCustomAuthenticationToken", token}};
}

std::optional<RealtimeGrant> CheckRealtimeToken(sql::Connection& db, const std::string& player,
                                                const std::string& token, int64_t nowMs) {
  if (token.empty()) return std::nullopt;
  const std::string hash = Sha256Hex(token);
  auto row = db.Query("SELECT app_id, token_hash, expires_at FROM realtime_tokens WHERE player_id = ?", player);
  // The caller does not name an application, so each of the player's tokens is tried and the
  // matching row tells which one it is for.
  while (row.Next())
    if (engine::services::ConstantTimeEquals(row.Text(1), hash) && row.Int(2) > nowMs)
      return RealtimeGrant{row.Text(0), row.Int(2)};
  return std::nullopt;
}

std::optional<RealtimeGrant> CheckRealtimeToken(Database& db, const std::string& player, const std::string& token,
                                                int64_t nowMs) {
  Database::Lease lease = db.Acquire();
  // Declared after the lease, so it is destroyed first and ends before the connection is given
  // back.
  sql::Transaction transaction(*lease, sql::TransactionKind::Read);
  return CheckRealtimeToken(*lease, player, token, nowMs);
}

}  // namespace server
