/*
 * Drives the reward timer on a clock moved by hand, in a zone whose offset changes, so that a due
 * time can be checked to the tick and across the change. A test arms the timer with
 * ResetNextRewardTime(), moves the calendar's UTC time, then reads the wait left, the due flag or
 * the stored text. Copying that text into a second fixture plays the part of a later launch. The
 * last test checks which instance survives a scene load and a rival.
 */
#include "economy/daily_reward_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "economy/reward_time_code.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "support/test_world.h"

namespace bf {
namespace {

constexpr std::int64_t kHour = 3600 * TimeSpan::kTicksPerSecond;

DateTime utc(int y, int mo, int d, int h, int mi = 0, int s = 0) {
  return DateTime::fromCivil(y, mo, d, h, mi, s, DateKind::Utc).value();
}

// A device in a zone with a daylight-saving rule: +01:00 before `change`
// (UTC), +02:00 from it on. Tests move its UTC clock by hand.
class SummerTimeCalendar final : public Calendar {
 public:
  explicit SummerTimeCalendar(DateTime change) : change_(change) {}
  DateTime now{};  // UTC
  // The offset is taken at the current instant, so the local clock jumps as `now` crosses the
  // change: with the change at 01:00 UTC, 00:59 reads as 01:59 local and 01:00 as 03:00.
  DateTime localNow() const override { return {now.ticks + utcOffsetAt(now).ticks, DateKind::Local}; }
  DateTime utcNow() const override { return {now.ticks, DateKind::Utc}; }
  TimeSpan utcOffset() const override { return utcOffsetAt(now); }
  // Compares ticks and ignores the kind, so `at` has to be a UTC instant; a local one would switch
  // offsets an hour early.
  TimeSpan utcOffsetAt(DateTime at) const override { return {at.ticks < change_.ticks ? kHour : 2 * kHour}; }

 private:
  DateTime change_;
};

struct TimerFixture {
  std::unique_ptr<World> world = test::makeWorld();
  // Not owned: the world holds the calendar, so this is valid as long as `world` is.
  SummerTimeCalendar* calendar = nullptr;

