#include "host/physics/contact_delivery.h"

#include <algorithm>

#include "host/physics/step_buffers.h"
#include "host/world_impl.h"

namespace bf {

ContactDelivery::ContactDelivery(World& world) : world_(world) {
  // Room from the start for a step's delivered contacts: grown by doubling
  // from nothing, the first few bigger crowds of play would allocate.
  delivered_.reserve(256);
}

std::uint64_t ContactDelivery::beginStep(std::size_t slots) {
  roomFor(hears_, slots);
  hears_.resize(slots);
  listensAt_ = world_.impl().nextComponentOrder;
  return listensAt_;
}

bool ContactDelivery::stillTakesPart(const Ref<Collider>& c) const {
  const Collider* p = c.get();
  return p && p->isActiveAndEnabled();
}

bool ContactDelivery::hears(const TriggerPairs& pairs, int slot, std::uint64_t now) {
  // A cached answer holds while no component has been added anywhere; one
  // destroyed since only costs the look in tell().
  std::uint64_t& h = hears_[static_cast<std::size_t>(slot)];
  if (h >> 1 == now) return h & 1;
  auto& list = WorldInternals::componentList(pairs.colliderIn(slot)->gameObject());
  bool any = std::any_of(list.begin(), list.end(),
                         [](const auto& comp) { return !comp->isDestroyed() && comp->receivesTriggers(); });
  h = now << 1 | static_cast<std::uint64_t>(any);
  return any;
}

void ContactDelivery::deliver(TriggerPairs& pairs) {
  delivered_.clear();
  const auto& impl = world_.impl();
  // The new pairs with a listener on either side, as the step found them;
  // once a callback adds a component anywhere, every new pair from there on
  // is looked at again, as the listener may be on it.
  const std::span<const RankPair> heard = pairs.heard();
  std::size_t h = 0;
  for (; h < heard.size() && impl.nextComponentOrder == listensAt_; ++h) deliverPair(pairs, heard[h]);
  if (impl.nextComponentOrder == listensAt_) return;
  const std::span<RankPair> entered = pairs.entered();
  auto rest = entered.begin(), end = entered.end();
  auto before = [](const RankPair& x, const RankPair& y) {
    return TriggerPairs::pairKey(x) < TriggerPairs::pairKey(y);
  };
  if (!pairs.runsSorted()) std::sort(rest, end, before);
  if (h > 0) rest = std::upper_bound(rest, end, heard[h - 1], before);
  for (auto it = rest; it != end; ++it) {
    const RankPair p = *it;
    std::uint64_t now = impl.nextComponentOrder;
    if (!hears(pairs, pairs.slotOfRank(p.lo), now) && !hears(pairs, pairs.slotOfRank(p.hi), now)) continue;
    deliverPair(pairs, p);
  }
}

void ContactDelivery::deliverPair(const TriggerPairs& pairs, RankPair p) {
  int slotA = pairs.slotOfRank(p.lo), slotB = pairs.slotOfRank(p.hi);
  Enter e{pairs.colliderIn(slotA), pairs.colliderIn(slotB), slotA, slotB};
  Ref<Collider> a(e.a), b(e.b);
  // Both sides are checked before every call, as a callback may disable,
  // hide or destroy either; again only once one has run.
  bool bothTakePart = stillTakesPart(a) && stillTakesPart(b);
  if (!bothTakePart) return;
  TriggerContact record{a, b, ObjectRef(&e.a->gameObject()), ObjectRef(&e.b->gameObject())};
  bool any = false;
  bool called = false;  // since both sides were last checked
  auto takePart = [&] {
    if (called) bothTakePart = stillTakesPart(a) && stillTakesPart(b);
    called = false;
    return bothTakePart;
  };
  auto tell = [&](const Ref<Collider>& self, const Ref<Collider>& other) {
    if (!takePart()) return;
    auto& list = WorldInternals::componentList(self->gameObject());
    for (std::size_t i = 0; i < list.size(); ++i) {
      Component& c = *list[i];
      if (!c.receivesTriggers()) continue;
      if (!takePart()) return;
      if (c.isDestroyed()) continue;
      any = true;
      called = true;
      c.onTriggerEnter(*other.get());
    }
  };
  tell(a, b);
  tell(b, a);
  if (any) delivered_.push_back(record);
}

}  // namespace bf
