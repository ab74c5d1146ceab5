#pragma once
// Contact delivery: the step's new trigger pairs to the onTriggerEnter of the
// components on each side's own object, after the step, never during it.
//
// Design. The diff lists the new pairs with a listener on either side as the
// overlap search saw the listeners, in (earlier, later) creation order; they
// are delivered as listed while no component has been added anywhere. Once a
// callback adds one, every new pair from there on is looked at again, as the
// listener may be on it. Both sides are checked before every call, as a
// callback may disable, hide or destroy either. What reached a handler is
// kept as the step's record (physics::lastContacts).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/physics/trigger_pairs.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf {

class ContactDelivery {
 public:
  explicit ContactDelivery(World& world);

  // Room for `slots` collider records; and the world's component count, by
  // which the search's answers of hears() hold until delivery.
  std::uint64_t beginStep(std::size_t slots);
  // A component on the object of the collider the pairs hold in `slot`
  // handles onTriggerEnter. `now`: the world's component count, which a new
  // listener changes.
  bool hears(const TriggerPairs& pairs, int slot, std::uint64_t now);
  // The collider in `slot` is freed: a new one there is looked at afresh.
  void forget(std::size_t slot) {
    if (slot < hears_.size()) hears_[slot] = 0;
  }
  void clear() { delivered_.clear(); }
  // The pairs' new contacts of this step.
  void deliver(TriggerPairs& pairs);
  const std::vector<TriggerContact>& lastContacts() const { return delivered_; }

 private:
  using RankPair = TriggerPairs::RankPair;
  // A trigger-begin contact found by the step, before delivery.
  struct Enter {
    Collider* a;  // created before b
    Collider* b;
    int slotA, slotB;
  };
  // A new pair, to both sides' listeners.
  void deliverPair(const TriggerPairs& pairs, RankPair p);
  bool stillTakesPart(const Ref<Collider>& c) const;

  World& world_;
  std::vector<TriggerContact> delivered_;
  // Per collider slot: twice the world's component count when last looked
  // at, plus one if a component on its object handles onTriggerEnter. 0: never.
  std::vector<std::uint64_t> hears_;
  std::uint64_t listensAt_ = 0;  // the world's component count when the search looked
};

}  // namespace bf
