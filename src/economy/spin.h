#pragma once
// The lucky wheel, on the rotating wheel object. A spin draws its sector from
// fixed odds first, then eases through whole turns to stop on it whatever angle
// it started from, pays the prize, and adds a step to the wheel's own bar: a
// coin panel at 20, a first skin offer at 60, a second at 100, where the bar
// empties and starts over. Free spins follow the free-spin timer; video spins
// are not limited.
#include <string>

#include "platform/animation_curve.h"
#include "platform/calendar.h"
#include "platform/component.h"
#include "platform/ui_button.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"

namespace bf {

class Spin final : public Component {
 public:
  static constexpr const char* kClassName = "Spin";
  static void reflect(ClassBuilder<Spin>& b);

  static constexpr float CIRCLE = 360;
  static constexpr int kBarFull = 100;

  // ---- the record, in declaration order ----
  int numberOfGift = 6;
  float angleOfOneGift = 0;
  float timeRotate = 5;
  float numberCircleRotate = 5;
  AnimationCurve Curve = AnimationCurve::easeInOut(0, 0, 1, 1);
  float currentTime = 0;
  int indexGiftRandom = 0;
  Ref<Button> free;
  Ref<Button> ads;
  Ref<Button> BackButton;
  bool isRotate = false;
  Ref<Text> dailyRewardText;
  Ref<Image> reward_bar_on;
  int percentEachSpin = 20;
  int latestRewardBarPercent = 0;
  ObjectRef RewardPanelCoin, RewardPanelSpin, RewardPanelSpin2;

  void start() override;
  void update() override;

  void RotateNow();
  void AdsRotateNow();
  void DailyRewardBtn();
  Routine RotateWheel();
  Routine waitEndSpin();
  Routine DoFill();

  // The sector a draw of 1 to 100 lands on (1 to 7), by the wheel's odds; 0 outside.
  static int sectorFor(int r);
  // Hours (all of them, a day or more included), minutes and seconds, each of at least two digits.
  static std::string timeLeftText(TimeSpan left);

 private:
  float wheelAngle() const;
  void setWheelAngle(float degrees);
  void setButtons(bool back, bool video, bool freeSpin);
};

}  // namespace bf
