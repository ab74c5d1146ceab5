#pragma once
// The user interface's 2D rectangle contacts: Collider2D rectangles that
// start to overlap report onTriggerEnter2D once, after the 3D contacts of the
// physics step. Found afresh every step, pair by pair (an interface has a
// handful of them), and diffed by creation order with the last step's, so
// the order is deterministic and a destroyed rectangle's pairs just vanish.
#include <cstdint>
#include <vector>

#include "platform/physics.h"

namespace bf {

class RectContacts {
 public:
  void add(Collider2D& c);
  void remove(Collider2D& c);
  // Every rectangle still registered told it no longer is: the system goes away.
  void detachAll();

  void clear() { delivered2D_.clear(); }
  void findOverlaps();
  void deliver();
  const std::vector<TriggerContact2D>& lastContacts() const { return delivered2D_; }

 private:
  struct Pair2D {
    std::uint64_t key;
    std::uint32_t loEpoch, hiEpoch;
    Collider2D* a;
    Collider2D* b;
    bool operator<(const Pair2D& o) const {
      if (key != o.key) return key < o.key;
      if (loEpoch != o.loEpoch) return loEpoch < o.loEpoch;
      return hiEpoch < o.hiEpoch;
    }
    bool sameKey(const Pair2D& o) const { return key == o.key && loEpoch == o.loEpoch && hiEpoch == o.hiEpoch; }
  };

  std::vector<Collider2D*> rects_;  // null: a free slot
  std::vector<Collider2D*> liveRects_;
  std::vector<int> freeRects_;
  std::vector<Pair2D> pairs2D_, scratch2D_, enters2D_;
  std::vector<TriggerContact2D> delivered2D_;
};

}  // namespace bf
