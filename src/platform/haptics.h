#pragma once
// The device's haptic engine: single impacts of three strengths. Devices without
// impact haptics feel nothing (no fallback to a plain vibration).
#include <string_view>

namespace bf {

class World;

enum class HapticImpact { Light, Medium, Heavy };
std::string_view hapticName(HapticImpact i);  // "light", "medium", "heavy"

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void impact(HapticImpact strength) = 0;

  // The world's haptics; a recording one unless the front end installed another.
  static Haptics& of(World& world);
};

}  // namespace bf
