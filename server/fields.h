#pragma once
// Reading the members of a request body; a member of the wrong kind is a 400 InvalidParams
// naming the member.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/errors.h"

namespace server::fields {

std::optional<std::string> OptionalString(const Json& body, const char* name, size_t maxLength = 4096);
std::string RequiredString(const Json& body, const char* name, size_t maxLength = 4096);
bool OptionalBool(const Json& body, const char* name, bool fallback);
std::optional<int64_t> OptionalInt(const Json& body, const char* name);
std::optional<std::vector<std::string>> OptionalStringList(const Json& body, const char* name, size_t maxItems,
                                                           size_t maxLength = 4096);
// A number, or a text holding a decimal number (the client sends numbers as texts); none for
// anything else or a number outside the 64-bit signed range.
std::optional<int64_t> IntegerOf(const Json& value);

// The deepest nesting of arrays and objects that a request may hold.
inline constexpr int kMaxJsonDepth = 64;
// Whether JSON text nests its arrays and objects at most maxDepth deep (texts skipped). Checked
// before parsing, since copying or writing out a deeper value recurses as deep as it nests.
bool NestingWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace server::fields
