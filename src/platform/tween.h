#pragma once
// Tweens: a rectangle's anchored x or size, or an object's local y, moved to a
// value over a duration with an ease; plain values; delayed calls; sequences.
//
//   auto& tw = Tweens::of(world());
//   tw.anchorX(*icon, 460, 0.5).setEase(Ease::Linear);
//   tw.size(*bar, {920, 48}, 7).setEase(Ease::Linear).onComplete([load] { load->allowSceneActivation = true; });
//
// A tween starts from the value its target has when it starts (at once, or when a
// sequence reaches it) and advances from the frame after it was made, in the
// tween step. Game-clock tweens stand still at time scale 0 or in the background;
// real-time ones go on. A tween whose target (or linked object) is destroyed
// ends without touching it and without its completion callback; a sequence ends
// so with any of its targets.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ease.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace bf {

class World;
class GameObject;
class RectTransform;
class Tweens;

enum class TweenClock { Game, Real };
using TweenId = std::uint32_t;

// A handle to a tween or sequence; reads as inactive once it has ended.
class Tween {
 public:
  Tween() = default;
  Tween(Tweens& owner, TweenId id) : owner_(&owner), id_(id) {}

  Tween& setEase(Ease e);
  Tween& setClock(TweenClock c);  // sequences set it for their steps
  Tween& realTime() { return setClock(TweenClock::Real); }
  Tween& setDelay(double seconds);
  Tween& onComplete(std::function<void()> fn);
  // Ends with this object too (callbacks that reach into it need this).
  Tween& linkTo(GameObject& object);

  bool active() const;
  // Ends it now; with `complete`, first jumps to the end and runs the callback.
  void kill(bool complete = false);
  TweenId id() const { return id_; }

 protected:
  Tweens* owner_ = nullptr;
  TweenId id_ = 0;
};

// Steps played one after another (append) or together with the previous (join).
class Sequence : public Tween {
 public:
  Sequence() = default;
  Sequence(Tweens& owner, TweenId id) : Tween(owner, id) {}

  // The tween stops playing on its own and becomes the sequence's step.
  Sequence& append(const Tween& t);
  Sequence& join(const Tween& t);
  Sequence& appendInterval(double seconds);
  Sequence& appendCallback(std::function<void()> fn);
};

class Tweens {
 public:
  // The world's tweens; made, with their frame hooks, on first use.
  static Tweens& of(World& world);

  explicit Tweens(World& world);
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // The ease of tweens that set none.
  Ease defaultEase = Ease::OutQuad;

  Tween anchorX(RectTransform& rect, float to, double seconds);
  Tween size(RectTransform& rect, Vec2 to, double seconds);
  Tween localY(GameObject& object, float to, double seconds);
  // Calls `apply` with the eased value from `from` to `to`.
  Tween value(float from, float to, double seconds, std::function<void(float)> apply);
  // Calls `fn` after `seconds`; on real time unless set otherwise.
  Tween delayedCall(double seconds, std::function<void()> fn);
  Sequence sequence();

  // Ends every tween and sequence that moves or is linked to this object.
  int killTweensOf(const GameObject& object, bool complete = false);
  int playingCount() const;  // tweens and sequences playing on their own

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace bf
