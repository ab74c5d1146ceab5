#include "economy/reward_time_code.h"

#include <cassert>
#include <charconv>

namespace bf::reward_time {

namespace {

constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kUtcBit = std::uint64_t{1} << 62;
constexpr std::uint64_t kTicksMask = kUtcBit - 1;
constexpr std::int64_t kTicksCeiling = std::int64_t{1} << 62;
// A local time near year 1 east of UTC is an instant just before year 1: it is
// kept in the 62 bits as a count below the ceiling. No zone is 14 h off or more.
constexpr std::int64_t kMostBeforeYear1 = 14 * 3600 * TimeSpan::kTicksPerSecond;

bool inCalendar(std::int64_t ticks) { return ticks >= 0 && ticks <= kMaxTicks; }

}  // namespace

std::string encodeLocal(std::int64_t utcTicks) {
  assert(utcTicks >= -kMostBeforeYear1 && utcTicks <= kMaxTicks && "an instant outside the calendar");
  const std::int64_t kept = utcTicks < 0 ? utcTicks + kTicksCeiling : utcTicks;
  return std::to_string(static_cast<std::int64_t>(static_cast<std::uint64_t>(kept) | kLocalBit));
}

std::optional<Stored> decode(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc{} || stop != end) return std::nullopt;
  const auto bits = static_cast<std::uint64_t>(value);
  auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
  if (bits & kLocalBit) {
    if (ticks > kMaxTicks) ticks -= kTicksCeiling;
    if (ticks < -kMostBeforeYear1 || ticks > kMaxTicks) return std::nullopt;
    return Stored{ticks, DateKind::Local};
  }
  if (!inCalendar(ticks)) return std::nullopt;
  return Stored{ticks, bits & kUtcBit ? DateKind::Utc : DateKind::Unspecified};
}

}  // namespace bf::reward_time
