#pragma once
// Candidate pairs for trigger contacts: a grid of boxes, rebuilt each step, that yields each pair of touching boxes at most once, only if one side
// is a trigger and either side's mask holds the other's layer. Between steps it
// also answers which solids lie near a moving body.
//
// The cells are columns over the ground plane (x, z): the game is played on a
// floor, and height is left to the box test. Each box lives in the level (one
// per power of two of cell width) that suits its width, so it covers a few
// cells per axis; cells are kept apart by level, layer and trigger flag, so a
// query never walks boxes of a layer it cannot pair with. Each such group is a
// dense array over the cells its boxes cover, trimmed to a few cells per entry:
// boxes outside that window share its edge cells. A pair is found by the side of the finer
// level (the lower id at equal levels), in the one cell holding the low
// corner of the two boxes' intersection. Storage is kept between steps: once
// warm, a rebuild does not touch the heap.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/physics/shapes.h"

namespace bf {

class TriggerGrid {
 public:
  struct Candidate {
    // Left unset on purpose: the buffers these fill are resized every step,
    // and zeroing what is overwritten at once costs more than the search.
    Candidate() {}
    Candidate(int first, int second) : a(first), b(second) {}
    int a, b;  // ids as given to add()
  };

  // Takes each box's candidates as soon as its query has found them, while
  // they are still in cache: `others` are the ids `id` pairs with.
  class CandidateSink {
   public:
    virtual void take(int id, const int* others, std::size_t count) = 0;

   protected:
    ~CandidateSink() = default;
  };

  TriggerGrid();
  void clear();
  // A box that takes part in this step, under an id no other box of this
  // step has. A box with a coordinate that is not finite is left out: it
  // overlaps nothing.
  void add(int id, const Aabb& box, int layer, std::uint32_t mask, bool trigger);
  // Every pair of added boxes that touch (closed boxes), may pair by their
  // layers and masks, and hold at least one trigger; in no particular order.
  void findPairs(std::vector<Candidate>& out);
  // The same pairs, handed over a box at a time.
  void findPairs(CandidateSink& sink);
  // Ids of the solid (not trigger) boxes of `layers` that touch `box`, each
  // once, as the last findPairs found them: what a sweep may run into.
  void solidsTouching(const Aabb& box, std::uint32_t layers, std::vector<int>& out) const;

  // Up to this many boxes in a step, every pair is simply tried: for a handful
  // of fighters that is cheaper than laying out cells, and what a sweep meets
  // comes out in the order the boxes were added.
  static constexpr std::size_t kFewBoxes = 32;
  // Cell edge of level 0, in metres; level k has cells 2^k times as big.
  static constexpr float kBaseCell = 1.0f;
  // A box goes to the finest level whose cells are at least 1/kSpan of its
  // width, so it covers at most kSpan + 1 cells per axis.
  static constexpr float kSpan = 4.0f;
  // Levels 0 .. kLevels-2 are grids; the last level is one cell for boxes too
  // big for any of them.
  static constexpr int kLevels = 24;
  // Cell coordinates are clamped to this range: far-away boxes share edge cells.
  static constexpr int kMaxCell = (1 << 20) - 1;

 private:
  struct Cell2 {
    int x, z;
  };
  struct Item {
    // Built in place by add(): a copy through the stack stalled on its own stores.
    Item(const Aabb& b, int id_, int layer_, std::uint32_t mask_, bool trigger_)
        : box(b), id(id_), layer(layer_), mask(mask_), trigger(trigger_) {}
    Aabb box;
    Cell2 lo, hi;  // cell range at its own level (set by build)
    // Its cells in its group's window (set by build): the runs of the first,
    // the step to the next row, and the cells past the first per axis.
    std::uint32_t run, stride, across, rows;
    int id;
    int level;
    int layer;
    std::uint32_t mask;
    bool trigger;
  };
  // What a query needs of a box in one cell, without going to its item. Left
  // unset when made: build writes each one whole, and zeroing them first was
  // a second pass over the largest array of the step.
  struct Entry {
    Entry() {}
    float box[6];  // min x y z, max x y z
    std::uint32_t mask;
    int id;
  };
  // A cell keeps its boxes in four runs, by where the cell lies in each box,
  // ordered so that each way a query may need them is one run or two adjacent:
  // a query's later cells want only boxes that start there.
  static constexpr std::uint32_t kFirstColumnOnly = 0;  // the box's first column, not its first row
  static constexpr std::uint32_t kBothFirst = 1;        // its first column and first row
  static constexpr std::uint32_t kFirstRowOnly = 2;
  static constexpr std::uint32_t kNeitherFirst = 3;
  static constexpr std::uint32_t kClasses = 4;
  // The cells of one level, layer and trigger flag: a window of w x h cells
  // from lo, at `base` in start_. Cell coordinates are clamped into it.
  struct Group {
    Cell2 lo{0, 0}, hi{0, 0};
    int w = 0, h = 0;
    std::uint32_t base = 0;
    std::uint32_t entries = 0;  // cells its boxes cover, unclamped
    std::uint32_t commonMask = ~0u;  // the layers every one of its boxes detects
    std::uint32_t anyMask = 0;       // the layers any of its boxes detects
  };
  static constexpr int kGroups = 2 * 32 * kLevels;

  static int groupOf(int level, int layer, bool trigger) { return (static_cast<int>(trigger) * 32 + layer) * kLevels + level; }
  static void cellRange(const Aabb& box, int level, Cell2& lo, Cell2& hi);
  static void clampTo(const Group& g, Cell2& lo, Cell2& hi);
  // Where the runs of cell `lo` (inside g's window) begin in start_.
  static std::uint32_t firstRun(const Group& g, Cell2 lo);
  void fitWindow(int group, Group& g);
  void build();
  // The ids item `index` pairs with, into out from n on.
  void query(int index, std::vector<int>& out, std::size_t& n) const;
  // The same without cells, for few boxes: each pair from its earlier item.
  void queryAll(int index, std::vector<int>& out, std::size_t& n) const;
  // Lays out this step's boxes for the searches.
  void prepare();
  // others_ long enough for any one query's finds.
  void roomForFinds();

  std::vector<Item> items_;
  bool few_ = false;  // this step's boxes are tried pair by pair, without cells
  std::vector<Entry> entries_;        // grouped by cell, then by class
  std::vector<std::uint32_t> start_;  // per cell and class, into entries_; two extra at the end
  std::vector<std::uint32_t> counts_;  // per cell and class while building, else zero
  bool built_ = false;                 // start_ and entries_ hold this step's boxes
  std::vector<Group> groups_ = std::vector<Group>(kGroups);
  std::vector<int> used_;  // groups holding boxes this step
  std::vector<int> scratch_;
  std::vector<int> others_;  // one query's finds
  std::uint32_t occupied_[kLevels][2] = {};  // layers present per level, solid / trigger
  std::uint32_t levelsUsed_[2] = {};         // levels holding boxes, solid / trigger
  std::uint32_t maskOfLayer_[32] = {};       // union of the masks of each layer's boxes
  std::uint32_t pairsWith_[32] = {};         // layers whose boxes may pair with a layer
};

}  // namespace bf
