#pragma once
// The game's table of remote calls (data/Realtime/Calls.json): the names that may cross between
// the two members of a room, the types of their arguments in order, and which calls the relay
// pairs. The relay checks every call against it and the client's message layer sends from it.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/relay_protocol.h"

namespace engine::net {

struct CallSpec {
  std::string name;
  std::vector<ArgType> types;
  // For each argument of type Custom, its type code (0 for the others).
  std::vector<uint8_t> customCodes;
  bool paired = false;
};

class CallTable {
 public:
  // Throws std::runtime_error on a malformed table.
  static CallTable FromJson(const std::string& text);
  static CallTable FromFile(const std::string& path);

  const CallSpec* Find(const std::string& name) const;
  // Empty when the call may travel; otherwise why not.
  std::string Check(const std::string& name, const std::vector<Argument>& arguments) const;
  size_t size() const { return calls_.size(); }

 private:
  std::unordered_map<std::string, CallSpec> calls_;
};

}  // namespace engine::net
