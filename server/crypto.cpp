/*
 * Wraps OpenSSL's random generator and digests and gives the results as bytes, hexadecimal text or
 * an index; all randomness here comes through RandomBytes, which throws rather than return
 * unfilled bytes.
 */
#include "server/crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <stdexcept>

#include "platform/services/identity_token.h"

namespace server {

std::string ToHex(std::string_view bytes, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Read as unsigned, since a negative char would index outside the digits. 0xAF gives "af".
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string RandomBytes(size_t bytes) {
  std::string out(bytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(bytes)) != 1)
    throw std::runtime_error("the random generator failed");
  return out;
}

std::string RandomHex(size_t bytes, bool upper) { return ToHex(RandomBytes(bytes), upper); }

std::string Sha256Hex(std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), out, &length, EVP_sha256(), nullptr);
  return ToHex(std::string_view(reinterpret_cast<const char*>(out), length));
}

std::string HmacSha256Hex(std::string_view key, std::string_view data) {
  return ToHex(engine::services::HmacSha256(key, data));
}

size_t RandomIndex(size_t n) {
  // The largest multiple of n that fits; draws at or above it are repeated, or low indexes would
  // come up more often. With one byte and n = 10 the bound would be 250, and 250 to 255 would be
  // drawn again.
  const uint64_t bound = UINT64_MAX - UINT64_MAX % n;
  for (;;) {
    const std::string bytes = RandomBytes(8);
    uint64_t v = 0;
    for (unsigned char c : bytes) v = (v << 8) | c;
    if (v < bound) return static_cast<size_t>(v % n);
  }
}

}  // namespace server
