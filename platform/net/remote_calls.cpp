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
    CallSpec spec;
    spec.name = entry.at("name").get<std::string>();
    spec.paired = entry.value("paired", false);
    for (const auto& word : entry.at("args")) {
      ArgType type{};
      uint8_t code = 0;
      if (!ParseType(word.get<std::string>(), type, code))
        throw std::runtime_error("unknown argument type in call " + spec.name);
      spec.types.push_back(type);
      spec.customCodes.push_back(code);
    }
    if (spec.name.empty() || !table.calls_.emplace(spec.name, spec).second)
      throw std::runtime_error("call named twice or without a name: " + spec.name);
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
  return it == calls_.end() ? nullptr : &it->second;
}

std::string CallTable::Check(const std::string& name, const std::vector<Argument>& arguments) const {
  const CallSpec* spec = Find(name);
  if (!spec) return "unknown call";
  if (arguments.size() != spec->types.size()) return "wrong number of arguments";
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (TypeOf(arguments[i]) != spec->types[i]) return "wrong argument type";
    if (spec->types[i] == ArgType::Custom && std::get<CustomBytes>(arguments[i]).code != spec->customCodes[i])
      return "wrong custom type";
  }
  return {};
}

}  // namespace engine::net
