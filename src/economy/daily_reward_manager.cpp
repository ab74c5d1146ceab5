/*
 * Keeps the due time of the next reward as a string in the preferences and answers questions about
 * it. Reads go through storedUtc, which turns the string into a UTC instant or into nothing, and
 * nothing counts as due now. Writes go through SaveNextRewardTime, which brings the time to UTC,
 * checks its range and flushes. awake must have run before Instance can find the component.
 */
#include "economy/daily_reward_manager.h"

#include "economy/reward_time_code.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace bf {

void DailyRewardManager::reflect(ClassBuilder<DailyRewardManager>& b) {
  b.field("rewardHours", &DailyRewardManager::rewardHours)
      .field("rewardMinutes", &DailyRewardManager::rewardMinutes)
      .field("rewardSeconds", &DailyRewardManager::rewardSeconds)
      .op("ResetNextRewardTime", &DailyRewardManager::ResetNextRewardTime);
}

void DailyRewardManager::awake() {
  Shared& shared = world().shared<DailyRewardManager>();
  DailyRewardManager* current = shared.Instance.get();
  // The first instance to wake keeps the slot; comparing with this lets the holder pass if it
  // wakes again.
  if (current && current != this) {
    setEnabled(false);
    world().destroy(gameObject());
    return;
  }
  shared.Instance = this;
  world().keepAcrossLoads(gameObject());
}

TimeSpan DailyRewardManager::period() const {
  // The sum is done in double, so large hour counts don't overflow int. The defaults of 6, 0 and 0
  // give 21600 seconds.
  return TimeSpan::fromSeconds(static_cast<double>(rewardHours) * 3600 + static_cast<double>(rewardMinutes) * 60 +
                               rewardSeconds);
}

std::optional<DateTime> DailyRewardManager::storedUtc() const {
  const Calendar& cal = world().calendar();
  const std::string text = world().prefs().getString(NextRewardTimePPK, "");
  if (text.empty()) return std::nullopt;
  const std::optional<reward_time::Stored> stored = reward_time::decode(text);
  if (!stored) {
    // Each query decodes the string again, so without this memory one bad value would be logged on
    // every call.
    if (reported_ != text) {
      reported_ = text;
      world().log().error(std::string("\"") + NextRewardTimePPK + "\" holds \"" + text +
                          "\", not a stored time: the free spin counts as due");
    }
    return std::nullopt;
  }
  // A wall-clock time is read in the zone the device has now.
  if (stored->kind == DateKind::Unspecified) return DateTime{stored->ticks - cal.utcOffset().ticks, DateKind::Utc};
  return DateTime{stored->ticks, DateKind::Utc};
}

DateTime DailyRewardManager::GetNextRewardTime() const {
  const std::optional<DateTime> utc = storedUtc();
  if (!utc) return world().calendar().localNow();
  // Uses the offset in force at the due instant, not today's: if the zone moves from +1 to +2
  // hours before then, 10:00 UTC is given as 12:00.
  return {utc->ticks + world().calendar().utcOffsetAt(*utc).ticks, DateKind::Local};
}

// Nothing stored is due now: read once, so a clock that moves between two
// readings cannot make it wait.
TimeSpan DailyRewardManager::TimeUntilNextReward() const {
  const DateTime now = world().calendar().utcNow();
  const std::optional<DateTime> next = storedUtc();
  return next ? *next - now : TimeSpan{0};
}

// Counts from the present moment, not from the old due time, so a late claim still starts a full
// wait.
void DailyRewardManager::ResetNextRewardTime() { SaveNextRewardTime(world().calendar().utcNow() + period()); }

void DailyRewardManager::SaveNextRewardTime(DateTime time) {
  const Calendar& cal = world().calendar();
  std::int64_t utc = time.ticks;
  // Anything not marked UTC is taken as local at the present offset: 14:00 at +2 hours becomes
  // 12:00 UTC.
  if (time.kind != DateKind::Utc) utc -= cal.utcOffset().ticks;
  // A refused time leaves the earlier stored value in place.
  if (utc < 0 || utc > reward_time::kMaxTicks) {
    world().log().error("the next free spin's time lies outside the calendar: not stored");
    return;
  }
  PrefStore& prefs = world().prefs();
  prefs.setString(NextRewardTimePPK, reward_time::encodeLocal(utc));
  prefs.flush();
}

}  // namespace bf
