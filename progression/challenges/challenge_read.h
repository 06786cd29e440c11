#pragma once
// Readers of definition members shared by the definitions and the configuration: absent members
// keep the field, a value of the wrong JSON type throws ChallengeReadError naming the member.

#include <optional>
#include <string>

#include "progression/challenges/challenge.h"

namespace challengeread {

bool EqualsIgnoreCase(const std::string& a, const std::string& b);
// The message of a name that is not in an enumeration.
std::string NotFound(const std::string& value);
// The whole text as a decimal integer (an optional sign).
std::optional<int> IntFromText(const std::string& text);
// A JSON integer, a whole JSON number or a text holding an integer.
std::optional<int> IntOf(const ChallengeData& value);
// A text as it is, any other value as its JSON text.
std::string TextOf(const ChallengeData& value);
const ChallengeData* Find(const ChallengeData& data, const std::string& key);

void ReadString(const ChallengeData& data, const std::string& key, std::string& out);
// A JSON boolean only.
void ReadBool(const ChallengeData& data, const std::string& key, bool& out);
// A boolean, a number (not 0 is true) or the words true and false.
void ReadLenientBool(const ChallengeData& data, const std::string& key, bool& out);
void ReadInt(const ChallengeData& data, const std::string& key, int& out);

}  // namespace challengeread
