#pragma once
// Virtual cameras: each proposes a view; the camera rig shows the one of
// highest priority whose object is shown, blending to it when that changes.
//
// With a follow target the camera sits `cameraDistance` behind the framed point
// (the target plus `followOffset`, raised to the middle of the target's figure)
// along its own forward direction and keeps its own rotation; without one it is
// where its object is. A figure grows with kills faster than the framing
// distance does, so the camera backs off further whenever the target's height
// would take more than `maxTargetShare` of the view. A CameraNoise on the same
// object shakes the view while its amplitude gain is above 0.
#include <cstdint>

#include "platform/camera_pose.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace bf {

class CameraNoise;

class VirtualCamera final : public Component {
 public:
  static constexpr const char* kClassName = "VirtualCamera";
  static void reflect(ClassBuilder<VirtualCamera>& b);

  int priority = 10;
  ObjectRef follow;               // none: the camera stays where its object is
  Vec3 followOffset{0, 0, 0};     // world-space offset of the framed point from the target
  float cameraDistance = 10;      // framing distance from the framed point, along -forward
  float verticalFovDegrees = 60;
  // The followed figure's height per unit of its local scale (0: its size is
  // not framed, the camera looks at the target's origin from cameraDistance).
  float targetHeightPerScale = 0;
  float maxTargetShare = 0.3f;    // of the view's height, at most
  // Without a follow target: how far ahead of the camera the point it frames
  // lies (0: none), for blends that keep that point in view.
  float pivotDistance = 0;

  // The distance the camera keeps from the framed point now: cameraDistance, or
  // more when the target would be too big at it.
  float framedDistance() const;

  // Where this camera would put the view now, noise not included.
  CameraPose rawPose() const;
  CameraNoise* noise() const;

  // Counts showings: among equal priorities the one shown last wins.
  std::uint64_t activationStamp() const { return activationStamp_; }

  void awake() override;
  void onEnable() override;

 private:
  std::uint64_t activationStamp_ = 0;
};

// Deterministic shake of a virtual camera: smooth noise in position and
// rotation, scaled by the gains. Its phase is seeded from the world's seed and
// the component's creation, never from a global or the world's random stream.
class CameraNoise final : public Component {
 public:
  static constexpr const char* kClassName = "CameraNoise";
  static void reflect(ClassBuilder<CameraNoise>& b);

  float amplitudeGain = 0;  // 0 keeps the view still
  float frequencyGain = 1;
  // The profile at gain 1: metres of position, degrees of rotation, cycles per second.
  Vec3 positionAmplitude{0.1f, 0.1f, 0.05f};
  Vec3 rotationAmplitudeDegrees{1.0f, 1.0f, 0.5f};
  float frequency = 4;

  // Moves the noise on by scaled seconds (the camera step calls this).
  void advance(double scaledSeconds);
  // `pose` shaken by the noise at its current time.
  CameraPose apply(const CameraPose& pose) const;

  void awake() override;

 private:
  double phase_ = 0;  // cycles travelled at the gained frequency
  std::uint64_t seed_ = 0;
};

}  // namespace bf
