#pragma once
// The device calendar: local date and time, UTC now, time spans, and dates as
// 100-ns ticks since 00:00 on 1 January of year 1. An injectable clock of its own,
// separate from the world's game and real clocks.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bf {

struct TimeSpan {
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

  std::int64_t ticks = 0;

  static constexpr TimeSpan fromSeconds(double s) { return {static_cast<std::int64_t>(s * kTicksPerSecond)}; }
  static constexpr TimeSpan fromDays(double d) { return {static_cast<std::int64_t>(d * kTicksPerDay)}; }
  constexpr double totalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
  constexpr double totalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }
  // Whole days, hours (0-23), minutes and seconds of the span, truncated toward zero.
  constexpr std::int64_t days() const { return ticks / kTicksPerDay; }
  constexpr int hours() const { return static_cast<int>((ticks / (3600 * kTicksPerSecond)) % 24); }
  constexpr int minutes() const { return static_cast<int>((ticks / (60 * kTicksPerSecond)) % 60); }
  constexpr int seconds() const { return static_cast<int>((ticks / kTicksPerSecond) % 60); }

  constexpr TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
  constexpr TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
  constexpr TimeSpan operator-() const { return {-ticks}; }
  constexpr auto operator<=>(const TimeSpan&) const = default;
};

enum class DateKind : std::uint8_t { Unspecified, Utc, Local };

struct DateTime {
  std::int64_t ticks = 0;  // 100-ns ticks since 0001-01-01 00:00 of its own kind's clock
  DateKind kind = DateKind::Unspecified;

  // Proleptic Gregorian calendar. Out-of-range fields give nullopt.
  static std::optional<DateTime> fromCivil(int year, int month, int day, int hour, int minute,
                                           int second, DateKind kind = DateKind::Local);
  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;

  // The device culture's general date-and-time text: short date, then long time
  // to the second ("12/23/2026 1:07:05 AM"). parseGeneral reads it back.
  std::string toGeneralString() const;
  static std::optional<DateTime> parseGeneral(std::string_view text, DateKind kind = DateKind::Local);

  DateTime operator+(TimeSpan s) const { return {ticks + s.ticks, kind}; }
  DateTime operator-(TimeSpan s) const { return {ticks - s.ticks, kind}; }
  TimeSpan operator-(DateTime o) const { return {ticks - o.ticks}; }
  bool operator==(const DateTime& o) const { return ticks == o.ticks && kind == o.kind; }
};

class Calendar {
 public:
  virtual ~Calendar() = default;
  virtual DateTime localNow() const = 0;
  virtual DateTime utcNow() const = 0;
  // Local time minus UTC at this moment.
  virtual TimeSpan utcOffset() const = 0;
  // Local time minus UTC at the instant `utc` (a stored time read back after a
  // daylight-saving change). A calendar whose zone has no rules keeps today's.
  virtual TimeSpan utcOffsetAt(DateTime /*utc*/) const { return utcOffset(); }
};

}  // namespace bf
