#pragma once
// Proofs of a platform sign-in, made by the local stand-ins of the platform services and checked
// by the local backend. Both sides share one HMAC-SHA256 key from the backend's settings.
//
// Google and Facebook sign-ins carry a token in their access-token field:
//   "v1.<provider>.<base64url(JSON claims)>.<base64url(HMAC of everything before the last dot)>"
// with the claims {"sub": platform id, "name": shown name, "iat": ms, "exp": ms}.
//
// Game Center sign-ins carry the fields of the service's signed identity (PublicKeyUrl, Salt,
// Signature, Timestamp). The signature is the HMAC of player id, bundle id, the timestamp as
// 8 bytes big-endian and the salt's bytes, in that order; the public-key address names the
// local key, since the stand-in has no certificate to publish.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::services {

enum class IdentityProvider { Google, Facebook };

const char* IdentityProviderName(IdentityProvider provider);

struct IdentityClaims {
  IdentityProvider provider = IdentityProvider::Google;
  std::string subject;  // the platform's player id
  std::string name;     // the platform's player name; may be empty
  int64_t issuedAtMs = 0;
  int64_t expiresAtMs = 0;
};

std::string SignIdentityToken(const IdentityClaims& claims, std::string_view key);

// The claims when the token is well formed, of that provider, signed with the key, and
// issuedAt <= now < expiresAt; none otherwise.
std::optional<IdentityClaims> VerifyIdentityToken(std::string_view token, IdentityProvider expected,
                                                  std::string_view key, int64_t nowMs);

// The public-key address that names the local signing key.
inline constexpr const char* kLocalPublicKeyUrl = "local:platform-identity/v1";

struct GameCenterProof {
  std::string playerId;
  std::string publicKeyUrl;
  std::string salt;       // base64
  std::string signature;  // base64
  int64_t timestampMs = 0;
};

// saltBytes: random bytes chosen by the signer (at least 8).
GameCenterProof SignGameCenterProof(std::string_view playerId, std::string_view bundleId, std::string_view key,
                                    int64_t timestampMs, std::string_view saltBytes);

// True when the address names the local key, the signature matches and the timestamp lies within
// maxAgeMs of now (either side).
bool VerifyGameCenterProof(const GameCenterProof& proof, std::string_view bundleId, std::string_view key,
                           int64_t nowMs, int64_t maxAgeMs);

// Helpers shared with the backend.
std::string HmacSha256(std::string_view key, std::string_view message);  // raw 32 bytes
bool ConstantTimeEquals(std::string_view a, std::string_view b);
std::string Base64Encode(std::string_view bytes, bool url);
std::optional<std::string> Base64Decode(std::string_view text, bool url);

}  // namespace engine::services
