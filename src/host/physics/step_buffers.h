#pragma once
// The physics step's scratch vectors are sized anew every step. A world that
// gains a collider or a pair now and then would reallocate at each new high if
// they grew to the exact size (assign and resize do): they start with room for
// a level and grow by doubling, so a frame of play, once warm, does not touch
// the heap.
#include <algorithm>
#include <cstddef>

namespace bf {

inline constexpr std::size_t kFirstRoom = 256;

template <class Vector>
void roomFor(Vector& v, std::size_t n) {
  if (n > v.capacity()) v.reserve(std::max({n, 2 * v.capacity(), kFirstRoom}));
}

}  // namespace bf
