#include "server/fields.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace server::fields {

namespace {
bool Present(const Json& body, const char* name) { return body.contains(name) && !body[name].is_null(); }
}  // namespace

std::optional<std::string> OptionalString(const Json& body, const char* name, size_t maxLength) {
  if (!Present(body, name)) return std::nullopt;
  const Json& v = body[name];
  if (!v.is_string()) throw InvalidField(name, std::string("The ") + name + " field must be a string.");
  std::string text = v.get<std::string>();
  if (text.size() > maxLength)
    throw InvalidField(name, std::string("The ") + name + " field is longer than " + std::to_string(maxLength) +
                                 " bytes.");
  return text;
}

std::string RequiredString(const Json& body, const char* name, size_t maxLength) {
  auto text = OptionalString(body, name, maxLength);
  if (!text || text->empty()) throw InvalidField(name, std::string("The ") + name + " field is required.");
  return *text;
}

bool OptionalBool(const Json& body, const char* name, bool fallback) {
  if (!Present(body, name)) return fallback;
  const Json& v = body[name];
  if (!v.is_boolean()) throw InvalidField(name, std::string("The ") + name + " field must be true or false.");
  return v.get<bool>();
}

std::optional<int64_t> IntegerOf(const Json& value) {
  if (value.is_number_unsigned()) {
    const uint64_t u = value.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // 2^63 is the first double past the range; below it every whole double converts exactly.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0) || d != std::trunc(d)) return std::nullopt;
    return static_cast<int64_t>(d);
  }
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    int64_t out = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return out;
  }
  return std::nullopt;
}

std::optional<int64_t> OptionalInt(const Json& body, const char* name) {
  if (!Present(body, name)) return std::nullopt;
  const Json& v = body[name];
  if (!v.is_number()) throw InvalidField(name, std::string("The ") + name + " field must be a number.");
  auto value = IntegerOf(v);
  if (!value) throw InvalidField(name, std::string("The ") + name + " field must be a whole number.");
  return value;
}

std::optional<std::vector<std::string>> OptionalStringList(const Json& body, const char* name, size_t maxItems,
                                                           size_t maxLength) {
  if (!Present(body, name)) return std::nullopt;
  const Json& v = body[name];
  if (!v.is_array()) throw InvalidField(name, std::string("The ") + name + " field must be a list of strings.");
  if (v.size() > maxItems)
    throw InvalidField(name, std::string("The ") + name + " field holds more than " + std::to_string(maxItems) +
                                 " entries.");
  std::vector<std::string> out;
  for (const auto& item : v) {
    if (!item.is_string() || item.get_ref<const std::string&>().size() > maxLength)
      throw InvalidField(name, std::string("The ") + name + " field must be a list of strings.");
    out.push_back(item.get<std::string>());
  }
  return out;
}

bool NestingWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace server::fields
