/*
 * Keeps the registered rectangles in reusable slots and reports the pairs that begin to overlap.
 * findOverlaps gathers the overlapping pairs, sorts them and diffs them with those of its last
 * run; deliver then tells both sides of each new pair. enters2D_ carries the result from one to
 * the other, so findOverlaps has to run first.
 */
#include "host/ui/rect_contacts.h"

#include <algorithm>

#include "host/physics/physics_access.h"
#include "host/world_impl.h"
#include "platform/ui_rect.h"

namespace bf {
namespace {

// Both lists must be sorted, as one cursor walks `before` just once. With keys 2, 5 now and 2, 3
// before, only 5 has entered.
template <class PairT>
void diffSorted(const std::vector<PairT>& now, const std::vector<PairT>& before, std::vector<PairT>& entered) {
  entered.clear();
  std::size_t j = 0;
  for (const PairT& p : now) {
    while (j < before.size() && before[j] < p) ++j;
    if (j < before.size() && before[j].sameKey(p)) continue;
    entered.push_back(p);
  }
}

using Access = detail::PhysicsAccess;

}  // namespace

void RectContacts::add(Collider2D& c) {
  int slot;
  if (!freeRects_.empty()) {
    slot = freeRects_.back();
    freeRects_.pop_back();
    rects_[static_cast<std::size_t>(slot)] = &c;
  } else {
    slot = static_cast<int>(rects_.size());
    rects_.push_back(&c);
  }
  Access::slot(c) = slot;
}

// The slot is emptied rather than erased, because the other colliders remember their own index. A
// collider without a slot is left alone.
void RectContacts::remove(Collider2D& c) {
  const int slot = Access::slot(c);
  if (slot < 0) return;
  rects_[static_cast<std::size_t>(slot)] = nullptr;
  freeRects_.push_back(slot);
  std::erase_if(pairs2D_, [&c](const Pair2D& p) { return p.a == &c || p.b == &c; });
  Access::slot(c) = -1;
  Access::setRegistry(c, nullptr);
}

void RectContacts::detachAll() {
  for (Collider2D* c : rects_)
    if (c) Access::setRegistry(*c, nullptr);
}

void RectContacts::findOverlaps() {
  liveRects_.clear();
  for (Collider2D* c : rects_) {
    // A rectangle switched off drops out of the pairs, so it enters again if it still overlaps
    // once it is back on.
    if (!c || !c->isActiveAndEnabled()) continue;
    if (c->followsRect)
      if (const RectTransform* rt = c->gameObject().getComponent<RectTransform>()) {
        const Rect r = rt->screenRect();
        c->setCenter(r.center());
        c->setSize(r.size());
      }
    liveRects_.push_back(c);
  }
  scratch2D_.clear();
  for (std::size_t i = 0; i < liveRects_.size(); ++i) {
    for (std::size_t j = i + 1; j < liveRects_.size(); ++j) {
      Collider2D* a = liveRects_[i];
      Collider2D* b = liveRects_[j];
      Vec2 d = glm::abs(a->center() - b->center()) * 2.0f;
      Vec2 span = glm::abs(a->size()) + glm::abs(b->size());
      // Both sides are doubled to avoid halving the sizes. Centres 3 apart with widths 2 and 4
      // compare 6 < 6, so rectangles that merely touch do not overlap.
      if (!(d.x < span.x && d.y < span.y)) continue;
      if (&a->gameObject() == &b->gameObject()) continue;
      // The older collider goes first, so two rectangles make the same key whichever slots they
      // hold.
      if (a->creationOrder() > b->creationOrder()) std::swap(a, b);
      scratch2D_.push_back({(a->creationOrder() << 32) | b->creationOrder(), Access::epoch(*a), Access::epoch(*b), a, b});
    }
  }
  std::sort(scratch2D_.begin(), scratch2D_.end());
  diffSorted(scratch2D_, pairs2D_, enters2D_);
  pairs2D_.swap(scratch2D_);
}

void RectContacts::deliver() {
  delivered2D_.clear();
  auto live = [](const Ref<Collider2D>& c) { return c.get() && c.get()->isActiveAndEnabled(); };
  for (const Pair2D& e : enters2D_) {
    Ref<Collider2D> a(e.a), b(e.b);
    if (!live(a) || !live(b)) continue;
    TriggerContact2D record{a, b, ObjectRef(&e.a->gameObject()), ObjectRef(&e.b->gameObject())};
    bool any = false;
    auto tell = [&](const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
      if (!live(self) || !live(other)) return;
      auto& list = WorldInternals::componentList(self->gameObject());
      // Walked by index with the size read each time, since a callback may add components to this
      // list. Either side may also be disabled or destroyed by one, hence the check before every
      // call.
      for (std::size_t i = 0; i < list.size(); ++i) {
        Component& c = *list[i];
        if (!c.receivesTriggers2D()) continue;
        if (!live(self) || !live(other)) return;
        if (c.isDestroyed()) continue;
        any = true;
        c.onTriggerEnter2D(*other.get());
      }
    };
    tell(a, b);
    tell(b, a);
    if (any) delivered2D_.push_back(record);
  }
}

}  // namespace bf
