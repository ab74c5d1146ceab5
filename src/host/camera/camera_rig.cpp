#include "host/camera/camera_rig.h"

#include <algorithm>
#include <memory>

#include "platform/world.h"

namespace bf {

CameraRig& CameraRig::of(World& world) {
  if (auto* r = world.service<CameraRig>()) return *r;
  if (!world.service<CameraOutput>()) world.setService(std::make_unique<CameraOutput>());
  auto owned = std::unique_ptr<CameraRig>(new CameraRig(world));
  CameraRig& r = *owned;
  r.pose_ = world.service<CameraOutput>()->pose;
  r.sceneLoadsSeen_ = world.sceneLoads();
  world.setService(std::move(owned));
  world.addFrameHook(FrameStep::Camera, [&r] { r.step(); });
  return r;
}

void CameraRig::add(VirtualCamera& camera) { cameras_.emplace_back(camera); }

double CameraRig::blendProgress() const {
  if (!blending_ || blendSeconds_ <= 0) return 1;
  // Slack: frames of 1/60 s do not sum exactly to a whole blend time.
  if (blendElapsed_ + 1e-9 >= blendSeconds_) return 1;
  return blendElapsed_ / blendSeconds_;
}

VirtualCamera* CameraRig::choose() {
  VirtualCamera* best = nullptr;
  for (const auto& ref : cameras_) {
    VirtualCamera* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->activationStamp() > best->activationStamp()))
      best = c;
  }
  return best;
}

void CameraRig::step() {
  std::erase_if(cameras_, [](const Ref<VirtualCamera>& r) { return !r; });
  const double dt = world_.time().deltaTime;
  for (const auto& ref : cameras_)
    if (VirtualCamera* c = ref.get(); c->isActiveAndEnabled())
      if (CameraNoise* n = c->noise(); n && n->isActiveAndEnabled()) n->advance(dt);

  const bool sceneLoaded = world_.sceneLoads() != sceneLoadsSeen_;
  sceneLoadsSeen_ = world_.sceneLoads();
  VirtualCamera* best = choose();
  if (best != active_.get()) {
    const bool cut = !hadCamera_ || sceneLoaded || blendSeconds_ <= 0;
    blending_ = !cut && best;
    blendFrom_ = pose_;
    blendElapsed_ = 0;
    blendTargetPivot_.reset();
    active_ = best;
  }
  hadCamera_ = best != nullptr;
  if (!best) return;  // nothing live: the view stays where it was

  CameraPose target = best->rawPose();
  if (CameraNoise* n = best->noise(); n && n->isActiveAndEnabled()) target = n->apply(target);
  target.aspect = pose_.aspect;
  if (blending_) {
    blendElapsed_ += dt;
    const double progress = blendProgress();
    const float e = blendCurve_.evaluate(static_cast<float>(progress));
    pose_.rotation = math::slerp(blendFrom_.rotation, target.rotation, e);
    pose_.verticalFovDegrees = math::lerp(blendFrom_.verticalFovDegrees, target.verticalFovDegrees, e);
    if (blendFrom_.pivotDistance > 0 && target.pivotDistance > 0) {
      // Round the framed points: the pivot, the distance and the turn move
      // together, so the point framed stays at the middle of the screen. The
      // view blended from moves with what the new camera follows, so a player
      // who walks off at once is not left behind by the old view.
      const Vec3 to = target.position + target.rotation * Vec3(0, 0, target.pivotDistance);
      if (!blendTargetPivot_) blendTargetPivot_ = to;
      const Vec3 from = blendFrom_.position + blendFrom_.rotation * Vec3(0, 0, blendFrom_.pivotDistance) +
                        (to - *blendTargetPivot_);
      pose_.pivotDistance = math::lerp(blendFrom_.pivotDistance, target.pivotDistance, e);
      pose_.position = math::lerp(from, to, e) - pose_.rotation * Vec3(0, 0, pose_.pivotDistance);
    } else {
      pose_.position = math::lerp(blendFrom_.position, target.position, e);
      pose_.pivotDistance = 0;
    }
    if (progress >= 1) blending_ = false;
  } else {
    pose_ = target;
  }
  if (auto* out = world_.service<CameraOutput>()) {
    const float aspect = out->pose.aspect;  // the screen's, set by whoever owns the screen
    out->pose = pose_;
    out->pose.aspect = aspect;
  }
}

}  // namespace bf
