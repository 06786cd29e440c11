#pragma once
// UTC times as the service writes them ("2026-01-31T09:05:00.000Z") and the calendar steps the
// server needs (days of the daily bonus, months of the statistic versions).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

std::string FormatUtc(int64_t utcMs);
// Accepts "YYYY-MM-DDTHH:MM:SS", optional fraction and an optional "Z".
std::optional<int64_t> ParseUtc(std::string_view text);
// "YYYY-MM-DD" of the UTC day.
std::string UtcDay(int64_t utcMs);
// 00:00 UTC of the day, and of the Monday of the week, that hold the time.
int64_t DayStart(int64_t utcMs);
int64_t WeekStart(int64_t utcMs);
// 00:00 UTC of the first day of the month that holds the time, and of the month after it.
int64_t MonthStart(int64_t utcMs);
int64_t NextMonthStart(int64_t utcMs);

}  // namespace server
