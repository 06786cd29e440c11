/*
 * Checks that length, prefix, substring and splitting count whole characters and not bytes, and
 * that decoding reports the bytes it used.
 */
#include "platform/engine/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, CountsAndCutsByCharactersNeverInsideOne) {
  struct Case {
    std::string text;
    size_t length;
    std::string prefix2;
  } cases[] = {
      {"", 0, ""}, {"abc", 3, "ab"}, {"Éloïse", 6, "Él"}, {"€5", 2, "€5"}, {"🏒x", 2, "🏒x"},
      {std::string("\xC3", 1), 1, std::string("\xC3", 1)},  // a cut sequence counts as one byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(engine::Utf8Length(c.text), c.length);
    EXPECT_EQ(engine::Utf8Prefix(c.text, 2), c.prefix2);
  }
  // Start and count are characters: two are skipped, É (two bytes) and l.
  EXPECT_EQ(engine::Utf8Substring("Éloïse", 2, 2), "oï");
  EXPECT_EQ(engine::Utf8Characters("añ€"), (std::vector<std::string>{"a", "ñ", "€"}));
  size_t n = 0;
  EXPECT_EQ(engine::Utf8Decode("€", 0, n), 0x20ACu);
  EXPECT_EQ(n, 3u);
}

}  // namespace
