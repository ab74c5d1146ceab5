#include "host/physics/trigger_grid.h"
#include "host/physics/step_buffers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bf {
namespace {

constexpr int kHugeLevel = TriggerGrid::kLevels - 1;

bool finite(const Aabb& b) {
#if defined(__SSE2__)
  // x - x is zero for a finite x and NaN for an infinite or NaN one.
  const float* f = reinterpret_cast<const float*>(&b);
  __m128 low = _mm_loadu_ps(f), high = _mm_loadu_ps(f + 2);
  __m128 zero = _mm_setzero_ps();
  __m128 ok = _mm_and_ps(_mm_cmpeq_ps(_mm_sub_ps(low, low), zero), _mm_cmpeq_ps(_mm_sub_ps(high, high), zero));
  return _mm_movemask_ps(ok) == 0xF;
#else
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(b.min[i]) || !std::isfinite(b.max[i])) return false;
  return true;
#endif
}

// One box tested against many, without early exits, for loops whose outcome
// is unpredictable: with SSE2, two compares of four lanes.
static_assert(sizeof(Aabb) == 6 * sizeof(float) && std::is_standard_layout_v<Aabb> && offsetof(Aabb, max) == 12,
              "a box is six packed floats");
#if defined(__SSE2__)
class BoxProbe {
 public:
  explicit BoxProbe(const Aabb& a) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    upper_ = _mm_setr_ps(a.max.x, a.max.y, a.max.z, inf);
    lower_ = _mm_setr_ps(-inf, a.min.x, a.min.y, a.min.z);
  }
  // The closed boxes touch (both finite). Loaded straight from the box: a
  // copy through the stack would stall each load on the stores before it.
  bool touches(const Aabb& b) const { return touches(reinterpret_cast<const float*>(&b)); }
  // The same for six floats laid out as an Aabb.
  bool touches(const float* f) const { return touching(f) != 0; }
  // 1 if they touch, else 0: for counting without a branch.
  std::size_t touching(const float* f) const {
    __m128 low = _mm_loadu_ps(f);       // min.x min.y min.z max.x
    __m128 high = _mm_loadu_ps(f + 2);  // min.z max.x max.y max.z
    // Not-less rather than greater-or-equal (the same for finite values):
    // it compares into the loaded register, with no copy of the probe.
    unsigned lanes = static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(low, upper_), _mm_cmpnlt_ps(high, lower_))));
    return (lanes + 1) >> 4;  // all four lanes set
  }

 private:
  __m128 upper_, lower_;
};
#else
class BoxProbe {
 public:
  explicit BoxProbe(const Aabb& a) : a_(a) {}
  bool touches(const Aabb& b) const { return touches(reinterpret_cast<const float*>(&b)); }
  bool touches(const float* b) const {
    return (a_.min.x <= b[3]) & (b[0] <= a_.max.x) & (a_.min.y <= b[4]) & (b[1] <= a_.max.y) & (a_.min.z <= b[5]) &
           (b[2] <= a_.max.z);
  }
  std::size_t touching(const float* b) const { return touches(b); }

 private:
  Aabb a_;
};
#endif

// A box's entry, made once and stored whole to each of its cells: with SSE2
// two stores of four lanes, from registers rather than through the stack.
class EntryImage {
 public:
  EntryImage(const Aabb& b, std::uint32_t mask, int id) {
#if defined(__SSE2__)
    low_ = _mm_loadu_ps(reinterpret_cast<const float*>(&b));  // min.x min.y min.z max.x
    high_ = _mm_setr_epi32(std::bit_cast<int>(b.max.y), std::bit_cast<int>(b.max.z), static_cast<int>(mask), id);
#else
    b_ = b;
    mask_ = mask;
    id_ = id;
#endif
  }
  template <class Entry>
  void storeTo(Entry* e) const {
    static_assert(sizeof(Entry) == 32 && offsetof(Entry, mask) == 24 && offsetof(Entry, id) == 28,
                  "an entry is a box, a mask and an id, packed");
#if defined(__SSE2__)
    _mm_storeu_ps(e->box, low_);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(e->box + 4), high_);
#else
    const float* f = reinterpret_cast<const float*>(&b_);
    for (int i = 0; i < 6; ++i) e->box[i] = f[i];
    e->mask = mask_;
    e->id = id_;
#endif
  }

 private:
#if defined(__SSE2__)
  __m128 low_;
  __m128i high_;
