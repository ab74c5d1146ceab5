// The ranks of the colliders and the diff of this step's trigger pairs with
// the last step's (the design note is in trigger_pairs.h).
#include "host/physics/trigger_pairs.h"

#include <algorithm>
#include <cassert>

#include "host/physics/sort_short.h"
#include "host/physics/step_buffers.h"

namespace bf {

TriggerPairs::TriggerPairs() { byCreation_.reserve(kFirstRoom); }

void TriggerPairs::rankColliders(const std::vector<ColliderRec>& colliders) {
  byCreation_.clear();
  for (std::size_t i = 0; i < colliders.size(); ++i)
    if (colliders[i].collider) byCreation_.push_back(static_cast<int>(i));
  std::sort(byCreation_.begin(), byCreation_.end(), [&colliders](int a, int b) {
    return colliders[static_cast<std::size_t>(a)].collider->creationOrder() <
           colliders[static_cast<std::size_t>(b)].collider->creationOrder();
  });
  roomFor(rankOf_, colliders.size());
  rankOf_.assign(colliders.size(), 0);
  for (std::size_t k = 0; k < byCreation_.size(); ++k)
    rankOf_[static_cast<std::size_t>(byCreation_[k])] = static_cast<std::uint32_t>(k);
  ranksDirty_ = false;
  ranksMoved_ = true;
}

void TriggerPairs::beginStep(std::size_t slots) {
  roomFor(sides_, slots);
  sides_.resize(slots);
  roomFor(keyOfRank_, byCreation_.size());
  keyOfRank_.resize(byCreation_.size());
  roomFor(listensOfRank_, byCreation_.size());
  listensOfRank_.assign(byCreation_.size(), 0);
}

void TriggerPairs::finishStep(std::size_t count, std::size_t slots) {
  roomFor(found_, count);
  found_.resize(count);
  diffPairs();
  removalsAtStep_ = removals_;
  buildLists(false, slots);
}

void TriggerPairs::diffPairs() {
  // The pairs are put in runs by their earlier rank, one stable counting
  // pass that keeps only the later rank (a run's earlier one is its own).
  // While every rank holds the collider it held last step, that is all the
  // diff needs: each rank's last partners are marked and this step's looked
  // up. Otherwise a pass by the later rank first sorts each run too, and the
  // two steps' pairs are merged by creation order. Delivery and the lists
  // sort what they take from an unsorted run.
  std::size_t ranks = byCreation_.size();
  roomFor(startLo_, ranks + 1);
  startLo_.assign(ranks + 1, 0);
  roomFor(startHi_, ranks + 1);
  startHi_.assign(ranks + 1, 0);
  for (const RankPair& p : found_) {
    ++startLo_[p.lo + 1];
    ++startHi_[p.hi + 1];
  }
  for (std::size_t r = 0; r < ranks; ++r) {
    startLo_[r + 1] += startLo_[r];
    startHi_[r + 1] += startHi_[r];
  }
  std::size_t count = found_.size();
  // The last step's partners move aside; their buffer takes this step's.
  lastPartners_.swap(partners_);
  roomFor(partners_, count);
  partners_.resize(count);
  // Each pass writes all over its output: where a pair a few ahead will go
  // is fetched early (near enough, though the cursor moves meanwhile).
  constexpr std::size_t kAhead = 8;
  const bool merge = ranksMoved_;
  if (merge) {
    roomFor(byLater_, count);
    byLater_.resize(count);
    roomFor(rankCursor_, ranks);
    rankCursor_.assign(startHi_.begin(), startHi_.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
      if (i + kAhead < count) __builtin_prefetch(&byLater_[rankCursor_[found_[i + kAhead].hi]], 1);
      const RankPair& p = found_[i];
      byLater_[rankCursor_[p.hi]++] = p;
    }
    found_.swap(byLater_);
    if (!runsSorted_) {
      // The merge walks the last step's pairs in order.
      for (std::size_t r = 0; r + 1 < prevStartLo_.size(); ++r)
        std::sort(lastPartners_.begin() + prevStartLo_[r], lastPartners_.begin() + prevStartLo_[r + 1]);
    }
  }
  roomFor(rankCursor_, ranks);
  rankCursor_.assign(startLo_.begin(), startLo_.end() - 1);
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(&partners_[rankCursor_[found_[i + kAhead].lo]], 1);
    const RankPair& p = found_[i];
    partners_[rankCursor_[p.lo]++] = p.hi;
  }

