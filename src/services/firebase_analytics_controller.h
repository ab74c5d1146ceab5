#pragma once
// The game's one voice towards the analytics service: the plain event
// operations, and the level events the game sends.
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics.h"
#include "platform/component.h"
#include "platform/world.h"

namespace bf {

class FirebaseAnalyticsController final : public Component {
 public:
  static constexpr const char* kClassName = "FirebaseAnalyticsController";
  struct Shared {
    Ref<FirebaseAnalyticsController> Instance;
  };
  static FirebaseAnalyticsController* instanceIn(World& w) {
    return w.shared<FirebaseAnalyticsController>().Instance.get();
  }

  void awake() override;

  void LogEvent(std::string_view name, const AnalyticsParam& nameParameter);
  void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& nameParameter);
  void SetUserProperty(std::string_view name, std::string_view property);
  // "level_start" with the level as the player counts it.
  void LogEventLevelStart();
  // "level_win" / "level_lose": the level as the player counts it, then the
  // game-clock seconds since `timestart`.
  void LogEventLevelWin(float timestart);
  void LogEventLevelLose(float timestart);
  // "level_reach" is the level counter itself, with nothing added.
  void SetUserPropertyLevelReach();
  void SetUserPropertyTotalSpent();
  void SetUserPropertyTotalEarn();

 private:
  int levelCounter();
  void logLevelEnd(std::string_view event, float timestart);
};

}  // namespace bf