#else
  Aabb b_;
  std::uint32_t mask_;
  int id_;
#endif
};

bool touch(const Aabb& a, const Aabb& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// The smallest level whose cells are at least 1/kSpan of `extent` wide: the
// power of two at or above `cells`, read off its bits (frexp is a library
// call, and leaves the exponent of an infinity unset: a box whose width
// overflows must still go to the huge level).
int levelFor(float extent) {
  float cells = extent / (TriggerGrid::kBaseCell * TriggerGrid::kSpan);
  if (!(cells > 1)) return 0;
  auto bits = std::bit_cast<std::uint32_t>(cells);  // above 1: normal or infinite
  int exponent = static_cast<int>(bits >> 23) - 127;
  int level = (bits & 0x7FFFFFu) == 0 ? exponent : exponent + 1;
  return std::min(level, kHugeLevel);
}

// 1 / cell edge per level: ldexp is a library call, and this runs per level per query.
constexpr auto kInverseCell = [] {
  std::array<float, TriggerGrid::kLevels> inv{};
  float v = 1.0f / TriggerGrid::kBaseCell;
  for (float& x : inv) {
    x = v;
    v *= 0.5f;
  }
  return inv;
}();

[[maybe_unused]] int cellCoord(float v, float inverseSize) {
  // Clamped first (the bounds are whole numbers, so it is the same), then
  // floored by hand: std::floor is a library call without SSE 4.1.
  float c = std::clamp(v * inverseSize, static_cast<float>(-TriggerGrid::kMaxCell - 1),
                       static_cast<float>(TriggerGrid::kMaxCell));
  int i = static_cast<int>(c);
  return i - static_cast<int>(static_cast<float>(i) > c);
}

}  // namespace

inline void TriggerGrid::cellRange(const Aabb& box, int level, Cell2& lo, Cell2& hi) {
  if (level == kHugeLevel) {
    lo = hi = {0, 0};
    return;
  }
  float inv = kInverseCell[static_cast<std::size_t>(level)];
#if defined(__SSE2__)
  // The four coordinates at once, each by the same steps as cellCoord.
  constexpr float low = static_cast<float>(-kMaxCell - 1), high = static_cast<float>(kMaxCell);
  __m128 c = _mm_mul_ps(_mm_setr_ps(box.min.x, box.min.z, box.max.x, box.max.z), _mm_set1_ps(inv));
  c = _mm_max_ps(_mm_min_ps(c, _mm_set1_ps(high)), _mm_set1_ps(low));
  __m128i i = _mm_cvttps_epi32(c);
  // A lane whose truncation lies above it is one less: the mask is -1 there.
  i = _mm_add_epi32(i, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(i), c)));
  alignas(16) int cells[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(cells), i);
  lo = {cells[0], cells[1]};
  hi = {cells[2], cells[3]};
#else
  lo = {cellCoord(box.min.x, inv), cellCoord(box.min.z, inv)};
  hi = {cellCoord(box.max.x, inv), cellCoord(box.max.z, inv)};
#endif
}

TriggerGrid::TriggerGrid() {
  // Room for a level's boxes and one box's finds from the start (see step_buffers.h).
  items_.reserve(256);
  used_.reserve(64);
  others_.reserve(1024);
  // The cells cover every box, and a grown fighter's sight is wide: the
  // largest layout's crowd reaches about 22,000 runs of cells. Reserved, not
  // written, so the pages stay untouched until a level needs them.
  start_.reserve(1 << 16);
  counts_.reserve(1 << 16);
}

void TriggerGrid::clear() {
  items_.clear();
  built_ = false;  // nothing to answer until the next findPairs
  few_ = false;
}

void TriggerGrid::prepare() {
  few_ = items_.size() <= kFewBoxes;
  if (!few_) build();
}

void TriggerGrid::queryAll(int index, std::vector<int>& out, std::size_t& n) const {
  const Item& x = items_[static_cast<std::size_t>(index)];
  if (out.size() < n + items_.size()) {
    roomFor(out, n + items_.size());
    out.resize(out.capacity());
  }
  BoxProbe probe(x.box);
  for (std::size_t j = static_cast<std::size_t>(index) + 1; j < items_.size(); ++j) {
    const Item& y = items_[j];
    bool meet = ((x.mask >> y.layer) & 1u) | ((y.mask >> x.layer) & 1u);
    bool ok = meet & (x.trigger | y.trigger) & probe.touches(y.box);
    out[n] = y.id;
    n += ok;
  }
}

