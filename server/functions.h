#pragma once
// Server-side functions, reached by name through a fixed table. A refusal is a script error: the
// request answers 200 with "Error" set, and nothing of the function's work is kept.

#include <string>
#include <vector>

#include "server/context.h"

namespace server {

// The names of the table.
std::vector<std::string> FunctionNames();

Json ExecuteCloudScript(Context& ctx, const Json& body);
// The legacy call: only the action "GetStats", another player's current statistics.
Json RunCloudScript(Context& ctx, const Json& body);

}  // namespace server
