#pragma once
// Haptics that only remember what was asked, in order: headless runs and tests.
#include <vector>

#include "platform/haptics.h"

namespace bf {

class RecordingHaptics final : public Haptics {
 public:
  RecordingHaptics() { impacts_.reserve(1024); }  // seldom grown in a frame of play
  void impact(HapticImpact strength) override { impacts_.push_back(strength); }
  const std::vector<HapticImpact>& impacts() const { return impacts_; }

 private:
  std::vector<HapticImpact> impacts_;
};

}  // namespace bf
