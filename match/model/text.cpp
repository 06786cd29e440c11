/*
 * Folds, trims and splits UTF-8 text. Folding and trimming work on bytes, while counting and
 * cutting by characters go to the engine's UTF-8 functions. Comparison without case folds both
 * texts and relies on folding keeping the byte length.
 */
#include "match/model/text.h"

#include "platform/engine/utf8.h"


std::string ToLowerText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 'A' && c <= 'Z') {
      out.push_back(static_cast<char>(c - 'A' + 'a'));
    } else if (c == 0xC3 && i + 1 < text.size()) {
      // U+00C0..U+00DE (but U+00D7, the multiplication sign) are 0xC3 0x80..0x9E.
      unsigned char n = static_cast<unsigned char>(text[i + 1]);
      out.push_back(static_cast<char>(c));
      // Within this range a capital lies 0x20 below its small letter: É (0xC3 0x89) becomes é
      // (0xC3 0xA9).
      out.push_back(static_cast<char>(n >= 0x80 && n <= 0x9E && n != 0x97 ? n + 0x20 : n));
      // The second byte is already written; reading it again would write it twice.
      ++i;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return ToLowerText(a) == ToLowerText(b);
}

std::string TrimText(std::string_view text) {
  const char* space = " \t\r\n\f\v";
  size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return "";
  size_t last = text.find_last_not_of(space);
  return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> SplitText(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  // An empty separator is found at once without moving `start` on, so the loop below would never
  // end.
  if (separator.empty()) {
    parts.emplace_back(text);
    return parts;
  }
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      // The rest is a part even when empty: "_12_7" split at "_" gives "", "12" and "7".
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

size_t CharacterCount(std::string_view text) { return engine::Utf8Length(text); }

std::string CharacterSubstring(std::string_view text, size_t start, size_t count) {
  return engine::Utf8Substring(text, start, count);
}

bool IsDecimalDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}
