#pragma once
// The free-spin timer: one instance that outlives scene loads (a second one
// destroys itself), holding the time of the next free spin in the preference
// store. It counts on the UTC instant it stores, so a time-zone or
// daylight-saving change neither shortens nor lengthens the wait; the time it
// hands out is local time at that instant.
#include <optional>
#include <string>

#include "platform/calendar.h"
#include "platform/component.h"
#include "platform/world.h"

namespace bf {

class DailyRewardManager final : public Component {
 public:
  static constexpr const char* kClassName = "DailyRewardManager";
  static void reflect(ClassBuilder<DailyRewardManager>& b);
  static constexpr const char* NextRewardTimePPK = "DAILY_REWARD_TIME";

  struct Shared {
    Ref<DailyRewardManager> Instance;
  };
  static DailyRewardManager* Instance(World& w) { return w.shared<DailyRewardManager>().Instance.get(); }

  int rewardHours = 6;
  int rewardMinutes = 0;
  int rewardSeconds = 0;

  void awake() override;

  // The stored time in local time, or now when none is stored or it cannot be read.
  DateTime NextRewardTime() const { return GetNextRewardTime(); }
  DateTime GetNextRewardTime() const;
  // Next time minus now: negative once due.
  TimeSpan TimeUntilNextReward() const;
  bool CanRewardNow() const { return TimeUntilNextReward().ticks <= 0; }
  // Next time = now + the timer's length, stored at once.
  void ResetNextRewardTime();
  // Stores `time` (local, or UTC) and flushes the store to disk.
  void SaveNextRewardTime(DateTime time);

  TimeSpan period() const;

 private:
  // The stored UTC instant; none when nothing is stored or it cannot be read (logged once per value).
  std::optional<DateTime> storedUtc() const;
  mutable std::string reported_;  // the unreadable value last logged
};

}  // namespace bf
