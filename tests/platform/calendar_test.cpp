/*
 * Checks the calendar date and time-span types by building instants from civil fields, reading the
 * fields back, and comparing tick counts with fixed numbers. The civil helper turns a valid date
 * into a DateTime for most tests, while the rejection tests call fromCivil and parseGeneral
 * directly and expect an empty optional. Text cases go both ways, from instant to string and back.
 * Equality includes the kind as well as the ticks, so comparing two dates also checks Local
 * against Utc.
 */
#include "platform/calendar.h"

#include <gtest/gtest.h>

#include <string>

namespace bf {
namespace {

// Ten million ticks: adding 9'999'999 to 23:59:59 stays within that second, and one tick more
// reaches midnight.
constexpr std::int64_t kSecond = TimeSpan::kTicksPerSecond;

// Only for dates that must be valid. EXPECT is used because gtest's ASSERT macros need a function
// returning void; a rejected date therefore records a failure and the test carries on with a
// default DateTime.
DateTime civil(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  auto dt = DateTime::fromCivil(y, mo, d, h, mi, s);
  EXPECT_TRUE(dt.has_value()) << y << "-" << mo << "-" << d << " " << h << ":" << mi << ":" << s;
  return dt.value_or(DateTime{});
}

TEST(DateTimeCivil, KnownInstants) {
  struct Case {
    int y, mo, d, h, mi, s;
    std::int64_t ticks;
  };
  // Anchors from outside this code: the tick count of the Unix epoch and of the
  // last second of year 9999 are well-known constants.
  const Case cases[] = {
      {1, 1, 1, 0, 0, 0, 0},
      {1, 1, 2, 0, 0, 1, TimeSpan::kTicksPerDay + kSecond},
      {1970, 1, 1, 0, 0, 0, 621'355'968'000'000'000},
      {2000, 1, 1, 0, 0, 0, 630'822'816'000'000'000},
      {9999, 12, 31, 23, 59, 59, 3'155'378'975'990'000'000},
  };
  // The second case shows how the count is built: one whole day plus one second after 1/1/0001,
  // which is itself tick 0.
  for (const auto& c : cases) {
    const DateTime dt = civil(c.y, c.mo, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(dt.ticks, c.ticks) << c.y << "-" << c.mo << "-" << c.d;
    EXPECT_EQ(dt.kind, DateKind::Local);
  }
}

// Walks every day of years 1 to 9999: each is exactly one day after the one
// before and reads back as itself, so leap rules and month ends all agree.
TEST(DateTimeCivil, EveryDayRoundTripsAndFollowsTheDayBefore) {
  // The leap rule is written out again here so that the expected month lengths don't come from the
  // code under test. 1900 is not a leap year, 2000 is.
  auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
  const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::int64_t expected = 0;
  int failures = 0;
  // The failure cap is tested only between years, so a badly broken year can still report more
  // than five days before the walk ends.
  for (int y = 1; y <= 9999 && failures < 5; ++y) {
    for (int mo = 1; mo <= 12; ++mo) {
      // February gains its extra day here: 28 + 1 in 2024, 28 in 2023.
      const int last = monthDays[mo - 1] + (mo == 2 && leap(y) ? 1 : 0);
      for (int d = 1; d <= last; ++d) {
        const auto dt = DateTime::fromCivil(y, mo, d, 0, 0, 0);
        // The empty check has to come first, since the other conditions dereference the optional.
        if (!dt || dt->ticks != expected || dt->year() != y || dt->month() != mo || dt->day() != d) {
          ADD_FAILURE() << "day " << y << "-" << mo << "-" << d;
          ++failures;
        }
        // Advances whether or not the day passed, so one wrong day doesn't make the days after it
        // fail too.
        expected += TimeSpan::kTicksPerDay;
      }
    }
  }
}

TEST(DateTimeCivil, TimeOfDayReadsBackIgnoringSubSeconds) {
  // The last tick of a leap day. Every field must truncate, not round, or the second would read as
  // 60 or spill into March.
  const DateTime dt = civil(2024, 2, 29, 23, 59, 59) + TimeSpan{9'999'999};
  EXPECT_EQ(dt.year(), 2024);
  EXPECT_EQ(dt.month(), 2);
  EXPECT_EQ(dt.day(), 29);
  EXPECT_EQ(dt.hour(), 23);
  EXPECT_EQ(dt.minute(), 59);
  EXPECT_EQ(dt.second(), 59);
  // A single tick carries through second, minute, hour, day and month at once, landing on March 1
  // because 2024 has a February 29.
  const DateTime next = dt + TimeSpan{1};
  EXPECT_EQ(next.month(), 3);
  EXPECT_EQ(next.day(), 1);
  EXPECT_EQ(next.hour(), 0);
}

TEST(DateTimeCivil, RejectsOutOfRangeFields) {
  struct Case {
    int y, mo, d, h, mi, s;
  };
  // Most rows break one field just past its limit, such as hour 24, minute 60 or month 13. The
  // February 29 rows depend on the year: 2023 is not divisible by 4, and 1900 is divisible by 100
  // but not by 400.
  const Case bad[] = {
      {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2026, 0, 1, 0, 0, 0},  {2026, 13, 1, 0, 0, 0},
      {2026, 1, 0, 0, 0, 0},  {2026, 1, 32, 0, 0, 0}, {2026, 4, 31, 0, 0, 0}, {2023, 2, 29, 0, 0, 0},
      {1900, 2, 29, 0, 0, 0}, {2026, 1, 1, 24, 0, 0}, {2026, 1, 1, -1, 0, 0}, {2026, 1, 1, 0, 60, 0},
      {2026, 1, 1, 0, 0, 60}, {2026, 1, 1, 0, 0, -1},
  };
  for (const auto& c : bad) {
    EXPECT_FALSE(DateTime::fromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s))
        << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
  }
  // The counterpart to the rejected leap days: 2000 is divisible by 400, and 2024 by 4 but not by
  // 100.
  EXPECT_TRUE(DateTime::fromCivil(2000, 2, 29, 0, 0, 0));
  EXPECT_TRUE(DateTime::fromCivil(2024, 2, 29, 0, 0, 0));
}

TEST(DateTimeGeneralText, FormatsAndReadsBackToTheSecond) {
  struct Case {
    DateTime dt;
    const char* text;
  };
  // The rows cover the twelve-hour turns: hour 0 is written as 12 AM, hour 12 as 12 PM and hour 13
  // as 1 PM. Month, day and hour have no leading zero, while the year is padded to four digits, so
  // year 999 becomes 0999.
  const Case cases[] = {
      {civil(2026, 12, 23, 1, 7, 5), "12/23/2026 1:07:05 AM"},
      {civil(2027, 1, 1, 12, 0, 0), "1/1/2027 12:00:00 PM"},
      {civil(2027, 1, 1, 0, 0, 0), "1/1/2027 12:00:00 AM"},
      {civil(2026, 6, 5, 9, 30, 0), "6/5/2026 9:30:00 AM"},
      {civil(2026, 6, 5, 11, 59, 59), "6/5/2026 11:59:59 AM"},
      {civil(2026, 6, 5, 12, 0, 1), "6/5/2026 12:00:01 PM"},
      {civil(2026, 6, 5, 13, 0, 0), "6/5/2026 1:00:00 PM"},
      {civil(2024, 2, 29, 23, 59, 59), "2/29/2024 11:59:59 PM"},
      {civil(1, 1, 1, 0, 0, 0), "1/1/0001 12:00:00 AM"},
      {civil(999, 10, 9, 8, 7, 6), "10/9/0999 8:07:06 AM"},
      {civil(9999, 12, 31, 23, 59, 59), "12/31/9999 11:59:59 PM"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.dt.toGeneralString(), c.text);
    const auto back = DateTime::parseGeneral(c.text);
    // Asserted, because the next line dereferences the result.
    ASSERT_TRUE(back.has_value()) << c.text;
    // Also shows that parseGeneral gives a Local date when no kind is passed, since the dates from
    // civil are Local.
    EXPECT_EQ(*back, c.dt) << c.text;
  }
  // Sub-second parts are not written; the text names the whole second.
  const DateTime withFraction = civil(2026, 12, 23, 1, 7, 5) + TimeSpan{kSecond - 1};
  EXPECT_EQ(withFraction.toGeneralString(), "12/23/2026 1:07:05 AM");
}

TEST(DateTimeGeneralText, ReadsTwentyFourHourAndLooseForms) {
  struct Case {
    const char* text;
    DateTime expected;
  };
  // Without a suffix the hour is read on the 24-hour clock, so 12:00:00 is noon. With one,
  // 12:30:00 am becomes 0:30. Lower-case suffixes, leading zeros and white space around the whole
  // text are accepted.
  const Case cases[] = {
      {"12/23/2026 13:07:05", civil(2026, 12, 23, 13, 7, 5)},
      {"1/1/2027 0:00:00", civil(2027, 1, 1, 0, 0, 0)},
      {"1/1/2027 12:00:00", civil(2027, 1, 1, 12, 0, 0)},
      {"01/02/2027 03:04:05", civil(2027, 1, 2, 3, 4, 5)},
      {"1/1/2027 12:30:00 am", civil(2027, 1, 1, 0, 30, 0)},
      {"1/1/2027 11:30:00 pm", civil(2027, 1, 1, 23, 30, 0)},
      {"  3/4/2026 5:06:07 PM\n", civil(2026, 3, 4, 17, 6, 7)},
  };
  for (const auto& c : cases) {
    const auto got = DateTime::parseGeneral(c.text);
    ASSERT_TRUE(got.has_value()) << c.text;
    EXPECT_EQ(*got, c.expected) << c.text;
  }
  // The kind comes from the second argument; nothing in the text carries it.
  const auto utc = DateTime::parseGeneral("1/1/2027 0:00:00", DateKind::Utc);
  ASSERT_TRUE(utc.has_value());
  EXPECT_EQ(utc->kind, DateKind::Utc);
}

TEST(DateTimeGeneralText, RejectsGarbage) {
  // The explicit length of 20 keeps the NUL and the " AM" after it. Built from a plain C string,
  // the text would end at 1:00:00, a form that parses.
  const std::string withNul("1/1/2026 1:00:00\0 AM", 20);
  // Strings rather than char pointers, so that withNul keeps its full length. A suffix limits the
  // hour to 1 through 12, which rules out both 13:00:00 PM and 0:00:00 AM. The twenty-digit
  // numbers don't fit in 64 bits and must be refused, not wrapped into range.
  const std::string cases[] = {
      "",
      "   ",
      "garbage",
      "12/23/2026",
      "12/23/2026 1:07",
      "12/23/2026 1:07:05 XM",
      "12/23/2026 1:07:05 AMX",
      "12/23/2026 1:07:05 A",
      "12/23/2026 1:07:05 AM extra",
      "12/23/2026  1:07:05 AM",
      "13/1/2026 1:00:00 AM",
      "0/1/2026 1:00:00 AM",
      "2/30/2026 1:00:00 AM",
      "2/29/2023 1:00:00 AM",
      "1/1/0 1:00:00 AM",
      "1/1/10000 1:00:00 AM",
      "1/1/2026 13:00:00 PM",
      "1/1/2026 0:00:00 AM",
      "1/1/2026 24:00:00",
      "1/1/2026 1:60:00 AM",
      "1/1/2026 1:00:60 AM",
      "1/1/2026 1:000:00 AM",
      "-1/1/2026 1:00:00 AM",
      "+1/1/2026 1:00:00 AM",
      "1/-1/2026 1:00:00 AM",
      "99999999999999999999/1/2026 1:00:00 AM",
      "1/1/2026 99999999999999999999:00:00",
      "2026-12-23 10:00:00",
      "1.1.2026 1:00:00",
      withNul,
  };
  for (const auto& text : cases) EXPECT_FALSE(DateTime::parseGeneral(text)) << '"' << text << '"';
}

TEST(DateTimeArithmetic, SpansBetweenDatesKeepTheKind) {
  const DateTime a = civil(2026, 12, 31, 23, 0, 0);
  // Two hours from 23:00 on December 31 cross the day, month and year together, giving 1:00 on
  // January 1, 2027.
  const DateTime b = a + TimeSpan::fromSeconds(7200);
  EXPECT_EQ(b.year(), 2027);
  EXPECT_EQ(b.hour(), 1);
  EXPECT_EQ(b.kind, DateKind::Local);
  EXPECT_EQ((b - a).totalSeconds(), 7200.0);
  EXPECT_EQ(b - TimeSpan::fromSeconds(7200), a);
  // Same ticks but another kind, so not equal. The inner parentheses keep the comma in the braces
  // from splitting the macro's argument.
  EXPECT_FALSE(a == (DateTime{a.ticks, DateKind::Utc}));
}

TEST(TimeSpanParts, SplitsIntoDaysHoursMinutesSeconds) {
  struct Case {
    TimeSpan span;
    std::int64_t days;
    int hours, minutes, seconds;
  };
  // Each part is what remains after the larger ones: 90061 seconds is 86400 + 3600 + 60 + 1, one
  // of each. Fractions are cut, so 59.999 seconds has a seconds part of 59.
  const Case cases[] = {
      {TimeSpan::fromSeconds(0), 0, 0, 0, 0},
      {TimeSpan::fromSeconds(59.999), 0, 0, 0, 59},
      {TimeSpan::fromSeconds(3661), 0, 1, 1, 1},
      {TimeSpan::fromSeconds(6 * 3600), 0, 6, 0, 0},
      {TimeSpan::fromDays(1.5), 1, 12, 0, 0},
      {TimeSpan::fromSeconds(25 * 3600 + 59 * 60 + 58), 1, 1, 59, 58},
      {TimeSpan::fromDays(400), 400, 0, 0, 0},
      // Negative spans truncate toward zero: every part carries the sign.
      {TimeSpan::fromSeconds(-90), 0, 0, -1, -30},
      {-TimeSpan::fromSeconds(90061), -1, -1, -1, -1},
  };
  for (const auto& c : cases) {
    // Adds the span's ticks to any failure below, since the four checks don't say which row they
    // belong to.
    SCOPED_TRACE(c.span.ticks);
    EXPECT_EQ(c.span.days(), c.days);
    EXPECT_EQ(c.span.hours(), c.hours);
    EXPECT_EQ(c.span.minutes(), c.minutes);
    EXPECT_EQ(c.span.seconds(), c.seconds);
  }
  // The totals express the whole span in one unit, unlike the parts above: 1.5 days is 129,600
  // seconds, while its seconds part is 0.
  EXPECT_DOUBLE_EQ(TimeSpan::fromDays(1.5).totalSeconds(), 129'600.0);
  EXPECT_DOUBLE_EQ(TimeSpan::fromSeconds(43'200).totalDays(), 0.5);
  EXPECT_LT(TimeSpan::fromSeconds(1), TimeSpan::fromSeconds(2));
}

}  // namespace
}  // namespace bf
