#pragma once
// What every effect pool shares: filling a fixed list of inactive copies of one
// effect at level start, and handing out the first copy not in use.
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/reflection.h"
#include "platform/world.h"

namespace bf {

struct Template;

namespace pool {

// Replaces `list` with `amount` copies of `effect`, in order, each inactive from
// the start: a copy wakes (plays, starts its timer) only when a taker shows it.
// A missing template or a negative amount is a content error of `pool`'s object.
void fill(GameObject& pool, const Template* effect, int amount, std::vector<ObjectRef>& list);

// The first of the first `amount` copies that is not active in the scene, or
// nullptr when every one is in use. Never creates anything.
GameObject* take(const std::vector<ObjectRef>& list, int amount);

}  // namespace pool

// A pool component, whatever its names. `Self` names its own parts, since
// callers and the scene know each pool by its own names: `instanceOf(shared)`
// is its class-wide instance, `copies()` its list, `effect()` its template.
// The pool of the loaded scene becomes the instance when it wakes, and fills
// itself when it starts.
template <class Self>
class EffectPool : public Component {
 public:
  static void reflect(ClassBuilder<Self>& b) {
    int Self::*amount = &EffectPool::amountToPool;  // the table is keyed by the pool's own class
    b.field("amountToPool", amount);
  }
  static Self* instanceIn(World& w) { return Self::instanceOf(w.template shared<Self>()).get(); }

  int amountToPool = 0;

  void awake() override { Self::instanceOf(world().template shared<Self>()) = self(); }
  void start() override { pool::fill(gameObject(), self().effect(), amountToPool, self().copies()); }

 protected:
  // A free copy for the caller to place and show, or nullptr: skip the effect.
  GameObject* takeCopy() { return pool::take(self().copies(), amountToPool); }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace bf
