#include "platform/services/identity_token.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <nlohmann/json.hpp>

namespace engine::services {

namespace {

constexpr const char* kStandard = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr const char* kUrl = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int DecodeChar(char c, bool url) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (url ? c == '-' : c == '+') return 62;
  if (url ? c == '_' : c == '/') return 63;
  return -1;
}

std::optional<IdentityProvider> ProviderFromName(std::string_view name) {
  if (name == "google") return IdentityProvider::Google;
  if (name == "facebook") return IdentityProvider::Facebook;
  return std::nullopt;
}

}  // namespace

const char* IdentityProviderName(IdentityProvider provider) {
  switch (provider) {
    case IdentityProvider::Google: return "google";
    case IdentityProvider::Facebook: return "facebook";
  }
  return "?";
}

std::string HmacSha256(std::string_view key, std::string_view message) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
       message.size(), out, &length);
  return std::string(reinterpret_cast<const char*>(out), length);
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Base64Encode(std::string_view bytes, bool url) {
  const char* alphabet = url ? kUrl : kStandard;
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += alphabet[(v >> 6) & 63];
    out += alphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    uint32_t v = uint8_t(bytes[i]) << 16;
    if (rest == 2) v |= uint8_t(bytes[i + 1]) << 8;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    if (rest == 2) out += alphabet[(v >> 6) & 63];
    if (!url) out.append(rest == 1 ? "==" : "=");
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text, bool url) {
  if (!url) {
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  }
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() * 3 / 4);
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    const int v = DecodeChar(c, url);
    if (v < 0) return std::nullopt;
    buffer = (buffer << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += char((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

std::string SignIdentityToken(const IdentityClaims& claims, std::string_view key) {
  nlohmann::json body = {
      {"sub", claims.subject}, {"name", claims.name}, {"iat", claims.issuedAtMs}, {"exp", claims.expiresAtMs}};
  std::string signedPart = std::string("v1.") + IdentityProviderName(claims.provider) + "." +
                           Base64Encode(body.dump(), true);
  return signedPart + "." + Base64Encode(HmacSha256(key, signedPart), true);
}

std::optional<IdentityClaims> VerifyIdentityToken(std::string_view token, IdentityProvider expected,
                                                  std::string_view key, int64_t nowMs) {
  if (token.size() > 4096) return std::nullopt;
  const size_t lastDot = token.rfind('.');
  if (lastDot == std::string_view::npos) return std::nullopt;
  const std::string_view signedPart = token.substr(0, lastDot);
  const auto mac = Base64Decode(token.substr(lastDot + 1), true);
  if (!mac || !ConstantTimeEquals(*mac, HmacSha256(key, signedPart))) return std::nullopt;

  const size_t first = signedPart.find('.');
  const size_t second = first == std::string_view::npos ? first : signedPart.find('.', first + 1);
  if (second == std::string_view::npos || signedPart.substr(0, first) != "v1") return std::nullopt;
  const auto provider = ProviderFromName(signedPart.substr(first + 1, second - first - 1));
  if (!provider || *provider != expected) return std::nullopt;
  const auto payload = Base64Decode(signedPart.substr(second + 1), true);
  if (!payload) return std::nullopt;

  const nlohmann::json body = nlohmann::json::parse(*payload, nullptr, false);
  if (!body.is_object() || !body.contains("sub") || !body["sub"].is_string() || !body.contains("iat") ||
      !body["iat"].is_number_integer() || !body.contains("exp") || !body["exp"].is_number_integer())
    return std::nullopt;
  IdentityClaims claims;
  claims.provider = *provider;
  claims.subject = body["sub"].get<std::string>();
  if (body.contains("name") && body["name"].is_string()) claims.name = body["name"].get<std::string>();
  claims.issuedAtMs = body["iat"].get<int64_t>();
  claims.expiresAtMs = body["exp"].get<int64_t>();
  if (claims.subject.empty() || nowMs < claims.issuedAtMs || nowMs >= claims.expiresAtMs) return std::nullopt;
  return claims;
}

namespace {

std::string GameCenterMessage(std::string_view playerId, std::string_view bundleId, int64_t timestampMs,
                              std::string_view saltBytes) {
  std::string message(playerId);
  message += bundleId;
  const auto t = static_cast<uint64_t>(timestampMs);
  for (int shift = 56; shift >= 0; shift -= 8) message += char((t >> shift) & 0xFF);
  message += saltBytes;
  return message;
}

}  // namespace

GameCenterProof SignGameCenterProof(std::string_view playerId, std::string_view bundleId, std::string_view key,
                                    int64_t timestampMs, std::string_view saltBytes) {
  GameCenterProof proof;
  proof.playerId = std::string(playerId);
  proof.publicKeyUrl = kLocalPublicKeyUrl;
  proof.salt = Base64Encode(saltBytes, false);
  proof.timestampMs = timestampMs;
  proof.signature = Base64Encode(HmacSha256(key, GameCenterMessage(playerId, bundleId, timestampMs, saltBytes)), false);
  return proof;
}

bool VerifyGameCenterProof(const GameCenterProof& proof, std::string_view bundleId, std::string_view key,
                           int64_t nowMs, int64_t maxAgeMs) {
  if (proof.playerId.empty() || proof.publicKeyUrl != kLocalPublicKeyUrl) return false;
  const auto salt = Base64Decode(proof.salt, false);
  const auto signature = Base64Decode(proof.signature, false);
  if (!salt || salt->size() < 8 || !signature) return false;
  const int64_t age = nowMs - proof.timestampMs;
  if (age > maxAgeMs || age < -maxAgeMs) return false;
  return ConstantTimeEquals(*signature,
                            HmacSha256(key, GameCenterMessage(proof.playerId, bundleId, proof.timestampMs, *salt)));
}

}  // namespace engine::services