  // A pair is new unless the last step had it (by both sides' creation
  // orders) with the same epochs on both sides. The outcome is too irregular
  // to branch on.
  roomFor(entered_, count);
  roomFor(heard_, count);
  if (entered_.size() < count) entered_.resize(count);
  if (heard_.size() < count) heard_.resize(count);
  if (!ranksMoved_) diffByMarks(ranks);
  else diffByMerge(ranks);
  runsSorted_ = merge;
  enteredKnown_ = ranksMoved_;
  ranksMoved_ = false;
  // The last step's runs stay until delivery is over, for findEntered.
  lastStartLo_.swap(prevStartLo_);
  roomFor(prevStartLo_, ranks + 1);
  prevStartLo_.assign(startLo_.begin(), startLo_.end());
  prevKeyOfRank_.swap(keyOfRank_);
}

void TriggerPairs::diffByMarks(std::size_t ranks) {
  // Every rank holds the collider it held last step: pairs compare by rank,
  // and only an epoch can have changed.
  std::size_t heard = 0;
  const std::uint8_t* listens = listensOfRank_.data();
  const std::uint32_t* before = lastPartners_.data();
  const std::uint32_t* now = partners_.data();
  roomFor(sameEpoch_, ranks);
  sameEpoch_.resize(ranks);
  for (std::size_t r = 0; r < ranks; ++r) sameEpoch_[r] = keyOfRank_[r].epoch == prevKeyOfRank_[r].epoch;
  // Both steps' pairs run by the earlier rank: per rank, its last partners
  // are marked in a flag per rank and this step's are looked up. No walk
  // whose length hangs on the data, as a merge's does.
  assert(prevStartLo_.size() == ranks + 1 && "the last step's runs are of these ranks");
  // A mark is a number no earlier rank of this diff, nor an earlier diff,
  // wrote: nothing needs taking back.
  if (marked_.size() < ranks || markBase_ > ~std::uint32_t{0} - ranks - 1) {
    roomFor(marked_, ranks);
    marked_.assign(std::max(marked_.size(), ranks), 0);
    markBase_ = 0;
  }
  std::uint32_t* mark = marked_.data();
  for (std::size_t r = 0; r < ranks; ++r) {
    std::uint32_t from = startLo_[r], to = startLo_[r + 1];
    std::uint8_t listen = listens[r];
    if (!listen) {
      // Most runs are of colliders nobody listens to (sights and bodies):
      // only a partner's listener can make a pair of theirs heard. Which of
      // their pairs are new waits for a callback that adds a listener.
      std::uint8_t any = 0;
      for (std::uint32_t i = from; i < to; ++i) any |= listens[now[i]];
      if (!any) continue;
    }
    const std::uint32_t stamp = markBase_ + static_cast<std::uint32_t>(r) + 1;
    for (std::uint32_t j = prevStartLo_[r]; j < prevStartLo_[r + 1]; ++j) mark[before[j]] = stamp;
    std::uint8_t same = sameEpoch_[r];
    auto lo = static_cast<std::uint32_t>(r);
    for (std::uint32_t i = from; i < to; ++i) {
      std::uint32_t hi = now[i];
      bool seen = (mark[hi] == stamp) & same & sameEpoch_[hi];
      heard_[heard] = {lo, hi};
      heard += static_cast<std::size_t>(!seen && (listen | listens[hi]));
    }
  }
  markBase_ += static_cast<std::uint32_t>(ranks);
  // Delivery goes in (earlier, later) order; within a run the pairs are as found.
  auto later = [](const RankPair& x, const RankPair& y) { return x.hi < y.hi; };
  for (std::size_t from = 0, to = 0; from < heard; from = to) {
    std::uint32_t lo = heard_[from].lo;
    for (to = from + 1; to < heard && heard_[to].lo == lo; ++to) {
    }
    sortShort(heard_.data() + from, heard_.data() + to, later);
  }
  enterCount_ = 0;
  heardCount_ = heard;
}

