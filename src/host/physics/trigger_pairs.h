#pragma once
// The trigger pairs of a step by creation rank, the diff with the last step's
// that finds the new ones, and the per-collider partner lists.
//
// Design. Every collider in a record has a rank, its place in creation order.
// The overlap search hands over this step's overlapping pairs as pairs of
// ranks; they go into runs by the earlier rank (a counting pass) and are
// compared with the last step's: while no collider came or went, by marking
// each rank's last partners (diffByMarks); otherwise, both sorted by a second
// pass, by creation order, so a freed slot's pairs just vanish (diffByMerge).
// The new pairs are the trigger-begin contacts, delivered in order of
// (earlier, later) creation. Keys carry each collider's enable epoch, so a
// collider disabled and enabled again starts new overlaps. The runs also
// give the per-collider partner lists in creation order (what overlaps()
// returns; partner_lists.cpp).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/physics/physics_records.h"
#include "platform/physics.h"

namespace bf {

class TriggerPairs {
 public:
  struct RankPair {
    RankPair() {}  // left unset, as TriggerGrid::Candidate
    RankPair(std::uint32_t first, std::uint32_t second) : lo(first), hi(second) {}
    std::uint32_t lo, hi;  // creation ranks, lo < hi
  };
  static std::uint64_t pairKey(const RankPair& p) { return (std::uint64_t{p.lo} << 32) | p.hi; }

  TriggerPairs();

  // A collider came or went: the ranks are worked out again before the next search.
  void collidersChanged() { ranksDirty_ = true; }
  // The collider in `slot` is freed: its own list empties now; its partners'
  // lists drop it when next read.
  void forget(std::size_t slot) {
    if (slot < adjLen_.size()) adjLen_[slot] = 0;
    if (slot < asked_.size()) asked_[slot] = 0;
    ++removals_;
  }

  // ---- the overlap search's side of a step ----
  void updateRanks(const std::vector<ColliderRec>& colliders) {
    if (ranksDirty_) rankColliders(colliders);
  }
  // Room for this step's sides, of `slots` records.
  void beginStep(std::size_t slots);
  std::uint32_t rankOf(std::size_t slot) const { return rankOf_[slot]; }
  // A collider that takes part in this step, in `slot`, with `rank`.
  void takePart(std::size_t slot, std::uint32_t rank, Collider* c, std::uint64_t creation, std::uint32_t epoch) {
    sides_[slot] = {c, creation};
    keyOfRank_[rank] = {static_cast<std::uint32_t>(creation), epoch};
  }
  // Whether a component on that collider's object handles onTriggerEnter.
  void setListening(std::uint32_t rank, bool listens) { listensOfRank_[rank] = listens; }
  // Where the exact tests write this step's pairs (and may grow it past them).
  std::vector<RankPair>& found() { return found_; }
  // The first `count` of found() are this step's pairs: the diff with the
  // last step's, then the lists of the colliders asked about.
  void finishStep(std::size_t count, std::size_t slots);

  // ---- delivery's side ----
  // The new pairs with a listener on either side, as the search saw the
  // listeners, in (earlier, later) order.
  std::span<const RankPair> heard() const { return {heard_.data(), heardCount_}; }
  // Every new pair, heard or not; in order once runsSorted().
  std::span<RankPair> entered() {
    findEntered();
    return {entered_.data(), enterCount_};
  }
  bool runsSorted() const { return runsSorted_; }
  int slotOfRank(std::uint32_t rank) const { return byCreation_[rank]; }
  Collider* colliderIn(int slot) const { return sides_[static_cast<std::size_t>(slot)].collider; }

  // ---- the lists (partner_lists.cpp) ----
  // Collider::overlaps(): the colliders `c` overlapped at the end of the last step.
  std::span<Collider* const> overlapsOf(const Collider& c, const std::vector<ColliderRec>& colliders);

 private:
  // Who a listed partner was: its creation order and enable epoch.
  struct PartnerKey {
    std::uint32_t creation, epoch;
  };
  struct PairSide {
    Collider* collider;
    std::uint64_t creation;
  };
  struct ListSide {
    Collider* collider;
    int slot;
    int cursor;  // where its next earlier partner goes in adjacency_; -1: not listed
  };

