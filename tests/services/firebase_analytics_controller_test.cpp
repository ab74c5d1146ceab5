// The analytics controller in a launched game: the start step that keeps the
// first-launch date and sends "days_playing", and the shape of every event
// and user property it can send.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/pref_keys.h"
#include "host/services/simulated_services.h"
#include "platform/log.h"
#include "services/firebase_analytics_controller.h"
#include "services/step_calendar.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

using Kind = AnalyticsEntry::Kind;
using P = AnalyticsParam;

// The launch is a separate step from construction because the controller's start step reads the
// calendar and the stored date. A test must set up both before it calls launch().
struct AnalyticsFixture : test::GameFixture {
  test::StepCalendar* calendar = nullptr;

  AnalyticsFixture() {
    auto c = std::make_unique<test::StepCalendar>();
    // An offset other than zero exposes a mix-up of local time and UTC. Measuring the 11 h case
    // from a local date to a UTC now would give 16 h, which rounds to 1 day instead of 0.
    c->offset = TimeSpan::fromSeconds(-5 * 3600);  // a device five hours behind UTC
    calendar = c.get();
    world->setCalendar(std::move(c));
  }
  void launch() {
    launchGame(*world, "GameScene");
    world->runFrames(2);
  }
  FirebaseAnalyticsController& analytics() {
    return test::found(FirebaseAnalyticsController::instanceIn(*world), "FirebaseAnalyticsController");
  }
  std::vector<AnalyticsEntry> entries(Kind kind) {
    std::vector<AnalyticsEntry> out;
    for (auto& e : world->service<SimulatedServices>()->analytics.entries())
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  // The value sent last wins, as each new one replaces the one before. An empty result means the
  // property was never sent, which differs from one sent with empty text.
  std::optional<std::string> property(const std::string& name) {
    std::optional<std::string> last;
    for (auto& e : entries(Kind::UserProperty))
      if (e.name == name) last = e.value;
    return last;
  }
};

TEST(FirebaseAnalyticsController, AFirstLaunchStoresTheDateThatReadsBackToTheSecond) {
  AnalyticsFixture f;
  f.calendar->utc = f.calendar->utc + TimeSpan{4'321'000};  // not on a whole second
  const DateTime now = f.calendar->localNow();
  f.launch();
  ASSERT_TRUE(f.prefs().hasKey(keys::dateInitialized));
  const std::string stored = f.prefs().getString(keys::dateInitialized, "");
  const auto read = DateTime::parseGeneral(stored);
  ASSERT_TRUE(read) << stored;
  // The stored text carries no fraction of a second, so both sides are cut to whole seconds by
  // integer division before they are compared.
  EXPECT_EQ(read->ticks / TimeSpan::kTicksPerSecond, now.ticks / TimeSpan::kTicksPerSecond);
  EXPECT_EQ(f.property("days_playing"), "0");
  ASSERT_EQ(f.entries(Kind::UserProperty).size(), 1u) << "days_playing is all it sends on its own";
  EXPECT_TRUE(f.entries(Kind::Event).empty());
}

TEST(FirebaseAnalyticsController, DaysPlayingRoundsHalvesAwayFromZero) {
  struct Case {
    const char* what;
    double hoursSinceFirst;
    const char* days;
  };
  // The rows at 12, 36 and 60 h are exact halves: 0.5, 1.5 and 2.5 days give 1, 2 and 3, where
  // rounding to even would give 0, 2 and 2. Below zero, -0.5 gives -1, and 11 h back is about
  // -0.46, which must read "0" and not "-0".
  const Case cases[] = {
      {"11 h", 11, "0"},          {"12 h is half a day", 12, "1"}, {"35 h", 35, "1"},
      {"36 h is a day and a half", 36, "2"}, {"40 h", 40, "2"}, {"60 h", 60, "3"},
      {"the clock went back 12 h", -12, "-1"}, {"the clock went back 11 h", -11, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnalyticsFixture f;
    // The first launch is placed relative to the current local time; negative hours put it in the
    // future, as if the device's clock had been turned back since.
    const DateTime first = f.calendar->localNow() - TimeSpan::fromSeconds(c.hoursSinceFirst * 3600);
    const std::string stored = first.toGeneralString();
    f.prefs().setString(keys::dateInitialized, stored);
    f.launch();
    EXPECT_EQ(f.property("days_playing"), c.days);
    EXPECT_EQ(f.prefs().getString(keys::dateInitialized, ""), stored) << "read, never rewritten";
    // The static call works the number out again from the stored date, so it must agree with what
    // the start step sent.
    EXPECT_EQ(FirebaseAnalyticsController::GetDaysPassed(*f.world), c.days);
  }
}

TEST(FirebaseAnalyticsController, AnUnreadableFirstLaunchDateStopsTheStartAndStaysAsItIs) {
  // The key exists in each case, so this is not a first launch: a date that cannot be read must
  // not be replaced by today's, nor produce a day count.
  for (const char* text : {"", "yesterday", "13/45/2026 9:00:00 AM", "3/14/2026 25:00:00"}) {
    SCOPED_TRACE(text);
    AnalyticsFixture f;
    f.prefs().setString(keys::dateInitialized, text);
    f.launch();
    EXPECT_EQ(f.property("days_playing"), std::nullopt);
    // The default differs from each stored text, so a key that was removed cannot pass for one
    // that was kept.
    EXPECT_EQ(f.prefs().getString(keys::dateInitialized, "(gone)"), text);
    bool reported = false;
    for (const std::string& l : f.world->log().lines())
      reported = reported || l.find("DateInitialized") != std::string::npos;
    EXPECT_TRUE(reported) << "the unreadable key is named in the log";
  }
}

TEST(FirebaseAnalyticsController, EveryEventKeepsItsNameParameterKindsAndOrder) {
  AnalyticsFixture f;
  f.launch();
  f.gm().level = 6;  // shown to the player as level 7
  FirebaseAnalyticsController& a = f.analytics();
  struct Case {
    const char* what;
    std::function<void()> call;
    std::string event;
    std::vector<AnalyticsParam> params;
  };
  // Events that read the level counter send it plus one, so 6 goes out as 7, while AdsViewed uses
  // the level passed to it. AdsViewed also puts the source in the event's name, where AdsShow
  // sends it as a lower-case parameter. Coin amounts are passed as numbers but sent as text.
  const std::vector<Case> cases = {
      {"rewarded show with its placement", [&] { a.LogEventRewardVideoShow("Revive"); }, "rewarded_video_show",
       {P::integer("level", 7), P::text("placement", "Revive")}},
      {"interstitial show with its placement", [&] { a.LogEventInterstitialShow("WinLevel"); }, "Interstitial_show",
       {P::integer("level", 7), P::text("placement", "WinLevel")}},
      {"ads shown, full ad", [&] { a.AdsShow(AdsSource::Full_ad); }, "ads_show", {P::text("source", "full_ad")}},
      {"ads shown, suggested", [&] { a.AdsShow(AdsSource::Suggest); }, "ads_show", {P::text("source", "suggest")}},
      {"ads shown, draw failed", [&] { a.AdsShow(AdsSource::Draw_fail); }, "ads_show",
       {P::text("source", "draw_fail")}},
      {"ad viewed, suggested, level 7", [&] { a.AdsViewed(AdsSource::Suggest, 7); }, "Suggest",
       {P::text("level", "lv7")}},
      {"ad viewed, full ad, level 0", [&] { a.AdsViewed(AdsSource::Full_ad, 0); }, "Full_ad",
       {P::text("level", "lv0")}},
      {"ad viewed: the argument, not the level counter", [&] { a.AdsViewed(AdsSource::Draw_fail, 31); }, "Draw_fail",
       {P::text("level", "lv31")}},
      {"coins earned", [&] { a.EarnCoin(250, "win_x3"); }, "coin_earn",
       {P::text("value", "250"), P::text("position", "win_x3")}},
      {"coins spent", [&] { a.SpentCoin(1200, "shop", "skin_12"); }, "coin_spent",
       {P::text("value", "1200"), P::text("position", "shop"), P::text("item", "skin_12")}},
      {"level start", [&] { a.LogEventLevelStart(); }, "level_start", {P::integer("level", 7)}},
      {"one parameter as given", [&] { a.LogEvent("custom", P::real("ratio", 0.25)); }, "custom",
       {P::real("ratio", 0.25)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Events pile up across the cases, so each case checks that its call added exactly one and
    // then looks at the newest.
    const std::size_t before = f.entries(Kind::Event).size();
    c.call();
    const auto events = f.entries(Kind::Event);
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back().name, c.event);
    EXPECT_EQ(events.back().params, c.params);
  }
  // The numeric values are pinned as well. They skip 2, so renumbering the enumerators in sequence
  // would change Draw_fail.
  EXPECT_EQ(static_cast<int>(AdsSource::Full_ad), 0);
  EXPECT_EQ(static_cast<int>(AdsSource::Suggest), 1);
  EXPECT_EQ(static_cast<int>(AdsSource::Draw_fail), 3);
}

TEST(FirebaseAnalyticsController, UserPropertiesReadTheStoreAndTheLevelCounter) {
  AnalyticsFixture f;
  f.launch();
  FirebaseAnalyticsController& a = f.analytics();
  a.SetUserPropertyTotalSpent();
  a.SetUserPropertyTotalEarn();
  EXPECT_EQ(f.property("total_spent"), "0") << "a fresh store";
  EXPECT_EQ(f.property("total_earn"), "0");
  f.prefs().setInt(keys::totalSpent, 1450);
  f.prefs().setInt(keys::totalEarn, 3020);
  // The property sends 4 as it is, whereas a level event sent at this point would carry 5.
  f.gm().level = 4;
  a.SetUserPropertyTotalSpent();
  a.SetUserPropertyTotalEarn();
  a.SetUserPropertyLevelReach();
  a.SetUserProperty("favourite_role", "gunner");
  EXPECT_EQ(f.property("total_spent"), "1450");
  EXPECT_EQ(f.property("total_earn"), "3020");
  EXPECT_EQ(f.property("level_reach"), "4") << "the counter itself, nothing added";
  EXPECT_EQ(f.property("favourite_role"), "gunner");
}

}  // namespace
}  // namespace bf
