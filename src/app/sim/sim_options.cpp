#include "app/sim/sim_options.h"

namespace bf::sim {

std::uint64_t playerSeed(std::uint64_t runSeed, int player) {
  // splitmix64 of the pair: neighbouring players get unrelated streams.
  std::uint64_t z = runSeed + 0x9e3779b97f4a7c15ULL * (static_cast<std::uint64_t>(player) + 1);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace bf::sim