  void rankColliders(const std::vector<ColliderRec>& colliders);
  // This step's pairs under their earlier-created side, and the new ones among them.
  void diffPairs();
  void diffByMarks(std::size_t ranks);
  void diffByMerge(std::size_t ranks);
  // Every new pair into entered_, where the diff listed only the heard ones.
  void findEntered() {
    if (!enteredKnown_) markEntered();
  }
  void markEntered();
  // The overlaps() lists of the colliders asked about, or of all of them,
  // for `slots` records.
  void buildLists(bool all, std::size_t slots);
  // The collider the step saw in `slot` has been freed since.
  bool goneSinceStep(int slot, const std::vector<ColliderRec>& colliders) const {
    const Collider* c = colliders[static_cast<std::size_t>(slot)].collider;
    return !c || c->creationOrder() != sides_[static_cast<std::size_t>(slot)].creation;
  }

  std::vector<PairSide> sides_;  // per collider slot, as of this step
  bool ranksDirty_ = true;
  bool ranksMoved_ = true;  // the ranks were rebuilt since the last diff
  std::vector<int> byCreation_;        // collider slots in creation order
  std::vector<std::uint32_t> rankOf_;  // per slot, its place in byCreation_
  // Who overlaps whom at the end of the last step, for the colliders whose
  // overlaps() has been asked (for all, once an unasked one is): per slot, its
  // partners in creation order (adjStart_, adjLen_ into adjacency_, adjSlot_).
  // A collider freed since is dropped from a list when that list is next read.
  std::vector<int> adjStart_, adjLen_;
  std::vector<ListSide> listSides_;  // per rank, while the lists are built
  std::vector<Collider*> adjacency_;
  std::vector<int> adjSlot_;                 // the partners' slots
  std::vector<char> asked_;                  // per slot: overlaps() asked since it was added
  bool listedAll_ = false;                   // every slot's list is built for this step
  std::uint64_t removals_ = 0;               // colliders freed so far
  std::uint64_t removalsAtStep_ = 0;         // ... as of the last step
  std::vector<std::uint64_t> listedAt_;      // per slot, removals_ when its list was last pruned
  // This step's overlapping pairs by creation rank: found_ as found (and
  // sorted by the later rank in a merge); partners_ their later ranks in runs
  // by the earlier one, each run starting at startLo_ (and lastPartners_ the
  // last step's); where each rank's run starts as the earlier side and as the later.
  std::vector<RankPair> found_, byLater_;
  std::vector<std::uint32_t> partners_, lastPartners_;
  // Each run of partners_ is in order too (after a merge); otherwise its
  // pairs are as found.
  bool runsSorted_ = true;
  std::vector<std::uint32_t> sortedRun_;  // buildLists scratch
  std::vector<std::uint32_t> startLo_, startHi_, rankCursor_;
  // Per rank, its collider's creation order and epoch: this step's (being
  // filled) and the last step's, which partners_ holds until the diff.
  std::vector<PartnerKey> keyOfRank_, prevKeyOfRank_;
  std::vector<std::uint8_t> sameEpoch_;  // per rank: its epoch is the last step's
  std::vector<std::uint32_t> prevStartLo_;  // startLo_ of the pairs in partners_ until the diff
  std::vector<std::uint32_t> lastStartLo_;  // ... of the last step's pairs, after it
  // Per rank, the mark of the last rank whose last partners it was among:
  // marks run from markBase_ + 1 up, a diff's ranks each their own.
  std::vector<std::uint32_t> marked_;
  std::uint32_t markBase_ = 0;
  // The new pairs, the first enterCount_ of entered_; only once
  // enteredKnown_ (the diff lists them only after a merge).
  std::vector<RankPair> entered_;
  std::size_t enterCount_ = 0;
  bool enteredKnown_ = false;
  // Of those, the ones with a listener on either side (first heardCount_),
  // as per rank listensOfRank_ said when the search looked.
  std::vector<RankPair> heard_;
  std::size_t heardCount_ = 0;
  std::vector<std::uint8_t> listensOfRank_;
};

}  // namespace bf
