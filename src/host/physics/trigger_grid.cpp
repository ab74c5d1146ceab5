#include "host/physics/trigger_grid.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

namespace bf {
namespace {

constexpr int kHugeLevel = TriggerGrid::kLevels - 1;

bool finite(const Aabb& b) {
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(b.min[i]) || !std::isfinite(b.max[i])) return false;
  return true;
}

// touch() without early exits, for loops whose outcome is unpredictable.
bool touchFlat(const Aabb& a, const Aabb& b) {
  return (a.min.x <= b.max.x) & (b.min.x <= a.max.x) & (a.min.y <= b.max.y) & (b.min.y <= a.max.y) &
         (a.min.z <= b.max.z) & (b.min.z <= a.max.z);
}

bool touch(const Aabb& a, const Aabb& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
         a.min.z <= b.max.z && b.min.z <= a.max.z;
}

// The smallest level whose cells are at least 1/kSpan of `extent` wide.
int levelFor(float extent) {
  float cells = extent / (TriggerGrid::kBaseCell * TriggerGrid::kSpan);
  if (!(cells > 1)) return 0;
  int e = 0;
  float m = std::frexp(cells, &e);  // cells = m * 2^e, m in [0.5, 1)
  int level = m == 0.5f ? e - 1 : e;
  return std::min(level, kHugeLevel);
}

int cellCoord(float v, float inverseSize) {
  float c = std::floor(v * inverseSize);
  c = std::clamp(c, static_cast<float>(-TriggerGrid::kMaxCell - 1), static_cast<float>(TriggerGrid::kMaxCell));
  return static_cast<int>(c);
}

}  // namespace

void TriggerGrid::clear() {
  items_.clear();
  start_.clear();  // nothing to answer until the next findPairs
}

void TriggerGrid::add(int id, const Aabb& box, int layer, std::uint32_t mask, bool trigger) {
  assert(layer >= 0 && layer < 32);
  if (!finite(box)) return;
  Item it;
  it.box = box;
  it.id = id;
  glm::vec3 size = box.max - box.min;
  it.level = levelFor(std::max(size.x, size.z));
  cellRange(box, it.level, it.lo, it.hi);
  it.layer = layer;
  it.mask = mask;
  it.trigger = trigger;
  items_.push_back(it);
}

std::uint64_t TriggerGrid::keyOf(int level, int layer, bool trigger, int x, int z) {
  constexpr int kBias = kMaxCell + 1;
  auto u = [](int c) { return static_cast<std::uint64_t>(c + kBias); };  // 21 bits
  return (static_cast<std::uint64_t>(trigger) << 52) | (static_cast<std::uint64_t>(layer) << 47) |
         (static_cast<std::uint64_t>(level) << 42) | (u(x) << 21) | u(z);
}

std::uint32_t TriggerGrid::bucketOf(std::uint64_t key) const {
  // A 64-bit finaliser (splitmix64): neighbouring cells land far apart.
  key ^= key >> 30;
  key *= 0xbf58476d1ce4e5b9ull;
  key ^= key >> 27;
  key *= 0x94d049bb133111ebull;
  key ^= key >> 31;
  return static_cast<std::uint32_t>(key) & bucketMask_;
}

void TriggerGrid::cellRange(const Aabb& box, int level, Cell2& lo, Cell2& hi) const {
  if (level == kHugeLevel) {
    lo = hi = {0, 0};
    return;
  }
  float inv = std::ldexp(1.0f / kBaseCell, -level);
  lo = {cellCoord(box.min.x, inv), cellCoord(box.min.z, inv)};
  hi = {cellCoord(box.max.x, inv), cellCoord(box.max.z, inv)};
}

void TriggerGrid::build() {
  for (auto& level : occupied_) level[0] = level[1] = 0;
  std::fill(std::begin(maskOfLayer_), std::end(maskOfLayer_), 0u);
  std::size_t cells = 0;
  for (const Item& it : items_) {
    occupied_[it.level][it.trigger] |= 1u << it.layer;
    maskOfLayer_[it.layer] |= it.mask;
    cells += static_cast<std::size_t>(it.hi.x - it.lo.x + 1) * static_cast<std::size_t>(it.hi.z - it.lo.z + 1);
  }
  for (int l = 0; l < 32; ++l) {
    pairsWith_[l] = 0;
    for (int o = 0; o < 32; ++o)
      if (maskOfLayer_[o] & (1u << l)) pairsWith_[l] |= 1u << o;
  }

  std::size_t buckets = std::bit_ceil(std::max<std::size_t>(64, cells * 2));
  bucketMask_ = static_cast<std::uint32_t>(buckets - 1);
  start_.assign(buckets + 1, 0);
  entries_.resize(cells);
  auto eachCell = [](const Item& it, auto&& fn) {
    for (int z = it.lo.z; z <= it.hi.z; ++z)
      for (int x = it.lo.x; x <= it.hi.x; ++x) fn(keyOf(it.level, it.layer, it.trigger, x, z), x, z);
  };
  for (const Item& it : items_) eachCell(it, [this](std::uint64_t key, int, int) { ++start_[bucketOf(key) + 1]; });
  for (std::size_t b = 0; b < buckets; ++b) start_[b + 1] += start_[b];
  // Fill from each bucket's end down, so start_ ends up at each bucket's start.
  std::vector<std::uint32_t>& cursor = start_;
  for (std::size_t i = items_.size(); i-- > 0;) {
    const Item& it = items_[i];
    eachCell(it, [&](std::uint64_t key, int x, int z) {
      std::uint32_t b = bucketOf(key);
      // Field by field: a whole-struct copy goes through the stack and stalls.
      Entry& e = entries_[--cursor[b + 1]];
      e.key = key;
      e.box.min = it.box.min;
      e.box.max = it.box.max;
      e.mask = it.mask;
      e.item = static_cast<int>(i);
      e.id = it.id;
      e.firstX = x == it.lo.x;
      e.firstZ = z == it.lo.z;
    });
  }
  // cursor[b + 1] now holds bucket b's start: shift back into place.
  for (std::size_t b = 0; b < buckets; ++b) start_[b] = start_[b + 1];
  start_[buckets] = static_cast<std::uint32_t>(cells);
}

