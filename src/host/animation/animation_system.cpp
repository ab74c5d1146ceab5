#include "host/animation/animation_system.h"

#include <algorithm>
#include <memory>

#include "platform/world.h"

namespace bf {

AnimationSystem& AnimationSystem::of(World& world) {
  if (auto* s = world.service<AnimationSystem>()) return *s;
  auto owned = std::unique_ptr<AnimationSystem>(new AnimationSystem(world));
  AnimationSystem& s = *owned;
  world.setService(std::move(owned));
  world.addFrameHook(FrameStep::Animation, [&s] { s.step(); });
  return s;
}

void AnimationSystem::add(Animator& animator) {
  // One woken by an event in the step joins after it, so that the step's walk
  // neither skips nor repeats one.
  if (stepping_) {
    pending_.push_back(Ref<Animator>(animator));
    return;
  }
  // Awake order can differ from creation order (an animator on a hidden object
  // wakes when shown); the step walks in creation order.
  const std::uint64_t order = animator.creationOrder();
  auto at = std::upper_bound(entries_.begin(), entries_.end(), order,
                             [](std::uint64_t o, const Entry& e) { return o < e.order; });
  entries_.insert(at, Entry{Ref<Animator>(animator), order});
}

void AnimationSystem::step() {
  const double dt = world_.time().deltaTime;
  // Animators made or woken by an event in this step start moving next frame.
  bool dead = false;
  stepping_ = true;
  struct Joiner {  // also when a fatal content error leaves the step
    AnimationSystem& s;
    ~Joiner() {
      s.stepping_ = false;
      for (const Ref<Animator>& p : s.pending_)
        if (Animator* a = p.get()) s.add(*a);
      s.pending_.clear();
    }
  } joiner{*this};
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Animator* a = entries_[i].animator.get();
    if (!a) {
      dead = true;
      continue;
    }
    if (dt > 0 && a->isActiveAndEnabled()) a->advance(dt);
  }
  if (dead) std::erase_if(entries_, [](const Entry& e) { return !e.animator; });
}

std::vector<Animator*> AnimationSystem::animators() const {
  std::vector<Animator*> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_)
    if (Animator* a = e.animator.get()) out.push_back(a);
  return out;
}

std::vector<AnimatorSnapshot> AnimationSystem::snapshot() const {
  std::vector<AnimatorSnapshot> out;
  for (Animator* a : animators()) {
    AnimatorPose p = a->pose();
    out.push_back({a->gameObject().name(), std::string(p.state), p.timeInState, p.normalizedTime, a->speed(),
                   a->isActiveAndEnabled()});
  }
  return out;
}

void AnimationSystem::recordEvent(const Animator& animator, const AnimationEvent& event) {
  if (!recording_) return;
  events_.push_back({world_.time().frameCount, world_.time().gameTime, animator.gameObject().name(),
                     std::string(animator.currentState()), event.operation});
}

}  // namespace bf