void TriggerGrid::add(int id, const Aabb& box, int layer, std::uint32_t mask, bool trigger) {
  assert(layer >= 0 && layer < 32);
  if (!finite(box)) return;
  items_.emplace_back(box, id, layer, mask, trigger);
}


inline void TriggerGrid::clampTo(const Group& g, Cell2& lo, Cell2& hi) {
  // Clamping keeps order, so two boxes that share a cell still do, and the low
  // corner of their intersection is still one cell: pairs stay exact and once.
  lo.x = std::clamp(lo.x, g.lo.x, g.hi.x);
  lo.z = std::clamp(lo.z, g.lo.z, g.hi.z);
  hi.x = std::clamp(hi.x, g.lo.x, g.hi.x);
  hi.z = std::clamp(hi.z, g.lo.z, g.hi.z);
}

inline std::uint32_t TriggerGrid::firstRun(const Group& g, Cell2 lo) {
  return kClasses * (g.base + static_cast<std::uint32_t>((lo.z - g.lo.z) * g.w + (lo.x - g.lo.x)));
}

void TriggerGrid::fitWindow(int group, Group& g) {
  // g.lo, g.hi hold the cells the group's boxes cover. A few far boxes must
  // not blow the array up: past a few cells per entry (a 64 x 64 floor always
  // fits), the window shrinks around the boxes' median cell and the rest share
  // its edges. Sharing reorders what a cell yields, so it is kept for strays.
  std::int64_t w = std::int64_t{g.hi.x} - g.lo.x + 1, h = std::int64_t{g.hi.z} - g.lo.z + 1;
  std::int64_t allowed = 8 * std::int64_t{g.entries} + 4096;
  if (w * h > allowed) {
    std::int64_t side = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::sqrt(static_cast<double>(allowed))));
    std::int64_t nw = std::min(w, side);
    std::int64_t nh = std::min(h, std::max<std::int64_t>(1, allowed / nw));
    auto median = [&](bool alongX) {
      scratch_.clear();
      for (const Item& it : items_)
        if (groupOf(it.level, it.layer, it.trigger) == group)
          scratch_.push_back(alongX ? it.lo.x / 2 + it.hi.x / 2 : it.lo.z / 2 + it.hi.z / 2);
      auto mid = scratch_.begin() + static_cast<std::ptrdiff_t>(scratch_.size() / 2);
      std::nth_element(scratch_.begin(), mid, scratch_.end());
      return std::int64_t{*mid};
    };
    if (nw < w) {
      std::int64_t lo = std::clamp(median(true) - nw / 2, std::int64_t{g.lo.x}, std::int64_t{g.hi.x} - nw + 1);
      g.lo.x = static_cast<int>(lo);
      g.hi.x = static_cast<int>(lo + nw - 1);
    }
    if (nh < h) {
      std::int64_t lo = std::clamp(median(false) - nh / 2, std::int64_t{g.lo.z}, std::int64_t{g.hi.z} - nh + 1);
      g.lo.z = static_cast<int>(lo);
      g.hi.z = static_cast<int>(lo + nh - 1);
    }
    w = nw;
    h = nh;
  }
  g.w = static_cast<int>(w);
  g.h = static_cast<int>(h);
}

