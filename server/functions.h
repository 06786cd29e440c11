#pragma once
// Server-side functions, reached by name through a fixed table. A refusal is a script error: the
// request answers 200 with "Error" set, and nothing of the function's work is kept.

#include <string>
#include <vector>

#include "server/context.h"

namespace server {

// A refusal of a function.
struct ScriptError {
  std::string message;
};

// Lines a function writes to the result's Logs.
class ScriptLog {
 public:
  void Info(const std::string& message) { lines_.push_back(Json{{"Level", "Info"}, {"Message", message}}); }
  Json lines() const { return lines_; }

 private:
  Json lines_ = Json::array();
};

// A function of the table: the caller is the session's player; the argument is the request's
// FunctionParameter as sent.
using Function = Json (*)(Context&, const Json& argument, ScriptLog& log);

// The argument's "data" member, or the argument itself.
const Json& DataOf(const Json& argument);

// The names of the table.
std::vector<std::string> FunctionNames();

Json ExecuteCloudScript(Context& ctx, const Json& body);
// The legacy call: only the action "GetStats", another player's current statistics.
Json RunCloudScript(Context& ctx, const Json& body);

}  // namespace server
