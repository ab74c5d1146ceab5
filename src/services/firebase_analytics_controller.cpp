#include "services/firebase_analytics_controller.h"

#include "base/current_level.h"
#include "base/pref_keys.h"
#include "platform/prefs.h"

namespace bf {

void FirebaseAnalyticsController::awake() {
  auto& shared = world().shared<FirebaseAnalyticsController>();
  if (!shared.Instance) shared.Instance = this;
}

void FirebaseAnalyticsController::LogEvent(std::string_view name, const AnalyticsParam& nameParameter) {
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
  return bf::currentLevel(world());
}

void FirebaseAnalyticsController::LogEventLevelStart() {
  LogEvent("level_start", AnalyticsParam::integer("level", levelCounter() + 1));
}

void FirebaseAnalyticsController::logLevelEnd(std::string_view event, float timestart) {
  const double played = time().gameTime - static_cast<double>(timestart);
  LogEvent(event, std::vector{AnalyticsParam::integer("level", levelCounter() + 1), AnalyticsParam::real("time", played)});
}

void FirebaseAnalyticsController::LogEventLevelWin(float timestart) { logLevelEnd("level_win", timestart); }
void FirebaseAnalyticsController::LogEventLevelLose(float timestart) { logLevelEnd("level_lose", timestart); }

void FirebaseAnalyticsController::SetUserPropertyLevelReach() {
  SetUserProperty("level_reach", std::to_string(levelCounter()));
}
void FirebaseAnalyticsController::SetUserPropertyTotalSpent() {
  SetUserProperty("total_spent", std::to_string(world().prefs().getInt(keys::totalSpent, 0)));
}
void FirebaseAnalyticsController::SetUserPropertyTotalEarn() {
  SetUserProperty("total_earn", std::to_string(world().prefs().getInt(keys::totalEarn, 0)));
}

}  // namespace bf
