#include "economy/reward_time_code.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace bf {
namespace {

using reward_time::decode;
using reward_time::encodeLocal;
using reward_time::kMaxTicks;
using reward_time::Stored;

std::int64_t utcTicks(int y, int mo, int d, int h, int mi, int s) {
  return DateTime::fromCivil(y, mo, d, h, mi, s, DateKind::Utc).value().ticks;
}

// The local form is the instant with the top bit set: as a signed number, the
// ticks counted up from the most negative one.
TEST(RewardTimeCode, TheLocalFormIsTheInstantUnderTheTopBit) {
  const std::int64_t instants[] = {0, 1, utcTicks(2026, 6, 1, 14, 0, 0) + 10'500'000,
                                   utcTicks(1970, 1, 1, 0, 0, 0), kMaxTicks};
  for (const std::int64_t ticks : instants) {
    const std::string text = encodeLocal(ticks);
    EXPECT_EQ(text, std::to_string(LLONG_MIN + ticks)) << ticks;
    EXPECT_EQ(text.front(), '-') << "negative: " << text;
    EXPECT_EQ(decode(text), (Stored{ticks, DateKind::Local})) << text;
  }
}

// East of UTC a local time in the first hours of year 1 is an instant just
// before it; it goes into the 62 bits below their ceiling and reads back.
TEST(RewardTimeCode, AnInstantJustBeforeYear1ReadsBack) {
  const std::int64_t hour = 3600 * TimeSpan::kTicksPerSecond;
  for (const std::int64_t ticks : {-hour, -13 * hour}) EXPECT_EQ(decode(encodeLocal(ticks)), (Stored{ticks, DateKind::Local}));
}

TEST(RewardTimeCode, TheOtherKindsReadAsTheirOwn) {
  const std::int64_t t = utcTicks(2026, 12, 26, 9, 30, 0);
  EXPECT_EQ(decode(std::to_string(t)), (Stored{t, DateKind::Unspecified}));
  EXPECT_EQ(decode(std::to_string(t | (std::int64_t{1} << 62))), (Stored{t, DateKind::Utc}));
}

TEST(RewardTimeCode, WhatIsNotAStoredTimeReadsAsNothing) {
  const std::string outside = std::to_string(kMaxTicks + 1);
  const std::string utcOutside = std::to_string((kMaxTicks + 1) | (std::int64_t{1} << 62));
  // The top bit over 62 bits that are neither in the calendar nor just before it.
  const std::string localOutside = std::to_string(LLONG_MIN + kMaxTicks + 1);
  const char* texts[] = {"", "garbage", "12a", " 638000000000000000", "638000000000000000 ", "+5", "1.5", "--1",
                         "9223372036854775808", "-9223372036854775809", "0x10"};
  for (const char* text : texts) EXPECT_EQ(decode(text), std::nullopt) << '"' << text << '"';
  for (const std::string& text : {outside, utcOutside, localOutside}) EXPECT_EQ(decode(text), std::nullopt) << text;
}

}  // namespace
}  // namespace bf
