#pragma once
// Calendars for the host: the OS clock and time zone, and a settable device clock
// for scripts and tests that moves on with a world's real clock.
#include <functional>

#include "platform/calendar.h"

namespace bf {

// The OS's clock and time zone (the zone's rules as of each moment asked).
class SystemCalendar final : public Calendar {
 public:
  DateTime localNow() const override;
  DateTime utcNow() const override;
  TimeSpan utcOffset() const override;
  TimeSpan utcOffsetAt(DateTime utc) const override;
};

// A device clock set to a given local moment that then runs with real time: it
// reads `realSeconds` (seconds of real time, any origin) on every call.
class ManualCalendar final : public Calendar {
 public:
  ManualCalendar(DateTime local, TimeSpan utcOffset, std::function<double()> realSeconds);

  DateTime localNow() const override;
  DateTime utcNow() const override;
  TimeSpan utcOffset() const override { return offset_; }

  // Sets the device clock again; it runs on from `local` from now on.
  void setLocalNow(DateTime local);
  // Moves the device to another time zone; the instant stays, local time shifts.
  void setUtcOffset(TimeSpan offset);

 private:
  TimeSpan elapsed() const;

  std::function<double()> realSeconds_;
  DateTime start_;
  double startReal_;
  TimeSpan offset_;
};

}  // namespace bf
