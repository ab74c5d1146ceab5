/*
 * Copies the system's current animator states and its recorded events into one JSON object,
 * keeping the order in which the system hands them over. The events list stays empty unless
 * recording was switched on beforehand.
 */
#include "host/animation/animation_json.h"

#include "host/animation/animation_system.h"

namespace bf {

nlohmann::json animationJson(const AnimationSystem& system) {
  // Made an array explicitly, so a world without animators gives [] and not null.
  nlohmann::json animators = nlohmann::json::array();
  for (const AnimatorSnapshot& a : system.snapshot())
    animators.push_back({{"object", a.object},
                         {"state", a.state},
                         {"timeInState", a.timeInState},
                         {"normalizedTime", a.normalizedTime},
                         {"speed", a.speed},
                         {"playing", a.playing}});
  nlohmann::json events = nlohmann::json::array();
  for (const AnimationEventRecord& e : system.events())
    events.push_back({{"frame", e.frame},
                      {"gameTime", e.gameTime},
                      {"object", e.object},
                      {"state", e.state},
                      {"operation", e.operation}});
  return {{"animators", std::move(animators)}, {"events", std::move(events)}};
}

}  // namespace bf