void TriggerGrid::build() {
  for (int g : used_) groups_[static_cast<std::size_t>(g)] = Group{};
  used_.clear();
  for (auto& level : occupied_) level[0] = level[1] = 0;
  levelsUsed_[0] = levelsUsed_[1] = 0;
  std::fill(std::begin(maskOfLayer_), std::end(maskOfLayer_), 0u);
  for (Item& it : items_) {
    // Levels and cells only now: a step of few boxes needs neither.
    glm::vec3 size = it.box.max - it.box.min;
    it.level = levelFor(std::max(size.x, size.z));
    cellRange(it.box, it.level, it.lo, it.hi);
    int gi = groupOf(it.level, it.layer, it.trigger);
    Group& g = groups_[static_cast<std::size_t>(gi)];
    if (g.entries == 0) {
      used_.push_back(gi);
      g.lo = it.lo;
      g.hi = it.hi;
    } else {
      g.lo = {std::min(g.lo.x, it.lo.x), std::min(g.lo.z, it.lo.z)};
      g.hi = {std::max(g.hi.x, it.hi.x), std::max(g.hi.z, it.hi.z)};
    }
    g.commonMask &= it.mask;
    g.anyMask |= it.mask;
    std::int64_t cells = (std::int64_t{it.hi.x} - it.lo.x + 1) * (std::int64_t{it.hi.z} - it.lo.z + 1);
    g.entries = static_cast<std::uint32_t>(std::min<std::int64_t>(g.entries + cells, 1u << 30));
  }
  // What is present, a group at a time rather than a box at a time.
  for (int gi : used_) {
    int level = gi % kLevels, layer = gi / kLevels % 32, trigger = gi / (32 * kLevels);
    occupied_[level][trigger] |= 1u << layer;
    levelsUsed_[trigger] |= 1u << level;
    maskOfLayer_[layer] |= groups_[static_cast<std::size_t>(gi)].anyMask;
  }
  std::fill(std::begin(pairsWith_), std::end(pairsWith_), 0u);
  for (int o = 0; o < 32; ++o)
    for (std::uint32_t m = maskOfLayer_[o]; m; m &= m - 1) pairsWith_[std::countr_zero(m)] |= 1u << o;

  std::size_t cells = 0;
  for (int gi : used_) {
    Group& g = groups_[static_cast<std::size_t>(gi)];
    fitWindow(gi, g);
    g.base = static_cast<std::uint32_t>(cells);
    cells += static_cast<std::size_t>(g.w) * static_cast<std::size_t>(g.h);
  }
  // Run r's count goes to counts_[r], its sum with the counts before it to
  // start_[r + 2]: start_[r + 1] is then where run r begins, and filling
  // through it as a cursor leaves start_[r] there, with no pass to shift it
  // back. Filled in order, so a run holds its boxes in the order they were
  // added. counts_ is all zeros between builds (the sum clears what it
  // reads), and start_ is written whole: neither is cleared per step.
  std::size_t runs = kClasses * cells;
  roomFor(start_, runs + 2);
  start_.resize(runs + 2);
  start_[0] = start_[1] = 0;
  // Each box's cells row by row: a row's first cell is of one class, the rest
  // of another, so the inner loops step a run pointer by a cell and never
  // work out a class. Where the box lies in its window is worked out once,
  // by the counting pass, for the filling pass too.
  auto eachRow = [](const Item& it, auto&& fn) {
    std::uint32_t run = it.run, stride = it.stride, across = it.across, rows = it.rows;
    fn(run, kBothFirst, kFirstRowOnly, across);
    for (std::uint32_t z = 0; z < rows; ++z) fn(run += stride, kFirstColumnOnly, kNeitherFirst, across);
  };
  if (counts_.size() < runs) {
    roomFor(counts_, runs);
    counts_.resize(runs);
  }
  std::uint32_t* counts = counts_.data();
  for (Item& it : items_) {
    const Group& g = groups_[static_cast<std::size_t>(groupOf(it.level, it.layer, it.trigger))];
    Cell2 lo = it.lo, hi = it.hi;
    clampTo(g, lo, hi);
    it.run = firstRun(g, lo);
    it.stride = kClasses * static_cast<std::uint32_t>(g.w);
    it.across = static_cast<std::uint32_t>(hi.x - lo.x);
    it.rows = static_cast<std::uint32_t>(hi.z - lo.z);
    eachRow(it, [counts](std::uint32_t run, std::uint32_t first, std::uint32_t rest, std::uint32_t across) {
      std::uint32_t* count = counts + run;
      ++count[first];
      for (std::uint32_t x = 0; x < across; ++x) {
        count += kClasses;
        ++count[rest];
      }
    });
  }
  // Summed a cell (four runs) at a time: one add carried from cell to cell,
  // as most cells of a sparse window are empty.
#if defined(__SSE2__)
  // A cell's four counts are one vector: summed across its lanes by two
  // shifted adds, with the running total in every lane.
  __m128i total = _mm_setzero_si128();
  for (std::size_t r = 0; r < runs; r += kClasses) {
    auto* c = reinterpret_cast<__m128i*>(counts_.data() + r);
    __m128i v = _mm_loadu_si128(c);
    _mm_storeu_si128(c, _mm_setzero_si128());
    v = _mm_add_epi32(v, _mm_slli_si128(v, 4));
    v = _mm_add_epi32(v, _mm_slli_si128(v, 8));
    v = _mm_add_epi32(v, total);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(start_.data() + r + 2), v);
    total = _mm_shuffle_epi32(v, 0xFF);
  }
