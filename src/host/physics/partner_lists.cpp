// Per-collider partner lists, what Collider::overlaps() returns: built from
// the step's runs for the colliders asked about, and pruned of freed
// partners when read.
#include <algorithm>
#include <functional>

#include "host/physics/physics_access.h"
#include "host/physics/sort_short.h"
#include "host/physics/step_buffers.h"
#include "host/physics/trigger_pairs.h"

namespace bf {

void TriggerPairs::buildLists(bool all, std::size_t slots) {
  // From the step's sorted pairs, in one pass: a list is its earlier partners,
  // gathered as their runs go by, then its later ones, its own run. Freed
  // colliders go in too: a list drops them when read.
  std::size_t n = slots;
  roomFor(asked_, n);
  asked_.resize(n, 0);
  auto wants = [&](int s) { return all || asked_[static_cast<std::size_t>(s)]; };
  auto earlierCount = [&](std::size_t r) { return static_cast<int>(startHi_[r + 1] - startHi_[r]); };
  auto laterCount = [&](std::size_t r) { return static_cast<int>(startLo_[r + 1] - startLo_[r]); };
  roomFor(adjLen_, n);
  adjLen_.assign(n, 0);
  roomFor(adjStart_, n);
  adjStart_.assign(n, 0);
  // What the pass needs of each rank, side by side: read once per pair.
  std::size_t ranks = byCreation_.size();
  roomFor(listSides_, ranks);
  listSides_.resize(ranks);
  int acc = 0;
  for (std::size_t r = 0; r < ranks; ++r) {
    int s = byCreation_[r];
    auto i = static_cast<std::size_t>(s);
    listSides_[r] = {sides_[i].collider, s, -1};
    if (!wants(s)) continue;
    adjStart_[i] = listSides_[r].cursor = acc;
    adjLen_[i] = earlierCount(r) + laterCount(r);
    acc += adjLen_[i];
  }
  roomFor(adjacency_, static_cast<std::size_t>(acc));
  adjacency_.resize(static_cast<std::size_t>(acc));
  roomFor(adjSlot_, static_cast<std::size_t>(acc));
  adjSlot_.resize(static_cast<std::size_t>(acc));
  ListSide* side = listSides_.data();
  for (std::size_t r = 0; r < ranks; ++r) {
    std::uint32_t from = startLo_[r], to = startLo_[r + 1];
    if (from == to) continue;
    const ListSide loSide = side[r];
    bool wantLo = loSide.cursor >= 0;
    // Its earlier partners came first, from the runs before this one.
    auto later = static_cast<std::size_t>(adjStart_[static_cast<std::size_t>(loSide.slot)] + earlierCount(r));
    const std::uint32_t* run = partners_.data() + from;
    if (wantLo && !runsSorted_ && !std::is_sorted(run, run + (to - from))) {
      // Its list holds its later partners in creation order: the run sorted.
      roomFor(sortedRun_, to - from);
      sortedRun_.assign(partners_.begin() + from, partners_.begin() + to);
      sortShort(sortedRun_.data(), sortedRun_.data() + sortedRun_.size(), std::less<std::uint32_t>());
      run = sortedRun_.data();
    }
    for (std::uint32_t j = 0; j < to - from; ++j) {
      ListSide& hi = side[run[j]];
      if (hi.cursor >= 0) {
        auto k = static_cast<std::size_t>(hi.cursor++);
        adjacency_[k] = loSide.collider;
        adjSlot_[k] = loSide.slot;
      }
      if (wantLo) {
        adjacency_[later] = hi.collider;
        adjSlot_[later] = hi.slot;
        ++later;
      }
    }
  }
  roomFor(listedAt_, n);
  listedAt_.assign(n, removalsAtStep_);
  listedAll_ = all;
}

std::span<Collider* const> TriggerPairs::overlapsOf(const Collider& c, const std::vector<ColliderRec>& colliders) {
  const int slot = detail::PhysicsAccess::slot(c);
  if (slot < 0) return {};
  auto s = static_cast<std::size_t>(slot);
  if (s >= asked_.size()) {
    roomFor(asked_, s + 1);
    asked_.resize(s + 1, 0);
  }
  bool listed = s < adjLen_.size();  // false: not through a step yet
  if (!asked_[s]) {
    // Listed from the next step on; this step's lists are built for everyone
    // at once, as many colliders tend to be first asked in the same frame.
    asked_[s] = 1;
    if (listed && !listedAll_) buildLists(true, colliders.size());
  }
  if (!listed) return {};
  // A collider in a record freed since the step: none of that step is its.
  if (s >= sides_.size() || goneSinceStep(slot, colliders)) return {};
  if (listedAt_[s] != removals_) {
    // Drop the partners freed since the list was made.
    auto first = adjacency_.begin() + adjStart_[s];
    auto slots = adjSlot_.begin() + adjStart_[s];
    int kept = 0;
    for (int k = 0; k < adjLen_[s]; ++k)
      if (!goneSinceStep(slots[k], colliders)) {
        first[kept] = first[k];
        slots[kept] = slots[k];
        ++kept;
      }
    adjLen_[s] = kept;
    listedAt_[s] = removals_;
  }
  return {adjacency_.data() + adjStart_[s], static_cast<std::size_t>(adjLen_[s])};
}

}  // namespace bf
