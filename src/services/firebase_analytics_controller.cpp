/*
 * Shapes game moments into events and user properties and passes them to the analytics service.
 * The event methods read the level counter where they need it, build their parameters and end in
 * the vector form of LogEvent; the property setters end in SetUserProperty. Those two look the
 * service up on each call and do nothing without it. The days-played property depends on shared
 * state: SetStartDate has to fill startDate before GetDaysPassed subtracts it.
 */
#include "services/firebase_analytics_controller.h"

#include <cctype>
#include <cmath>

#include "base/current_level.h"
#include "base/pref_keys.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace bf {

std::string_view adsSourceName(AdsSource source) {
  switch (source) {
    case AdsSource::Full_ad: return "Full_ad";
    case AdsSource::Suggest: return "Suggest";
    case AdsSource::Draw_fail: return "Draw_fail";
  }
  // Reached by a number outside the enum, such as 2, which has no enumerator. The returned views
  // point at literals, so callers may keep them.
  return "Unknown";
}

void FirebaseAnalyticsController::reflect(ClassBuilder<FirebaseAnalyticsController>& b) {
  b.op("LogEventLevelStart", &FirebaseAnalyticsController::LogEventLevelStart)
      .op("LogEventRewardVideoShow", &FirebaseAnalyticsController::LogEventRewardVideoShow)
      .op("LogEventInterstitialShow", &FirebaseAnalyticsController::LogEventInterstitialShow)
      .op("SetUserPropertyLevelReach", &FirebaseAnalyticsController::SetUserPropertyLevelReach)
      .op("SetUserPropertyTotalSpent", &FirebaseAnalyticsController::SetUserPropertyTotalSpent)
      .op("SetUserPropertyTotalEarn", &FirebaseAnalyticsController::SetUserPropertyTotalEarn)
      .op("SetUserPropertyDaysPlaying", &FirebaseAnalyticsController::SetUserPropertyDaysPlaying);
}

void FirebaseAnalyticsController::awake() {
  auto& shared = world().shared<FirebaseAnalyticsController>();
  // The first controller to wake stays the shared one; later ones do not replace it.
  if (!shared.Instance) shared.Instance = this;
}

void FirebaseAnalyticsController::start() {
  // After a failed read startDate still holds its zero default, and a day count from there would
  // be meaningless, so the property is skipped.
  if (SetStartDate()) SetUserPropertyDaysPlaying();
}

bool FirebaseAnalyticsController::SetStartDate() {
  auto& shared = world().shared<FirebaseAnalyticsController>();
  PrefStore& prefs = world().prefs();
  if (!prefs.hasKey(keys::dateInitialized)) {
    shared.startDate = world().calendar().localNow();
    // Later launches read this text back with parseGeneral, so the two formats have to stay in
    // step.
    prefs.setString(keys::dateInitialized, shared.startDate.toGeneralString());
    return true;
  }
  const std::string stored = prefs.getString(keys::dateInitialized, "");
  const auto read = DateTime::parseGeneral(stored, DateKind::Local);
  if (!read) {
    world().log().error("analytics: \"" + std::string(keys::dateInitialized) + "\" holds \"" + stored +
                        "\", not a date and time; days_playing is not sent in this run");
    return false;
  }
  shared.startDate = *read;
  return true;
}

std::string FirebaseAnalyticsController::GetDaysPassed(World& world) {
  auto& shared = world.shared<FirebaseAnalyticsController>();
  // Local time, like startDate, so the subtraction compares times of the same kind.
  shared.today = world.calendar().localNow();
  const double days = (shared.today - shared.startDate).totalDays();
  // std::round takes halves away from zero; -0.4 days is "0", not "-0".
  const auto whole = static_cast<long long>(std::round(days));
  return std::to_string(whole);
}

void FirebaseAnalyticsController::LogEvent(std::string_view name, const AnalyticsParam& nameParameter) {
  // Wraps the single parameter in a one-element vector, which selects the other overload rather
  // than calling this one again.
  LogEvent(name, std::vector{nameParameter});
}

void FirebaseAnalyticsController::LogEvent(std::string_view name, const std::vector<AnalyticsParam>& nameParameter) {
  // A world without an analytics service (some tests) simply sends nothing.
  if (Analytics* a = world().service<Analytics>()) a->logEvent(name, nameParameter);
}

