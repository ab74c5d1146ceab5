#include "host/system_calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

namespace bf {
namespace {

DateTime local(int y, int mo, int d, int h, int mi, int s) {
  return DateTime::fromCivil(y, mo, d, h, mi, s).value_or(DateTime{});
}

// Stands in for a world's real clock: the test moves it by hand.
struct FakeRealClock {
  double now = 1234.5;
  std::function<double()> source() {
    return [this] { return now; };
  }
};

TEST(ManualCalendar, RunsOnWithTheRealClockFromTheSetMoment) {
  FakeRealClock real;
  const DateTime start = local(2026, 12, 23, 10, 0, 0);
  const TimeSpan plusTwo = TimeSpan::fromSeconds(2 * 3600);
  ManualCalendar cal(start, plusTwo, real.source());

  EXPECT_EQ(cal.localNow(), start);
  real.now += 90.25;
  EXPECT_EQ(cal.localNow(), start + TimeSpan::fromSeconds(90.25));
  EXPECT_EQ(cal.localNow().toGeneralString(), "12/23/2026 10:01:30 AM");

  const DateTime utc = cal.utcNow();
  EXPECT_EQ(utc.kind, DateKind::Utc);
  EXPECT_EQ(utc.ticks, cal.localNow().ticks - plusTwo.ticks);
  EXPECT_EQ(cal.utcOffset(), plusTwo);

  // Fourteen hours of real time carry it over midnight into the next day.
  real.now += 14 * 3600.0;
  EXPECT_EQ(cal.localNow().day(), 24);
  EXPECT_EQ(cal.localNow().hour(), 0);
  EXPECT_EQ(cal.localNow().minute(), 1);
}

TEST(ManualCalendar, LandsOnWholeTicksWhenRealTimeIsInexact) {
  FakeRealClock real;
  real.now = 1e6;  // at this origin, 1e6 + 0.1 - 1e6 is a hair under 0.1
  const DateTime start = local(2026, 1, 1, 0, 0, 0);
  ManualCalendar cal(start, TimeSpan{}, real.source());
  real.now += 0.1;
  EXPECT_EQ((cal.localNow() - start).ticks, 1'000'000);
  real.now += 0.6;
  EXPECT_EQ((cal.localNow() - start).ticks, 7'000'000);
}

TEST(ManualCalendar, SettingTheClockOrZoneAgain) {
  FakeRealClock real;
  ManualCalendar cal(local(2026, 12, 23, 10, 0, 0), TimeSpan{}, real.source());
  real.now += 100;

  const DateTime reset = local(2027, 3, 1, 8, 0, 0);
  cal.setLocalNow(reset);
  EXPECT_EQ(cal.localNow(), reset);
  real.now += 5;
  EXPECT_EQ(cal.localNow(), reset + TimeSpan::fromSeconds(5));

  // A new zone moves the local reading, not the instant.
  const DateTime utcBefore = cal.utcNow();
  cal.setUtcOffset(TimeSpan::fromSeconds(-5 * 3600));
  EXPECT_EQ(cal.utcNow(), utcBefore);
  EXPECT_EQ(cal.localNow(), reset + TimeSpan::fromSeconds(5) - TimeSpan::fromSeconds(5 * 3600));
}

TEST(SystemCalendar, AgreesWithTheStandardClock) {
  SystemCalendar cal;
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
      sinceEpoch);
  const DateTime epoch = local(1970, 1, 1, 0, 0, 0);
  const DateTime utc = cal.utcNow();
  EXPECT_EQ(utc.kind, DateKind::Utc);
  EXPECT_NEAR(static_cast<double>(utc.ticks - epoch.ticks - ticks.count()) / TimeSpan::kTicksPerSecond, 0.0, 2.0);

  const DateTime here = cal.localNow();
  EXPECT_EQ(here.kind, DateKind::Local);
  const double gap = (here - cal.utcNow()).totalSeconds() - cal.utcOffset().totalSeconds();
  EXPECT_NEAR(gap, 0.0, 2.0);
  EXPECT_LE(std::abs(cal.utcOffset().totalSeconds()), 14 * 3600.0);
}

// The zone's rules as of the instant asked, not of now: a time stored in winter
// and read in summer keeps its own offset.
TEST(SystemCalendar, TheOffsetAtAnInstantFollowsTheZonesRulesThen) {
  const char* before = std::getenv("TZ");
  const std::string kept = before ? before : "";
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  SystemCalendar cal;
  const auto utc = [](int y, int mo, int d, int h, int mi) {
    return DateTime::fromCivil(y, mo, d, h, mi, 0, DateKind::Utc).value();
  };
  struct Case {
    DateTime at;
    double hours;
  };
  // Summer time in 2026 runs from 01:00 UTC on 29 March to 01:00 UTC on 25 October.
  const Case cases[] = {{utc(2026, 1, 15, 12, 0), 1},  {utc(2026, 3, 29, 0, 59), 1}, {utc(2026, 3, 29, 1, 0), 2},
                        {utc(2026, 7, 1, 12, 0), 2},   {utc(2026, 10, 25, 0, 59), 2}, {utc(2026, 10, 25, 1, 0), 1},
                        {utc(1969, 7, 20, 20, 17), 1}};
  for (const Case& c : cases)
    EXPECT_EQ(cal.utcOffsetAt(c.at).totalSeconds(), c.hours * 3600) << c.at.month() << "/" << c.at.day();
  if (before) setenv("TZ", kept.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace bf
