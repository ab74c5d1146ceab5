#pragma once
// On each level's root: which boosters the level offers, and the countdown of a
// timed bonus level, which takes one opponent off the count when it runs out.
#include "platform/component.h"
#include "platform/reflection.h"
#include "platform/routine.h"

namespace bf {

class LevelInfo final : public Component {
 public:
  static constexpr const char* kClassName = "LevelInfo";
  static void reflect(ClassBuilder<LevelInfo>& b);

  int Level = 0;
  bool isBooster1 = false;  // ghost
  bool isBooster2 = false;  // freeze
  bool isBooster3 = false;  // lightning
  bool isBonus = false;     // a timed bonus level; cleared once its countdown starts
  int c = 20;               // the bonus seconds

  void start() override;
  void update() override;

 private:
  Routine bonusCountDown();
  // Latched the first frame the level is seen ended: a revive clears the
  // controller's flag, and the bonus must not then win a lost level at once.
  bool levelEnded_ = false;
};

}  // namespace bf