void TriggerPairs::diffByMerge(std::size_t ranks) {
  // The last step's pairs in order, each by its sides' creation orders;
  // past the last, a key above any pair's.
  std::size_t entered = 0, heard = 0;
  const std::uint8_t* listens = listensOfRank_.data();
  const std::uint32_t* before = lastPartners_.data();
  const std::uint32_t* now = partners_.data();
  std::size_t lastRanks = prevStartLo_.empty() ? 0 : prevStartLo_.size() - 1;
  std::size_t beforeRank = 0, beforeAt = 0;
  auto settle = [&] {
    while (beforeRank < lastRanks && beforeAt == prevStartLo_[beforeRank + 1]) ++beforeRank;
  };
  auto beforeKey = [&]() -> std::uint64_t {
    if (beforeRank >= lastRanks) return ~std::uint64_t{0};
    return (std::uint64_t{prevKeyOfRank_[beforeRank].creation} << 32) | prevKeyOfRank_[before[beforeAt]].creation;
  };
  settle();
  std::uint64_t lastKey = beforeKey();
  for (std::size_t r = 0; r < ranks; ++r) {
    auto lo = static_cast<std::uint32_t>(r);
    for (std::uint32_t i = startLo_[r], to = startLo_[r + 1]; i < to; ++i) {
      std::uint32_t hi = now[i];
      std::uint64_t key = (std::uint64_t{keyOfRank_[lo].creation} << 32) | keyOfRank_[hi].creation;
      while (lastKey < key) {
        ++beforeAt;
        settle();
        lastKey = beforeKey();
      }
      bool seen = lastKey == key && prevKeyOfRank_[beforeRank].epoch == keyOfRank_[lo].epoch &&
                  prevKeyOfRank_[before[beforeAt]].epoch == keyOfRank_[hi].epoch;
      entered_[entered] = {lo, hi};
      entered += !seen;
      heard_[heard] = {lo, hi};
      heard += static_cast<std::size_t>(!seen && (listens[lo] | listens[hi]));
    }
  }
  enterCount_ = entered;
  heardCount_ = heard;
}

void TriggerPairs::markEntered() {
  // Every new pair, heard or not, as the diff would have listed them: this
  // step's partners are in partners_, the last step's still in lastPartners_
  // with their runs in lastStartLo_.
  enteredKnown_ = true;
  std::size_t ranks = byCreation_.size();
  assert(lastStartLo_.size() == ranks + 1 && startLo_.size() == ranks + 1);
  if (markBase_ > ~std::uint32_t{0} - ranks - 1) {
    marked_.assign(marked_.size(), 0);
    markBase_ = 0;
  }
  std::uint32_t* mark = marked_.data();
  const std::uint32_t* before = lastPartners_.data();
  std::size_t entered = 0;
  for (std::size_t r = 0; r < ranks; ++r) {
    const std::uint32_t stamp = markBase_ + static_cast<std::uint32_t>(r) + 1;
    for (std::uint32_t j = lastStartLo_[r]; j < lastStartLo_[r + 1]; ++j) mark[before[j]] = stamp;
    std::uint8_t same = sameEpoch_[r];
    for (std::uint32_t i = startLo_[r], to = startLo_[r + 1]; i < to; ++i) {
      std::uint32_t hi = partners_[i];
      bool seen = (mark[hi] == stamp) & same & sameEpoch_[hi];
      entered_[entered] = {static_cast<std::uint32_t>(r), hi};
      entered += !seen;
    }
  }
  markBase_ += static_cast<std::uint32_t>(ranks);
  enterCount_ = entered;
}

}  // namespace bf
