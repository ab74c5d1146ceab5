/*
 * Turns an animator's state name and normalised time into matrices that move a figure's body and
 * weapon. Both pose functions sort the name with poseKindOf, then apply that kind's formula.
 * Looping kinds use the fractional part of the time, while one-shot kinds hold at the clip's end.
 * Nothing is kept between calls.
 */
#include "app/desktop/pose.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace bf::desktop {

namespace {

constexpr float kTau = 6.28318530718f;

bool containsNoCase(std::string_view text, std::string_view word) {
  auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
  return it != text.end();
}

// Eases from 0 at edge0 to 1 at edge1 with no slope at either end, so joined pieces do not jerk.
// The edges must differ, as their difference is the divisor.
float smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Whole loops come off in double, before narrowing, so a long-running clip keeps its precision;
// -0.25 gives 0.75.
float fraction(double v) { return static_cast<float>(v - std::floor(v)); }

glm::mat4 rotateDegrees(glm::mat4 m, float degrees, glm::vec3 axis) {
  return glm::rotate(m, glm::radians(degrees), axis);
}

}  // namespace

// The first match wins, so "RunAttack" is an attack. "die" counts only at the start, otherwise
// "SoldierIdle" would fall over.
PoseKind poseKindOf(std::string_view state) {
  if (containsNoCase(state, "attack")) return PoseKind::Attack;
  if (containsNoCase(state, "run") || containsNoCase(state, "walk")) return PoseKind::Walk;
  if (containsNoCase(state, "victory")) return PoseKind::Victory;
  if (containsNoCase(state, "hurt")) return PoseKind::Hurt;
  if (state.size() >= 3 && containsNoCase(state.substr(0, 3), "die")) return PoseKind::Death;
  return PoseKind::Idle;
}

// The pieces meet at their ends: 0 to -75 by 0.3, on to 100 by 0.65, back to 0 at 1. Halfway
// through the sweep, at 0.475, the yaw is 12.5.
float swingDegrees(double normalizedTime) {
  const float n = std::clamp(static_cast<float>(normalizedTime), 0.0f, 1.0f);
  constexpr float kWindUp = -75, kFollow = 100;
  if (n < 0.3f) return kWindUp * smooth(0, 0.3f, n);
  if (n < 0.65f) return kWindUp + (kFollow - kWindUp) * smooth(0.3f, 0.65f, n);
  return kFollow * (1 - smooth(0.65f, 1, n));
}

PoseOffsets poseOffsets(const AnimatorPose& pose) {
  PoseOffsets out;
  const float phase = fraction(pose.normalizedTime);
  switch (poseKindOf(pose.state)) {
    case PoseKind::Idle:
      // Breathing: a slight rise and fall of the whole figure.
      out.model = glm::scale(glm::mat4(1), {1, 1 + 0.025f * std::sin(kTau * phase), 1});
      break;
    case PoseKind::Walk: {
      // Two steps a loop: bob on each, lean into the run, rock side to side.
      const float bob = 0.12f * std::abs(std::sin(kTau * phase));
      // Each glm call multiplies on the right, so a vertex is rocked first, then leaned, then
      // lifted.
      out.model = glm::translate(glm::mat4(1), {0, bob, 0});
      out.model = rotateDegrees(out.model, 10, {1, 0, 0});
      out.model = rotateDegrees(out.model, 6 * std::sin(kTau * phase), {0, 0, 1});
      break;
    }
    case PoseKind::Attack: {
      // Takes the raw time, not the phase: past 1 the swing stays at 0 instead of starting again.
      const float swing = swingDegrees(pose.normalizedTime);
      out.weapon = rotateDegrees(glm::mat4(1), swing, {0, 1, 0});
      out.model = rotateDegrees(glm::mat4(1), swing * 0.25f, {0, 1, 0});
      break;
    }
    case PoseKind::Victory: {
      const float hop = 0.35f * std::abs(std::sin(kTau * phase));
      out.model = glm::translate(glm::mat4(1), {0, hop, 0});
      out.model = rotateDegrees(out.model, 360 * phase, {0, 1, 0});
      out.weapon = rotateDegrees(glm::mat4(1), -60, {1, 0, 0});
      break;
    }
    case PoseKind::Hurt: {
      // Knocked back and shaken, then upright again by the clip's end.
      const float n = std::clamp(static_cast<float>(pose.normalizedTime), 0.0f, 1.0f);
      // Rises to 1 at 0.15 and fades to 0 at 1, so tilt, shake and squash start and end at
      // nothing.
      const float jolt = (1 - smooth(0.15f, 1, n)) * smooth(0, 0.15f, n);
      out.model = rotateDegrees(glm::mat4(1), -25 * jolt, {1, 0, 0});
      out.model = rotateDegrees(out.model, 8 * jolt * std::sin(kTau * 3 * n), {0, 0, 1});
      out.model = glm::scale(out.model, {1 + 0.08f * jolt, 1 - 0.08f * jolt, 1 + 0.08f * jolt});
      break;
    }
    case PoseKind::Death: {
      // Topples backwards over 0.4 of the clip and stays down.
      const float fall = smooth(0, 0.4f, static_cast<float>(std::min(pose.normalizedTime, 1.0)));
      out.model = glm::translate(glm::mat4(1), {0, -0.1f * fall, 0});
      out.model = rotateDegrees(out.model, -90 * fall, {1, 0, 0});
      break;
    }
  }
  return out;
}

PoseOffsets slimePoseOffsets(const AnimatorPose& pose) {
  PoseOffsets out;
  const float phase = fraction(pose.normalizedTime);
  // Squash keeps the volume: wider as it flattens.
  const auto squash = [](float up) {
    // side * side * up is 1: an up of 0.25 gives a side of 2. The floor keeps the divisor off
    // zero.
    const float side = 1 / std::sqrt(std::max(up, 0.05f));
    return glm::scale(glm::mat4(1), {side, up, side});
  };
  switch (poseKindOf(pose.state)) {
    case PoseKind::Idle:
    case PoseKind::Victory:
    case PoseKind::Hurt:  // a slime is never hit without dying: only the boss flinches
      out.model = squash(1 + 0.06f * std::sin(kTau * phase));
      break;
    case PoseKind::Walk: {
      // One hop a loop: up and stretched mid-air, squashed as it lands.
      const float air = std::sin(kTau * phase * 0.5f);
      out.model = glm::translate(glm::mat4(1), {0, 0.25f * air, 0}) * squash(0.8f + 0.35f * air);
      break;
    }
    case PoseKind::Attack: {
      // Rears up, then throws itself forward where the slime box opens.
      const float n = std::clamp(static_cast<float>(pose.normalizedTime), 0.0f, 1.0f);
      const float rear = smooth(0, 0.25f, n) * (1 - smooth(0.25f, 0.4f, n));
      // The lunge grows over the same 0.25 to 0.4 in which the rear dies away, then holds until
      // 0.6. At 0.4 the slime is 0.35 forward and 0.75 tall.
      const float lunge = smooth(0.25f, 0.4f, n) * (1 - smooth(0.6f, 1, n));
      out.model = glm::translate(glm::mat4(1), {0, 0, 0.35f * lunge}) * squash(1 + 0.3f * rear - 0.25f * lunge);
      break;
    }
    case PoseKind::Death: {
      const float melt = smooth(0, 0.6f, static_cast<float>(std::min(pose.normalizedTime, 1.0)));
      out.model = squash(1 - 0.85f * melt);
      break;
    }
  }
  return out;
}

}  // namespace bf::desktop
