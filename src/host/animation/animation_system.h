#pragma once
// The world's animators: advances them in the animation step, in creation
// order, by the scaled frame time, and keeps what tests and scripts read back
// (each animator's state, and the events fired while recording is on).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/handle.h"

namespace bf {

class World;

struct AnimatorSnapshot {
  std::string object;
  std::string state;
  double timeInState = 0;
  double normalizedTime = 0;
  float speed = 1;
  bool playing = false;  // enabled on an active object
};

struct AnimationEventRecord {
  std::uint64_t frame = 0;
  double gameTime = 0;
  std::string object;
  std::string state;
  std::string operation;
};

class AnimationSystem {
 public:
  // The world's system, created with its frame hook on first use.
  static AnimationSystem& of(World& world);

  void add(Animator& animator);
  // Live animators in creation order.
  std::vector<Animator*> animators() const;
  std::vector<AnimatorSnapshot> snapshot() const;

  // Off by default: a long simulation should not keep every event it fired.
  void setRecording(bool on) { recording_ = on; }
  bool recording() const { return recording_; }
  void recordEvent(const Animator& animator, const AnimationEvent& event);
  const std::vector<AnimationEventRecord>& events() const { return events_; }
  void clearEvents() { events_.clear(); }

 private:
  explicit AnimationSystem(World& world) : world_(world) {}
  void step();

  struct Entry {
    Ref<Animator> animator;
    std::uint64_t order = 0;
  };
  World& world_;
  std::vector<Entry> entries_;
  std::vector<Ref<Animator>> pending_;
  std::vector<AnimationEventRecord> events_;
  bool recording_ = false;
  bool stepping_ = false;
};

}  // namespace bf
