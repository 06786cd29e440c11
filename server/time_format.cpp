/*
 * Converts UTC times in milliseconds since the epoch to text and back, and rounds them to the
 * start of a day, week or month. Output text comes from the engine's formatter, while parsing and
 * calendar steps use std::chrono. No state is kept between calls.
 */
#include "server/time_format.h"

#include <chrono>
#include <cstdio>

#include "platform/engine/utc_time.h"

namespace server {

namespace {

using namespace std::chrono;

// The calendar date of the UTC day that holds the time.
year_month_day DateOf(int64_t utcMs) {
  const engine::UtcParts p = engine::SplitUtc(utcMs);
  return year(p.year) / month(unsigned(p.month)) / day(unsigned(p.day));
}

int64_t ToMs(sys_days day) { return duration_cast<milliseconds>(day.time_since_epoch()).count(); }

}  // namespace

std::string FormatUtc(int64_t utcMs) { return engine::FormatUtc(utcMs, engine::UtcForm::isoMilliseconds); }

std::optional<int64_t> ParseUtc(std::string_view text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  const std::string copy(text);
  int consumed = 0;
  // %n stores how far the scan got and is not counted in the result, so six means that all the
  // fields were read.
  if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6)
    return std::nullopt;
  std::string_view rest = text.substr(static_cast<size_t>(consumed));
  int64_t fraction = 0;
  if (!rest.empty() && rest.front() == '.') {
    rest.remove_prefix(1);
    int digits = 0;
    while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
      // Digits past the third are dropped, not rounded, and short fractions are padded below: .5
      // gives 500, .1239 gives 123.
      if (digits < 3) fraction = fraction * 10 + (rest.front() - '0');
      ++digits;
      rest.remove_prefix(1);
    }
    if (digits == 0) return std::nullopt;
    for (; digits < 3; ++digits) fraction *= 10;
  }
  if (rest == "Z") rest.remove_prefix(1);
  if (!rest.empty()) return std::nullopt;
  const year_month_day date{year(y), month(unsigned(mo)), day(unsigned(d))};
  if (!date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  return ToMs(sys_days(date)) + ((h * 60 + mi) * 60 + s) * 1000LL + fraction;
}

std::string UtcDay(int64_t utcMs) { return FormatUtc(utcMs).substr(0, 10); }

int64_t MonthStart(int64_t utcMs) {
  const year_month_day date = DateOf(utcMs);
  return ToMs(sys_days(date.year() / date.month() / 1));
}

int64_t DayStart(int64_t utcMs) { return ToMs(floor<days>(sys_time<milliseconds>{milliseconds(utcMs)})); }

int64_t WeekStart(int64_t utcMs) {
  const sys_days day = floor<days>(sys_time<milliseconds>{milliseconds(utcMs)});
  // Weekday subtraction wraps to 0 through 6 days, so a Sunday goes back six days and a Monday
  // stays.
  return ToMs(day - (weekday(day) - Monday));
}

int64_t NextMonthStart(int64_t utcMs) {
  const year_month_day date = DateOf(utcMs);
  // Counting from day 1 keeps the date valid, where January 31 plus a month would give February
  // 31.
  return ToMs(sys_days((date.year() / date.month() / 1) + months(1)));
}

}  // namespace server
