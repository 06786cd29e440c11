/*
 * Builds the table of calls from JSON text and tests calls against it. FromFile hands its text to
 * FromJson, which uses ParseType to turn each type word into a type and a code. The table is
 * filled while it is loaded, and Check then compares a call's arguments with the entry that Find
 * returns.
 */
#include "platform/net/remote_calls.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine::net {

namespace {

bool ParseType(const std::string& word, ArgType& type, uint8_t& code) {
  static const std::pair<const char*, ArgType> kWords[] = {
      {"int", ArgType::Int},       {"float", ArgType::Float},    {"byte", ArgType::Byte},
      {"bool", ArgType::Bool},     {"string", ArgType::String},  {"vector2", ArgType::Vector2}};
  code = 0;
  for (const auto& [name, t] : kWords)
    if (word == name) {
      type = t;
      return true;
    }
  // Wants one to three digits after the six letters: "custom12" gives code 12, while "custom"
  // alone is refused here and "custom300" by the range test below.
  if (word.rfind("custom", 0) != 0 || word.size() == 6 || word.size() > 9) return false;
  int value = 0;
  for (size_t i = 6; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
    value = value * 10 + (word[i] - '0');
  }
  if (value > 255) return false;
  type = ArgType::Custom;
  code = static_cast<uint8_t>(value);
  return true;
}

}  // namespace

CallTable CallTable::FromJson(const std::string& text) {
  const nlohmann::json json = nlohmann::json::parse(text);
  CallTable table;
  for (const auto& entry : json.at("calls")) {
    CallSpec rule;
    rule.name = entry.at("name").get<std::string>();
    rule.paired = entry.value("paired", false);
    for (const auto& word : entry.at("args")) {
      ArgType type{};
      uint8_t code = 0;
      if (!ParseType(word.get<std::string>(), type, code))
        throw std::runtime_error("unknown argument type in call " + rule.name);
      // Both lists grow together, so index i means the same argument in each; Check relies on it.
      rule.types.push_back(type);
      rule.customCodes.push_back(code);
    }
    // emplace leaves an existing entry alone and returns false, which is how a repeated name
    // shows.
    if (rule.name.empty() || !table.calls_.emplace(rule.name, rule).second)
      throw std::runtime_error("call named twice or without a name: " + rule.name);
  }
  return table;
}

CallTable CallTable::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the table of calls");
  std::ostringstream text;
  text << in.rdbuf();
  return FromJson(text.str());
}

const CallSpec* CallTable::Find(const std::string& name) const {
  auto it = calls_.find(name);
  // The pointer leads into the table and must not outlive it.
  return it == calls_.end() ? nullptr : &it->second;
}

std::string CallTable::Check(const std::string& name, const std::vector<Argument>& arguments) const {
  const CallSpec* rule = Find(name);
  if (!rule) return "unknown call";
  if (arguments.size() != rule->types.size()) return "wrong number of arguments";
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (TypeOf(arguments[i]) != rule->types[i]) return "wrong argument type";
    // The test above has matched the types, so the argument holds CustomBytes here and std::get
    // cannot throw.
    if (rule->types[i] == ArgType::Custom && std::get<CustomBytes>(arguments[i]).code != rule->customCodes[i])
      return "wrong custom type";
  }
  return {};
}

}  // namespace engine::net
