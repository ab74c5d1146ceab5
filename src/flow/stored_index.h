#pragma once
// Reading a stored number that indexes a table, or a stored counter: an
// out-of-range value is logged with its key and read as the default; the stored
// value itself is left alone until the game next writes it. Sums of stored
// counters saturate rather than wrap.
#include <limits>
#include <string_view>

namespace bf {

class World;

// The value under `key` (default `def`) when it lies in 0..size-1, else `def`.
int readStoredIndex(World& world, std::string_view key, int def, int size);

// The value under `key` (default `def`) when it lies in lo..hi, else `def`.
int readStoredCounter(World& world, std::string_view key, int def, int lo,
                      int hi = std::numeric_limits<int>::max());

// a + b, held at the int range's ends instead of wrapping.
constexpr int saturatingAdd(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace bf
