#pragma once
// The animators and recorded events of a world as JSON, for script dumps and
// replay checks: { "animators": [...], "events": [...] }.
#include <nlohmann/json.hpp>

namespace bf {

class AnimationSystem;

nlohmann::json animationJson(const AnimationSystem& system);

}  // namespace bf
