#pragma once
// Reading a stored number that indexes a table: an out-of-range value is logged
// with its key and read as the default; the stored value itself is left alone.
#include <string_view>

namespace bf {

class World;

// The value under `key` (default `def`) when it lies in 0..size-1, else `def`.
int readStoredIndex(World& world, std::string_view key, int def, int size);

}  // namespace bf
