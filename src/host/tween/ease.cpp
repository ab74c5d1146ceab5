// The classic easing equations, each normalised so that 0 maps to 0 and 1 to 1.
#include "platform/ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace bf {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

// Four parabolas of the same steepness, each shifted to its own centre and raised so that
// neighbours meet at 1. n is d squared, so at t = 1/d the first arc gives exactly 1, and the
// second gives 0.25 + 0.75 there too.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Plays `in` at double speed up to the middle, then its mirror image. With inQuad, t = 0.75 gives
// 1 - 0.25 / 2 = 0.875.
float inOut(float t, float (*in)(float)) { return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }

float inSine(float t) { return 1 - std::cos(t * kPi / 2); }
float inQuad(float t) { return t * t; }
float inCubic(float t) { return t * t * t; }
float inQuart(float t) { return t * t * t * t; }
float inQuint(float t) { return t * t * t * t * t; }
// The power alone would give about 0.001 at 0, so the start is pinned.
float inExpo(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10); }
// Needs t no greater than 1, or the root is of a negative number; applyEase clamps before calling.
float inCirc(float t) { return 1 - std::sqrt(1 - t * t); }
// Runs below 0 until t is about 0.63, so a value eased with it first moves backwards.
float inBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
float inElastic(float t) {
  if (t <= 0 || t >= 1) return t;
  return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
float inBounce(float t) { return 1 - outBounce(1 - t); }

using Fn = float (*)(float);
// One entry per family, in the order the families have in kNames; applyEase finds them by
// position.
constexpr std::array<Fn, 10> kIn = {inSine, inQuad, inCubic, inQuart, inQuint, inExpo, inCirc, inBack, inElastic, inBounce};

// Indexed by the enum's value, so a new curve must take the same place here as in Ease.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",    "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",   "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",   "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
    "InExpo",    "OutExpo",   "InOutExpo",  "InCirc",       "OutCirc",   "InOutCirc",  "InBack",      "OutBack",
    "InOutBack", "InElastic", "OutElastic", "InOutElastic", "InBounce",  "OutBounce",  "InOutBounce"};

}  // namespace

float applyEase(Ease e, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  if (e == Ease::Linear) return t;
  // After Linear the curves come in threes: in, out, in-out of one family; an
  // out curve is the in curve mirrored, an in-out one is both halves joined.
  const int index = static_cast<int>(e) - 1;
  // In the order of kNames InOutQuad is 6, so index is 5: 5 / 3 picks inQuad and 5 % 3 the in-out
  // form.
  const Fn in = kIn[static_cast<std::size_t>(index / 3)];
  switch (index % 3) {
    case 0: return in(t);
    case 1: return 1 - in(1 - t);
    default: return inOut(t, in);
  }
}

std::string_view easeName(Ease e) { return kNames[static_cast<std::size_t>(e)]; }

// The match is exact, case included.
std::optional<Ease> easeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

}  // namespace bf
