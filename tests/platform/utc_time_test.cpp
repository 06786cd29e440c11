/*
 * Checks FormatUtc against a table of known times and then, together with SplitUtc, against the C
 * library's gmtime_r and strftime over random ones. The table alone covers the millisecond form
 * and a time before 1970, since the random seconds are unsigned.
 */
#include "platform/engine/utc_time.h"

#include <gtest/gtest.h>

#include <ctime>

#include "platform/engine/random.h"

namespace {

TEST(UtcTime, EachFormOfKnownTimes) {
  struct Case {
    int64_t ms;
    engine::UtcForm form;
    const char* text;
  };
  using F = engine::UtcForm;
  // Milliseconds are cut and not rounded: 999 ms past 09:05:00 still reads 09:05:00. Before 1970
  // the split goes downwards, so -1 is the last millisecond of 1969.
  const Case cases[] = {
      {0, F::isoMilliseconds, "1970-01-01T00:00:00.000Z"},
      {1769850300007, F::isoMilliseconds, "2026-01-31T09:05:00.007Z"},
      {-1, F::isoMilliseconds, "1969-12-31T23:59:59.999Z"},
      {951782400000, F::isoSeconds, "2000-02-29T00:00:00Z"},
      {1769850300999, F::isoSeconds, "2026-01-31T09:05:00Z"},
      {1769850300999, F::timeOfDay, "09:05:00"},
      {1769850300999, F::longForm, "Saturday 31 January 2026 09:05:00 UTC"},
      {1798761599000, F::longForm, "Thursday 31 December 2026 23:59:59 UTC"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::FormatUtc(c.ms, c.form), c.text) << c.ms;
}

// The forms the game wrote with the C library before, byte for byte.
TEST(UtcTime, AgreesWithTheCLibraryOverRandomTimes) {
  // The fixed seed gives the same times on each run.
  engine::Random random(5u);
  for (int i = 0; i < 2000; ++i) {
    // Widened to 64 bits before the multiplication, which would overflow 32 bits.
    int64_t ms = static_cast<int64_t>(random.NextUInt32()) * 1000 + random.Range(0, 1000);
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char iso[32], clock[16], longForm[64];
    std::strftime(iso, sizeof iso, "%Y-%m-%dT%H:%M:%SZ", &tm);
    std::strftime(clock, sizeof clock, "%H:%M:%S", &tm);
    // %A and %B follow the locale; the English names rely on the "C" locale a program starts in.
    std::strftime(longForm, sizeof longForm, "%A %d %B %Y %H:%M:%S UTC", &tm);
    ASSERT_EQ(engine::FormatUtc(ms, engine::UtcForm::isoSeconds), iso) << ms;
    ASSERT_EQ(engine::FormatUtc(ms, engine::UtcForm::timeOfDay), clock) << ms;
    ASSERT_EQ(engine::FormatUtc(ms, engine::UtcForm::longForm), longForm) << ms;
    engine::UtcParts p = engine::SplitUtc(ms);
    ASSERT_EQ(p.weekday, tm.tm_wday);
    ASSERT_EQ(p.millisecond, static_cast<int>(ms % 1000));
  }
}

}  // namespace
