#pragma once
// The world's camera rig: each camera step picks the live virtual camera of
// highest priority, blends to it over `blendSeconds` of game time when it
// changes, shakes it with its noise, and leaves the result in CameraOutput.
//
// A blend starts from the view as it was shown at the moment of the switch, so
// a switch in the middle of a blend goes on smoothly from where it was. The
// first camera, a camera after a frame with none, and the first camera after a
// scene load come in with a cut.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation_curve.h"
#include "platform/camera.h"

namespace bf {

class World;

class CameraRig {
 public:
  // The world's rig, created with its frame hook and the CameraOutput service on first use.
  static CameraRig& of(World& world);

  void add(VirtualCamera& camera);
  std::uint64_t nextActivationStamp() { return ++stamps_; }

  double blendSeconds() const { return blendSeconds_; }
  void setBlendSeconds(double s) { blendSeconds_ = s < 0 ? 0 : s; }
  // Maps blend progress (0..1) to how far the view has moved; ease in-out by default.
  void setBlendCurve(AnimationCurve curve) { blendCurve_ = std::move(curve); }

  VirtualCamera* activeCamera() const { return active_.get(); }
  bool blending() const { return blending_; }
  // Share of the blend time gone, 0..1; 1 when not blending.
  double blendProgress() const;
  const CameraPose& pose() const { return pose_; }

 private:
  explicit CameraRig(World& world) : world_(world) {}
  void step();
  VirtualCamera* choose();

  World& world_;
  std::vector<Ref<VirtualCamera>> cameras_;
  Ref<VirtualCamera> active_;
  CameraPose pose_;
  CameraPose blendFrom_;
  std::optional<Vec3> blendTargetPivot_;  // the new view's framed point when the blend began
  AnimationCurve blendCurve_ = AnimationCurve::easeInOut(0, 0, 1, 1);
  double blendSeconds_ = 2;
  double blendElapsed_ = 0;
  std::uint64_t stamps_ = 0;
  int sceneLoadsSeen_ = 0;
  bool blending_ = false;
  bool hadCamera_ = false;  // a camera was live in the last camera step
};

}  // namespace bf
