#pragma once
// UTF-8 helpers: texts are UTF-8 everywhere; these count and cut them by characters (code
// points), never in the middle of one. A broken sequence counts as one character per byte.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Bytes of the character that starts with this byte (1 for a stray byte).
inline size_t Utf8SequenceLength(unsigned char lead) {
  return lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
}
// The code point at byte i; its length in bytes goes to `length`.
uint32_t Utf8Decode(std::string_view s, size_t i, size_t& length);
size_t Utf8Length(std::string_view s);
// Each character as its bytes.
std::vector<std::string> Utf8Characters(std::string_view s);
// The first `count` characters.
std::string Utf8Prefix(std::string_view s, size_t count);
// `count` characters from character `start` on (the rest when count is npos).
std::string Utf8Substring(std::string_view s, size_t start, size_t count = std::string::npos);

}  // namespace engine
