#pragma once
// UTC times split into calendar fields and written in the forms the game and the server use.

#include <cstdint>
#include <string>

namespace engine {

struct UtcParts {
  int year = 1970, month = 1, day = 1;  // month 1-12, day 1-31
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int weekday = 4;  // 0 Sunday to 6 Saturday
};

// Milliseconds since 1970-01-01 00:00 UTC, floored to the day (times before 1970 included).
UtcParts SplitUtc(int64_t utcMilliseconds);

enum class UtcForm {
  isoMilliseconds,  // 2026-01-31T09:05:00.000Z
  isoSeconds,       // 2026-01-31T09:05:00Z
  timeOfDay,        // 09:05:00
  longForm,         // Saturday 31 January 2026 09:05:00 UTC (English names)
};

std::string FormatUtc(int64_t utcMilliseconds, UtcForm form);

}  // namespace engine