#else
  std::uint32_t total = 0;
  for (std::size_t r = 0; r < runs; r += kClasses) {
    std::uint32_t* k = &counts_[r];
    std::uint32_t a = k[0], b = a + k[1], c = b + k[2], d = c + k[3];
    k[0] = k[1] = k[2] = k[3] = 0;
    std::uint32_t* q = &start_[r + 2];
    q[0] = total + a;
    q[1] = total + b;
    q[2] = total + c;
    q[3] = total + d;
    total += d;
  }
#endif
  roomFor(entries_, start_[runs + 1]);
  entries_.resize(start_[runs + 1]);
  Entry* entries = entries_.data();
  for (const Item& it : items_) {
    EntryImage image(it.box, it.mask, it.id);
    eachRow(it, [&](std::uint32_t run, std::uint32_t first, std::uint32_t rest, std::uint32_t across) {
      std::uint32_t* cursor = start_.data() + run + 1;
      image.storeTo(entries + cursor[first]++);
      for (std::uint32_t x = 0; x < across; ++x) {
        cursor += kClasses;
        image.storeTo(entries + cursor[rest]++);
      }
    });
  }
  built_ = true;
}

void TriggerGrid::query(int index, std::vector<int>& out, std::size_t& n) const {
  const Item& x = items_[static_cast<std::size_t>(index)];
  std::uint32_t layers = x.mask | pairsWith_[x.layer];
  // A query finds each box at most once and writes only where its next find
  // would go: findPairs made room for every box, so no scan checks for room.
  assert(out.size() >= items_.size());
  int* o = out.data();
  std::size_t found = n;
  const std::uint32_t* start = start_.data();
  const Entry* entries = entries_.data();
  BoxProbe probe(x.box);
  for (int kind = x.trigger ? 0 : 1; kind < 2; ++kind) {
    for (std::uint32_t levels = levelsUsed_[kind] & (~0u << x.level); levels; levels &= levels - 1) {
      int level = std::countr_zero(levels);
      std::uint32_t wanted = occupied_[level][kind] & layers;
      if (!wanted) continue;
      Cell2 boxLo, boxHi;
      cellRange(x.box, level, boxLo, boxHi);
      bool sameLevel = level == x.level;
      while (wanted) {
        int layer = std::countr_zero(wanted);
        wanted &= wanted - 1;
        const Group& g = groups_[static_cast<std::size_t>(groupOf(level, layer, kind != 0))];
        Cell2 lo = boxLo, hi = boxHi;
        clampTo(g, lo, hi);
        // Whether y's mask must hold x's layer, and the ids above which y
        // reports (at one level both sides see each other: the lower id reports).
        std::uint32_t needBit = (x.mask & (1u << layer)) != 0 ? 0u : 1u << x.layer;
        int idsAbove = sameLevel ? x.id : std::numeric_limits<int>::min();
        // The boxes of one run of classes [from, to) from `run`, with no branch
        // per entry: which entries pass is too irregular to predict.
        auto scan = [&](std::uint32_t run, std::uint32_t fromClass, std::uint32_t toClass, auto boxOnly, std::size_t at) {
          std::uint32_t from = start[run + fromClass], to = start[run + toClass];
#pragma GCC unroll 2
          for (std::uint32_t e = from; e < to; ++e) {
            const Entry& y = entries[e];
            std::size_t ok;
            if constexpr (decltype(boxOnly)::value) ok = probe.touching(y.box);
            else ok = static_cast<std::size_t>((y.id > idsAbove) & ((y.mask & needBit) == needBit)) & probe.touching(y.box);
            o[at] = y.id;
            at += ok;
          }
          return at;
        };
        // The cells as in solidsTouching, with the test of a box fixed per
        // group, and the window in locals (the finds' stores could alias it).
        int across = hi.x - lo.x, rows = hi.z - lo.z;
        std::uint32_t stride = kClasses * static_cast<std::uint32_t>(g.w);
        std::uint32_t first = firstRun(g, lo);
        auto scanCells = [&](auto boxOnly) {
          // Only in the cell of the low corner of the two boxes' intersection
          // (the first column or row of one of them), so once: past the
          // query's first row only boxes starting in this row, past its first
          // column only boxes starting in this column.
          std::uint32_t run = first;
          found = scan(run, 0, kClasses, boxOnly, found);
          for (int cx = 0; cx < across; ++cx) found = scan(run += kClasses, kFirstColumnOnly, kFirstRowOnly, boxOnly, found);
          for (int cz = 0; cz < rows; ++cz) {
            run = first += stride;
            found = scan(run, kBothFirst, kNeitherFirst, boxOnly, found);
            for (int cx = 0; cx < across; ++cx) found = scan(run += kClasses, kBothFirst, kFirstRowOnly, boxOnly, found);
          }
        };
        // Often every box of the group passes both: then only the boxes are tested.
        if (!sameLevel && (g.commonMask & needBit) == needBit) scanCells(std::true_type{});
        else scanCells(std::false_type{});
      }
    }
  }
  assert(found < items_.size());
  n = found;
}

