#pragma once
// Easing curves of tweens: each maps the elapsed fraction 0..1 to the travelled
// fraction, 0 at 0 and 1 at 1 (back and elastic overshoot in between).
#include <optional>
#include <string_view>

namespace bf {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// t is clamped to 0..1.
float applyEase(Ease e, float t);
std::string_view easeName(Ease e);
std::optional<Ease> easeFromName(std::string_view name);  // "OutQuad", ...

}  // namespace bf
