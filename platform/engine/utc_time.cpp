/*
 * Splits a UTC millisecond count into calendar fields with std::chrono and prints them in one of
 * four fixed forms. FormatUtc always goes through SplitUtc, so the forms agree on every field.
 */
#include "platform/engine/utc_time.h"

#include <chrono>
#include <cstdio>

namespace engine {

namespace {
// Indexed by the weekday number, so Sunday must stay first. Fixed tables keep the names English
// whatever the process locale is.
const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
}  // namespace

UtcParts SplitUtc(int64_t utcMilliseconds) {
  using namespace std::chrono;
  const sys_time<milliseconds> t{milliseconds(utcMilliseconds)};
  // Rounds down, not toward zero: -1 ms falls on 1969-12-31 and leaves 86399999 ms, which reads
  // 23:59:59.999.
  const sys_days day = floor<days>(t);
  const year_month_day date(day);
  const hh_mm_ss<milliseconds> time(t - day);
  UtcParts p;
  p.year = int(date.year());
  p.month = int(unsigned(date.month()));
  p.day = int(unsigned(date.day()));
  p.hour = int(time.hours().count());
  p.minute = int(time.minutes().count());
  p.second = int(time.seconds().count());
  p.millisecond = int(time.subseconds().count());
  // c_encoding counts from 0 for Sunday, so 1970-01-01, a Thursday, gives 4.
  p.weekday = int(weekday(day).c_encoding());
  return p;
}

std::string FormatUtc(int64_t utcMilliseconds, UtcForm form) {
  const UtcParts p = SplitUtc(utcMilliseconds);
  char text[96];
  switch (form) {
    case UtcForm::isoMilliseconds:
      std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", p.year, p.month, p.day, p.hour, p.minute,
                    p.second, p.millisecond);
      break;
    case UtcForm::isoSeconds:
      std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", p.year, p.month, p.day, p.hour, p.minute,
                    p.second);
      break;
    case UtcForm::timeOfDay: std::snprintf(text, sizeof text, "%02d:%02d:%02d", p.hour, p.minute, p.second); break;
    case UtcForm::longForm:
      // Months count from 1 and the table from 0, hence the minus one.
      std::snprintf(text, sizeof text, "%s %02d %s %d %02d:%02d:%02d UTC", kWeekdays[p.weekday], p.day,
                    kMonths[p.month - 1], p.year, p.hour, p.minute, p.second);
      break;
  }
  return text;
}

}  // namespace engine
