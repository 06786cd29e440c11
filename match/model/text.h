#pragma once
// Text helpers of the game's own names: case folding for name matching, trimming, and cutting
// by characters rather than bytes (texts are UTF-8).

#include <string>
#include <string_view>
#include <vector>

// Lower case of ASCII letters and of the Latin-1 letters (À to Þ); other characters unchanged.
std::string ToLowerText(std::string_view text);
// Equal once both are lower-cased as above.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Without leading and trailing white space.
std::string TrimText(std::string_view text);
// The texts between separators, empty ones included.
std::vector<std::string> SplitText(std::string_view text, std::string_view separator);
// Number of characters (code points) of a UTF-8 text.
size_t CharacterCount(std::string_view text);
// `count` characters from character `start` on (all the rest when count is npos); never cuts a
// character in two.
std::string CharacterSubstring(std::string_view text, size_t start, size_t count = std::string::npos);
// Whether the text is one or more decimal digits and no other character.
bool IsDecimalDigits(std::string_view text);