  TimerFixture() {
    auto c = std::make_unique<SummerTimeCalendar>(utc(2026, 3, 29, 1));
    // 22:00 UTC is 23:00 local, three hours before the offset changes.
    c->now = utc(2026, 3, 28, 22);
    // Taken before the move below leaves `c` empty.
    calendar = c.get();
    world->setCalendar(std::move(c));
  }
  DailyRewardManager& make(const char* name = "DailyRewardManager") {
    return world->createObject(name).addComponent<DailyRewardManager>();
  }
  // The fallback text tells a key that was not written from one holding an empty string.
  std::string stored() { return world->prefs().getString(DailyRewardManager::NextRewardTimePPK, "<none>"); }
  // Matches on text alone; the level a line was logged at is not looked at.
  int errors(const std::string& part) {
    int n = 0;
    for (const std::string& line : world->log().lines()) n += line.find(part) != std::string::npos;
    return n;
  }
};

TEST(DailyRewardManager, AFreshInstallIsDueNow) {
  TimerFixture f;
  DailyRewardManager& timer = f.make();
  EXPECT_TRUE(timer.CanRewardNow());
  EXPECT_EQ(timer.TimeUntilNextReward().ticks, 0);
  EXPECT_EQ(timer.NextRewardTime(), f.calendar->localNow());
  EXPECT_EQ(f.stored(), "<none>") << "reading writes nothing";
}

TEST(DailyRewardManager, AResetIsDueAfterTheTimersLengthAndStoredInItsForm) {
  struct Case {
    const char* what;
    int hours, minutes, seconds;
    std::int64_t ticks;
  };
  const Case cases[] = {{"the default", 6, 0, 0, 6 * kHour},
                        {"a scene's own", 0, 1, 30, 90 * TimeSpan::kTicksPerSecond},
                        {"hours, minutes and seconds", 1, 2, 3, kHour + 123 * TimeSpan::kTicksPerSecond}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TimerFixture f;
    DailyRewardManager& timer = f.make();
    // The default row leaves the fields alone, so it checks the six hours the component starts
    // with and not values set here.
    if (c.hours != 6 || c.minutes != 0 || c.seconds != 0) {
      timer.rewardHours = c.hours;
      timer.rewardMinutes = c.minutes;
      timer.rewardSeconds = c.seconds;
    }
    const DateTime at = f.calendar->utcNow();
    timer.ResetNextRewardTime();
    // The encoder is given the UTC instant, not local ticks; only the mark in the stored form says
    // local.
    EXPECT_EQ(f.stored(), reward_time::encodeLocal(at.ticks + c.ticks));
    EXPECT_EQ(timer.TimeUntilNextReward().ticks, c.ticks);
    EXPECT_FALSE(timer.CanRewardNow());
    // The due moment is inclusive: one tick short is still a wait, the tick itself is due.
    f.calendar->now = at + TimeSpan{c.ticks - 1};
    EXPECT_FALSE(timer.CanRewardNow()) << "a tick before";
    f.calendar->now = at + TimeSpan{c.ticks};
    EXPECT_TRUE(timer.CanRewardNow()) << "on the tick";
  }
}

// Armed at 23:00 local (+01:00) the night the clocks go forward at 02:00: six
// hours on is 04:00 UTC, 06:00 local by the summer offset, and the wait left is
// true time, not the difference of two wall clocks.
TEST(DailyRewardManager, ATimerArmedBeforeADaylightSavingChangeReadsBackRight) {
  TimerFixture f;
  DailyRewardManager& timer = f.make();
  timer.ResetNextRewardTime();
  const DateTime next = timer.NextRewardTime();
  EXPECT_EQ(next.kind, DateKind::Local);
  EXPECT_EQ(next.hour(), 6);
  EXPECT_EQ(next.day(), 29);
  // Due at 04:00 UTC, so an hour is left. Six hours added to the 23:00 wall clock would give
  // 05:00, which is the local time now, and the reward would come an hour early.
  f.calendar->now = utc(2026, 3, 29, 3);  // 05:00 local, after the change
  EXPECT_EQ(timer.TimeUntilNextReward().ticks, kHour);
  // Read by a later launch, from what was stored.
  TimerFixture later;
  later.calendar->now = f.calendar->now;
  // Stored before the component is made, as a new launch would find it.
  later.world->prefs().setString(DailyRewardManager::NextRewardTimePPK, f.stored());
  DailyRewardManager& again = later.make();
  EXPECT_EQ(again.NextRewardTime(), next);
  EXPECT_EQ(again.TimeUntilNextReward().ticks, kHour);
}

TEST(DailyRewardManager, AValueThatCannotBeReadIsDueLoggedOnceAndRewrittenByTheNextReset) {
  TimerFixture f;
  f.world->prefs().setString(DailyRewardManager::NextRewardTimePPK, "tomorrow");
  DailyRewardManager& timer = f.make();
  // Repeated reads stand for a screen polling each frame; the single log line expected below shows
  // that the failure is not reported on each read.
  for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(timer.CanRewardNow());
  EXPECT_EQ(timer.NextRewardTime(), f.calendar->localNow());
  EXPECT_EQ(f.errors("\"tomorrow\""), 1);
  timer.ResetNextRewardTime();
  EXPECT_EQ(reward_time::decode(f.stored()), (reward_time::Stored{f.calendar->utcNow().ticks + 6 * kHour, DateKind::Local}));
  EXPECT_FALSE(timer.CanRewardNow());
}

TEST(DailyRewardManager, OneInstanceLivesAcrossLoadsAndASecondRemovesItself) {
  TimerFixture f;
  // The scene builds nothing, so an instance found after the load must be the one made before it.
  f.world->registerScene("Scene", [](World&) {});
  DailyRewardManager& first = f.make("first");
  f.world->loadScene("Scene");
  f.world->runFrames(2);
  ASSERT_EQ(DailyRewardManager::Instance(*f.world), &first);
  f.make("second");
  // One frame is enough for the newcomer to be gone, while the first object stays.
  f.world->runFrames(1);
  EXPECT_EQ(DailyRewardManager::Instance(*f.world), &first);
  EXPECT_EQ(f.world->find("second"), nullptr);
  EXPECT_NE(f.world->find("first"), nullptr);
}

}  // namespace
}  // namespace bf
