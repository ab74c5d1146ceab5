/*
 * Two calendars that count 100-nanosecond ticks from year 1. One reads the machine's clock and
 * time zone; the other advances a chosen local time by a caller-supplied seconds function. The
 * manual one stores local time and derives UTC by subtracting the offset, so its setters keep
 * base, start reading and offset in step.
 */
#include "host/system_calendar.h"

#include <time.h>

#include <cassert>
#include <cmath>
#include <utility>

namespace bf {

namespace {

// 1970-01-01 in ticks since 0001-01-01.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

struct Now {
  std::int64_t utcTicks;
  long offsetSeconds;
};

std::int64_t ticksOf(const timespec& ts) {
  return kUnixEpochTicks + static_cast<std::int64_t>(ts.tv_sec) * TimeSpan::kTicksPerSecond + ts.tv_nsec / 100;
}

// One reading of the clock and the zone, so local time and offset agree.
Now readNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  const time_t secs = ts.tv_sec;
  // A failed zone lookup counts as offset zero, so local time then equals UTC.
  const long offset = localtime_r(&secs, &local) != nullptr ? local.tm_gmtoff : 0;
  return {ticksOf(ts), offset};
}

}  // namespace

DateTime SystemCalendar::localNow() const {
  const Now n = readNow();
  return {n.utcTicks + n.offsetSeconds * TimeSpan::kTicksPerSecond, DateKind::Local};
}

DateTime SystemCalendar::utcNow() const {
  // The clock alone: the zone lookup costs more than the rest of a service's frame.
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return {ticksOf(ts), DateKind::Utc};
}

TimeSpan SystemCalendar::utcOffset() const { return {readNow().offsetSeconds * TimeSpan::kTicksPerSecond}; }

TimeSpan SystemCalendar::utcOffsetAt(DateTime utc) const {
  const std::int64_t unixTicks = utc.ticks - kUnixEpochTicks;
  // Division truncates toward zero, so a negative remainder takes one more second off to round
  // down: -1 tick gives 0 - 1 = -1, the second that holds it.
  const auto secs = static_cast<time_t>(unixTicks / TimeSpan::kTicksPerSecond - (unixTicks % TimeSpan::kTicksPerSecond < 0));
  tm local{};
  const long offset = localtime_r(&secs, &local) != nullptr ? local.tm_gmtoff : 0;
  return {offset * TimeSpan::kTicksPerSecond};
}

ManualCalendar::ManualCalendar(DateTime local, TimeSpan utcOffset, std::function<double()> realSeconds)
    : realSeconds_(std::move(realSeconds)), start_{local.ticks, DateKind::Local}, startReal_(0.0), offset_(utcOffset) {
  assert(realSeconds_ && "ManualCalendar needs a real clock");
  startReal_ = realSeconds_();
}

TimeSpan ManualCalendar::elapsed() const {
  // Rounded, not truncated: differences of doubles land just below whole ticks.
  const double seconds = realSeconds_() - startReal_;
  return {std::llround(seconds * static_cast<double>(TimeSpan::kTicksPerSecond))};
}

DateTime ManualCalendar::localNow() const { return start_ + elapsed(); }

DateTime ManualCalendar::utcNow() const {
  const DateTime local = localNow();
  return {local.ticks - offset_.ticks, DateKind::Utc};
}

void ManualCalendar::setLocalNow(DateTime local) {
  start_ = {local.ticks, DateKind::Local};
  // Without a new start reading, the time already elapsed would be added on top of the new local
  // time.
  startReal_ = realSeconds_();
}

void ManualCalendar::setUtcOffset(TimeSpan offset) {
  // Moving the base by the change leaves UTC undisturbed: from +1 h to +3 h, local time gains 2 h
  // and utcNow() subtracts 2 h more.
  start_ = start_ + (offset - offset_);
  offset_ = offset;
}

}  // namespace bf
