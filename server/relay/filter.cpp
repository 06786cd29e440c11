/*
 * Parses a filter's text into comparisons and tests listed properties against them. ParseFilter
 * cuts the text at blanks and reads the tokens by position, four at a time, so the token count
 * settles the shape before a token is looked at. The first failure ends the parse with its reason.
 */
#include "server/relay/filter.h"

#include <charconv>

namespace server::relay {

namespace {

constexpr size_t kMaxLength = 256;
constexpr size_t kMaxComparisons = 8;

std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

std::optional<Comparison::Op> ParseOp(std::string_view t) {
  if (t == "=") return Comparison::Op::Eq;
  if (t == "<") return Comparison::Op::Lt;
  if (t == "<=") return Comparison::Op::Le;
  if (t == ">") return Comparison::Op::Gt;
  if (t == ">=") return Comparison::Op::Ge;
  return std::nullopt;
}

// At most one leading minus and then digits: "-" and "+5" give none. from_chars reports overflow,
// so 2147483647 passes and 2147483648 does not.
std::optional<int32_t> ParseInt(std::string_view t) {
  const size_t digits = !t.empty() && t[0] == '-' ? 1 : 0;
  if (t.size() == digits) return std::nullopt;
  for (size_t i = digits; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

std::nullopt_t Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return std::nullopt;
}

}  // namespace

// Comparisons are joined by AND, so the first that fails decides; an empty list matches
// everything.
bool Filter::Matches(const std::map<std::string, int32_t>& listed) const {
  for (const Comparison& c : comparisons) {
    auto it = listed.find(c.property);
    if (it == listed.end()) return false;
    const int32_t v = it->second;
    bool ok = false;
    switch (c.op) {
      case Comparison::Op::Eq: ok = v == c.value; break;
      case Comparison::Op::Lt: ok = v < c.value; break;
      case Comparison::Op::Le: ok = v <= c.value; break;
      case Comparison::Op::Gt: ok = v > c.value; break;
      case Comparison::Op::Ge: ok = v >= c.value; break;
    }
    if (!ok) return false;
  }
  return true;
}

std::optional<Filter> ParseFilter(std::string_view text, std::string* error) {
  if (text.size() > kMaxLength) return Fail(error, "filter longer than 256 characters");
  // n comparisons and their n-1 joining words make 4n-1 tokens, hence the remainder of 3: "C0 = 5
  // AND C1 < 9" has 7.
  const std::vector<std::string_view> tokens = Tokens(text);
  // PROP OP INT (AND PROP OP INT)*
  if (tokens.empty() || tokens.size() % 4 != 3) return Fail(error, "filter is not a list of comparisons");
  Filter filter;
  for (size_t i = 0; i < tokens.size(); i += 4) {
    if (i > 0 && tokens[i - 1] != "AND") return Fail(error, "comparisons are joined by AND only");
    if (tokens[i] != "C0" && tokens[i] != "C1") return Fail(error, "unknown property");
    const auto op = ParseOp(tokens[i + 1]);
    if (!op) return Fail(error, "unknown operator");
    const auto value = ParseInt(tokens[i + 2]);
    if (!value) return Fail(error, "not a 32-bit integer");
    filter.comparisons.push_back({std::string(tokens[i]), *op, *value});
  }
  // The length limit does not imply this one: nine times "C0 = 1" joined by " AND " takes only 94
  // characters.
  if (filter.comparisons.size() > kMaxComparisons) return Fail(error, "more than eight comparisons");
  return filter;
}

}  // namespace server::relay