void FirebaseAnalyticsController::SetUserProperty(std::string_view name, std::string_view property) {
  if (Analytics* a = world().service<Analytics>()) a->setUserProperty(name, property);
}

int FirebaseAnalyticsController::levelCounter() {
  // The counter starts at 0, so the events below that report the level as the player sees it add
  // one themselves.
  return bf::currentLevel(world());
}

void FirebaseAnalyticsController::LogEventLevelStart() {
  LogEvent("level_start", AnalyticsParam::integer("level", levelCounter() + 1));
}

void FirebaseAnalyticsController::logLevelEnd(std::string_view event, float timestart) {
  // The caller must pass a game-clock time, not a duration: a level begun at 100 and ended at
  // 160.5 reports 60.5.
  const double played = time().gameTime - static_cast<double>(timestart);
  LogEvent(event, std::vector{AnalyticsParam::integer("level", levelCounter() + 1), AnalyticsParam::real("time", played)});
}

void FirebaseAnalyticsController::LogEventLevelWin(float timestart) { logLevelEnd("level_win", timestart); }
void FirebaseAnalyticsController::LogEventLevelLose(float timestart) { logLevelEnd("level_lose", timestart); }

void FirebaseAnalyticsController::logShowAt(std::string_view event, const std::string& place) {
  // The ad facade sends events of the same two names with the level alone; the ones built here
  // also carry the placement.
  LogEvent(event, std::vector{AnalyticsParam::integer("level", levelCounter() + 1), AnalyticsParam::text("placement", place)});
}

void FirebaseAnalyticsController::LogEventRewardVideoShow(const std::string& place) {
  logShowAt("rewarded_video_show", place);
}
void FirebaseAnalyticsController::LogEventInterstitialShow(const std::string& place) {
  logShowAt("Interstitial_show", place);
}

void FirebaseAnalyticsController::AdsShow(AdsSource source) {
  // A copy is needed because the name is a view of a literal, which must not be changed in place.
  std::string name(adsSourceName(source));
  // The cast to unsigned char matters because tolower is undefined for negative char values.
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  LogEvent("ads_show", AnalyticsParam::text("source", std::move(name)));
}

void FirebaseAnalyticsController::AdsViewed(AdsSource source, int level) {
  // Here the source is the event's name, in its declared case, and the level goes out as given
  // with nothing added: 7 becomes the text "lv7".
  LogEvent(adsSourceName(source), AnalyticsParam::text("level", "lv" + std::to_string(level)));
}

void FirebaseAnalyticsController::EarnCoin(int value, const std::string& pos) {
  // The amount is sent as text, unlike the integer level of the other events; SpentCoin does the
  // same.
  LogEvent("coin_earn", std::vector{AnalyticsParam::text("value", std::to_string(value)), AnalyticsParam::text("position", pos)});
}

void FirebaseAnalyticsController::SpentCoin(int value, const std::string& pos, const std::string& item) {
  LogEvent("coin_spent", std::vector{AnalyticsParam::text("value", std::to_string(value)),
                                     AnalyticsParam::text("position", pos), AnalyticsParam::text("item", item)});
}

void FirebaseAnalyticsController::SetUserPropertyLevelReach() {
  // With the counter at 4 this sends "4", while a level_start at the same moment reports 5.
  SetUserProperty("level_reach", std::to_string(levelCounter()));
}
void FirebaseAnalyticsController::SetUserPropertyTotalSpent() {
  // The total comes from the preferences, not from the shared field of the same name; a player
  // with nothing stored is reported as "0".
  SetUserProperty("total_spent", std::to_string(world().prefs().getInt(keys::totalSpent, 0)));
}
void FirebaseAnalyticsController::SetUserPropertyTotalEarn() {
  SetUserProperty("total_earn", std::to_string(world().prefs().getInt(keys::totalEarn, 0)));
}
void FirebaseAnalyticsController::SetUserPropertyDaysPlaying() {
  // Needs the start date restored by SetStartDate, so a call made before start() would count from
  // the zero default.
  SetUserProperty("days_playing", GetDaysPassed(world()));
}

}  // namespace bf
