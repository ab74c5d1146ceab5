#pragma once
// Interstitial pacing of the shop and skin screens: every third showing of the
// screen asks the ad facade for an interstitial (its own pacing decides).
// The count lives as long as the screen, so it starts again at every level load.
#include "platform/component.h"

namespace bf {

class ShowInterAfter3TimeInOutShop final : public Component {
 public:
  static constexpr const char* kClassName = "ShowInterAfter3TimeInOutShop";
  static void reflect(ClassBuilder<ShowInterAfter3TimeInOutShop>& b);
  int t = 0;  // showings since the last request
  void onEnable() override;
};

class ShowInterAfter3TimeInOutSkin final : public Component {
 public:
  static constexpr const char* kClassName = "ShowInterAfter3TimeInOutSkin";
  static void reflect(ClassBuilder<ShowInterAfter3TimeInOutSkin>& b);
  int t = 0;  // showings since the last request
  void onEnable() override;
};

}  // namespace bf
