/*
 * Names the haptic strengths and finds a world's haptics, installing a recording one on first use
 * if none was set.
 */
#include <array>
#include <memory>

#include "host/services/recording_haptics.h"
#include "platform/world.h"

namespace bf {

std::string_view hapticName(HapticImpact i) {
  // Indexed by the enum's value, so the names must follow its order.
  static constexpr std::array<std::string_view, 3> kNames = {"light", "medium", "heavy"};
  return kNames[static_cast<std::size_t>(i)];
}

Haptics& Haptics::of(World& world) {
  if (Haptics* h = world.service<Haptics>()) return *h;
  world.setService<Haptics>(std::make_unique<RecordingHaptics>());
  return *world.service<Haptics>();
}

}  // namespace bf
