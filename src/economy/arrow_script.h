#pragma once
// The arrow of the win screen's multiplier bar. Entering a zone sets the coins
// it would pay; the video button banks them once the video is watched; the
// coin panel's claim counts them up and starts the next level. Each pays once
// per level: a second tap after the reward does nothing.
#include "platform/component.h"
#include "platform/ui_text.h"

namespace bf {

class Collider2D;

class ArrowScript final : public Component {
 public:
  static constexpr const char* kClassName = "ArrowScript";
  static void reflect(ClassBuilder<ArrowScript>& b);

  int temp = 0;  // coins of the zone last entered; 0 before any
  Ref<Text> xText;
  ObjectRef rewardPanel;

  void onTriggerEnter2D(Collider2D& other) override;
  void clickAdsX();
  void clickClaim();

  bool rewarded() const { return rewarded_; }

 private:
  bool rewarded_ = false;
  bool claimed_ = false;
};

}  // namespace bf