void TriggerGrid::solidsTouching(const Aabb& box, std::uint32_t layers, std::vector<int>& out) const {
  out.clear();
  if (!finite(box)) return;
  if (few_) {
    for (const Item& it : items_)
      if (!it.trigger && ((layers >> it.layer) & 1u) && touch(box, it.box)) out.push_back(it.id);
    return;
  }
  if (!built_) return;
  BoxProbe probe(box);
  const std::uint32_t* start = start_.data();
  const Entry* entries = entries_.data();
  // What touches among the runs of classes [from, to) from `run`, put back in
  // order of id, as a sweep may depend on the order. Each run is in that order
  // already: only a scan of two runs or more may need it.
  auto scan = [&](std::uint32_t run, std::uint32_t fromClass, std::uint32_t toClass) {
    std::uint32_t from = start[run + fromClass], to = start[run + toClass];
    if (from >= to) return;
    std::size_t first = out.size();
#pragma GCC unroll 2
    for (std::uint32_t e = from; e < to; ++e)
      if (probe.touches(entries[e].box)) out.push_back(entries[e].id);
    if (toClass - fromClass == 1) return;
    for (std::size_t i = first + 1; i < out.size(); ++i)
      for (std::size_t j = i; j > first && out[j - 1] > out[j]; --j) std::swap(out[j - 1], out[j]);
  };
  for (std::uint32_t levels = levelsUsed_[0]; levels; levels &= levels - 1) {
    int level = std::countr_zero(levels);
    std::uint32_t wanted = occupied_[level][0] & layers;
    if (!wanted) continue;
    Cell2 boxLo, boxHi;
    cellRange(box, level, boxLo, boxHi);
    while (wanted) {
      int layer = std::countr_zero(wanted);
      wanted &= wanted - 1;
      const Group& g = groups_[static_cast<std::size_t>(groupOf(level, layer, false))];
      Cell2 lo = boxLo, hi = boxHi;
      clampTo(g, lo, hi);
      // The cells as query() takes them: past the first row only boxes that
      // start in their row, past the first column only those that start in theirs.
      int across = hi.x - lo.x, rows = hi.z - lo.z;
      std::uint32_t stride = kClasses * static_cast<std::uint32_t>(g.w);
      std::uint32_t first = firstRun(g, lo);
      std::uint32_t run = first;
      scan(run, 0, kClasses);
      for (int cx = 0; cx < across; ++cx) scan(run += kClasses, kFirstColumnOnly, kFirstRowOnly);
      for (int cz = 0; cz < rows; ++cz) {
        run = first += stride;
        scan(run, kBothFirst, kNeitherFirst);
        for (int cx = 0; cx < across; ++cx) scan(run += kClasses, kBothFirst, kFirstRowOnly);
      }
    }
  }
}

void TriggerGrid::roomForFinds() {
  if (others_.size() < items_.size()) {
    roomFor(others_, items_.size());
    others_.resize(others_.capacity());
  }
}

void TriggerGrid::findPairs(std::vector<Candidate>& out) {
  out.clear();
  prepare();
  roomForFinds();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    std::size_t n = 0;
    if (few_) queryAll(static_cast<int>(i), others_, n);
    else query(static_cast<int>(i), others_, n);
    for (std::size_t k = 0; k < n; ++k) out.emplace_back(items_[i].id, others_[k]);
  }
}

void TriggerGrid::findPairs(CandidateSink& sink) {
  // others_ keeps its length between queries and steps: it grows only past that.
  prepare();
  roomForFinds();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    std::size_t n = 0;
    if (few_) queryAll(static_cast<int>(i), others_, n);
    else query(static_cast<int>(i), others_, n);
    if (n) sink.take(items_[i].id, others_.data(), n);
  }
}

}  // namespace bf
