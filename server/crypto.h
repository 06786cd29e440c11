#pragma once
// Random identifiers and hashes of secrets.

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

// Hexadecimal text of n random bytes from the system's cryptographic generator (2n digits).
std::string RandomHex(size_t bytes, bool upper = false);
std::string RandomBytes(size_t bytes);
// A uniform index below n (n > 0) from the same generator.
size_t RandomIndex(size_t n);
std::string Sha256Hex(std::string_view data);
std::string HmacSha256Hex(std::string_view key, std::string_view data);
std::string ToHex(std::string_view bytes, bool upper = false);

}  // namespace server
