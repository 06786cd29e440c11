#pragma once
// Filters of random joins: one to eight comparisons "PROP OP INT" joined by the word AND, where
// PROP is C0 or C1, OP one of = < <= > >=, INT a decimal 32-bit integer with an optional minus
// sign, one or more blanks between tokens, at most 256 characters. Anything else is refused.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server::relay {

struct Comparison {
  enum class Op { Eq, Lt, Le, Gt, Ge };
  std::string property;
  Op op = Op::Eq;
  int32_t value = 0;
};

struct Filter {
  std::vector<Comparison> comparisons;
  // True when every comparison holds; a property missing from `listed` makes its comparison false.
  bool Matches(const std::map<std::string, int32_t>& listed) const;
};

// The filter, or none with the reason in `error`.
std::optional<Filter> ParseFilter(std::string_view text, std::string* error = nullptr);

}  // namespace server::relay
