#pragma once
// The stored form of the next free spin's time: the decimal text of a signed
// 64-bit number. Its low 62 bits count 100-ns ticks since 00:00 on 1 January of
// year 1; the top bit marks the local form, whose ticks are the UTC instant
// (so the number is negative), bit 62 alone a UTC instant, and neither a
// device wall-clock time. Pure: no clock, no store.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/calendar.h"

namespace bf::reward_time {

// The last tick of 9999-12-31, the calendar's end.
inline constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

struct Stored {
  std::int64_t ticks = 0;  // Local and Utc: the UTC instant; Unspecified: wall-clock ticks
  DateKind kind = DateKind::Unspecified;
  bool operator==(const Stored&) const = default;
};

// The local form of the UTC instant `utcTicks` (from a little before year 1 to
// the calendar's end).
std::string encodeLocal(std::int64_t utcTicks);

// Nothing for a text that is not a decimal 64-bit number, or one whose instant
// lies outside the calendar.
std::optional<Stored> decode(std::string_view text);

}  // namespace bf::reward_time
