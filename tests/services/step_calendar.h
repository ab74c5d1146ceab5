#pragma once
// A device clock for tests that moves only when the test moves it.
#include "platform/calendar.h"

namespace bf::test {

class StepCalendar final : public Calendar {
 public:
  DateTime utc = *DateTime::fromCivil(2026, 3, 14, 8, 0, 0, DateKind::Utc);
  TimeSpan offset{};  // local time minus UTC
  DateTime localNow() const override { return {utc.ticks + offset.ticks, DateKind::Local}; }
  DateTime utcNow() const override { return utc; }
  TimeSpan utcOffset() const override { return offset; }
};

}  // namespace bf::test
