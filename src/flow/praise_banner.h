#pragma once
// A praise banner ("Good", "DoubleKill", ...) stays up for a moment each time it
// is shown; showing it again while it is up starts the moment over.
#include "platform/component.h"
#include "platform/routine.h"

namespace bf {

class PraiseBanner final : public Component {
 public:
  static constexpr const char* kClassName = "PraiseBanner";
  static void reflect(ClassBuilder<PraiseBanner>& b) { b.field("showSeconds", &PraiseBanner::showSeconds); }

  float showSeconds = 1.0f;

  void onEnable() override;

 private:
  Routine hideLater();
};

}  // namespace bf
