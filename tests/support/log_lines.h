#pragma once
// The warning and error lines of a run that start with none of the prefixes a test allows.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace testing_support {

inline std::vector<std::string> UnexpectedLines(const std::vector<engine::LogEntry>& log,
                                                const std::vector<std::string>& allowedPrefixes) {
  std::vector<std::string> out;
  for (const auto& e : log) {
    if (e.level == engine::LogLevel::Info) continue;
    if (std::none_of(allowedPrefixes.begin(), allowedPrefixes.end(),
                     [&](const std::string& p) { return e.message.rfind(p, 0) == 0; }))
      out.push_back(e.message);
  }
  return out;
}

}  // namespace testing_support
