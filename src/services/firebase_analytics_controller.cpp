#include "services/firebase_analytics_controller.h"

#include "flow/game_manager.h"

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

void FirebaseAnalyticsController::LogEventLevelStart() {
  const GameManager* gm = GameManager::instanceIn(world());
  LogEvent("level_start", AnalyticsParam::integer("level", (gm ? gm->level : 0) + 1));
}

}  // namespace bf
