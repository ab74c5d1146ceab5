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
  // "level_start" with the level as the player counts it.
  void LogEventLevelStart();
};

}  // namespace bf
