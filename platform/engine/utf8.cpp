/*
 * Walks UTF-8 text one character at a time. Each function advances by LengthAt, so counting,
 * splitting and cutting agree on where characters begin.
 */
#include "platform/engine/utf8.h"

namespace engine {

namespace {
// Byte length of the character at i, cut to what is left of the text.
size_t LengthAt(std::string_view s, size_t i) {
  size_t n = Utf8SequenceLength(static_cast<unsigned char>(s[i]));
  // A lead byte 0xC3 at the very end asks for 2 bytes but has 1, so it counts as a single byte and
  // reads stay inside the text.
  return i + n > s.size() ? 1 : n;
}
}  // namespace

uint32_t Utf8Decode(std::string_view s, size_t i, size_t& length) {
  length = LengthAt(s, i);
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (length == 1) return c;
  // Drops the length bits of the lead byte. For C3 A9 the mask is 0x1F: 3 shifted by 6, plus 0x29,
  // gives 0xE9.
  uint32_t cp = c & (0xFF >> (length + 1));
  for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += LengthAt(s, i)) ++n;
  return n;
}

std::vector<std::string> Utf8Characters(std::string_view s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    size_t n = LengthAt(s, i);
    out.emplace_back(s.substr(i, n));
    i += n;
  }
  return out;
}

std::string Utf8Substring(std::string_view s, size_t start, size_t count) {
  size_t i = 0, index = 0;
  // A start past the end stops at the end and yields an empty string.
  while (i < s.size() && index < start) {
    i += LengthAt(s, i);
    ++index;
  }
  size_t from = i, taken = 0;
  while (i < s.size() && taken < count) {
    i += LengthAt(s, i);
    ++taken;
  }
  return std::string(s.substr(from, i - from));
}

std::string Utf8Prefix(std::string_view s, size_t count) { return Utf8Substring(s, 0, count); }

}  // namespace engine