void TriggerGrid::query(int index, std::vector<Candidate>& out, std::size_t& n) const {
  const Item& x = items_[static_cast<std::size_t>(index)];
  std::uint32_t layers = x.mask | pairsWith_[x.layer];
  for (int kind = x.trigger ? 0 : 1; kind < 2; ++kind) {
    for (int level = x.level; level < kLevels; ++level) {
      std::uint32_t wanted = occupied_[level][kind] & layers;
      if (!wanted) continue;
      Cell2 lo, hi;
      cellRange(x.box, level, lo, hi);
      while (wanted) {
        int layer = std::countr_zero(wanted);
        wanted &= wanted - 1;
        for (int cz = lo.z; cz <= hi.z; ++cz)
            for (int cx = lo.x; cx <= hi.x; ++cx) {
              std::uint64_t key = keyOf(level, layer, kind != 0, cx, cz);
              std::uint32_t b = bucketOf(key);
              // Only in the cell of the low corner of the two boxes'
              // intersection (the first column or row of one of them), so once.
              bool firstX = cx == lo.x, firstZ = cz == lo.z;
              bool meetsAll = (x.mask & (1u << layer)) != 0;
              bool sameLevel = level == x.level;
              std::uint32_t from = start_[b], to = start_[b + 1];
              // Room for the whole bucket, then no branch per entry: which
              // entries pass is too irregular to predict.
              if (out.size() < n + (to - from)) out.resize(std::max<std::size_t>(2 * out.size(), n + (to - from)));
              Candidate* o = out.data() + n;
              std::size_t k = 0;
              for (std::uint32_t e = from; e < to; ++e) {
                const Entry& y = entries_[e];
                // At one level both sides see each other: the lower index reports.
                bool ok = (y.key == key) & (firstX | y.firstX) & (firstZ | y.firstZ) &
                          (!sameLevel | (y.item > index)) & (meetsAll | ((y.mask >> x.layer) & 1u)) &
                          touchFlat(x.box, y.box);
                o[k] = {x.id, y.id};
                k += ok;
              }
              n += k;
            }
      }
    }
  }
}

void TriggerGrid::solidsTouching(const Aabb& box, std::uint32_t layers, std::vector<int>& out) const {
  out.clear();
  if (start_.empty() || !finite(box)) return;
  for (int level = 0; level < kLevels; ++level) {
    std::uint32_t wanted = occupied_[level][0] & layers;
    if (!wanted) continue;
    Cell2 lo, hi;
    cellRange(box, level, lo, hi);
    while (wanted) {
      int layer = std::countr_zero(wanted);
      wanted &= wanted - 1;
      for (int cz = lo.z; cz <= hi.z; ++cz)
        for (int cx = lo.x; cx <= hi.x; ++cx) {
          std::uint64_t key = keyOf(level, layer, false, cx, cz);
          std::uint32_t b = bucketOf(key);
          bool firstX = cx == lo.x, firstZ = cz == lo.z;
          for (std::uint32_t e = start_[b]; e < start_[b + 1]; ++e) {
            const Entry& y = entries_[e];
            if (y.key != key || !(firstX || y.firstX) || !(firstZ || y.firstZ)) continue;
            if (!touch(box, y.box)) continue;
            out.push_back(items_[static_cast<std::size_t>(y.item)].id);
          }
        }
    }
  }
}

void TriggerGrid::findPairs(std::vector<Candidate>& out) {
  // `out` keeps last step's length while filling: it grows only past that.
  std::size_t n = 0;
  build();
  for (std::size_t i = 0; i < items_.size(); ++i) query(static_cast<int>(i), out, n);
  out.resize(n);
}

}  // namespace bf
