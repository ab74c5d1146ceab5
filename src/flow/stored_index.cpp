/*
 * Reads stored numbers through one range check shared by indices and counters.
 */
#include "flow/stored_index.h"

#include <string>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace bf {

int readStoredCounter(World& world, std::string_view key, int def, int lo, int hi) {
  // A missing key yields def, which is checked too: one outside lo..hi is logged and still
  // returned.
  const int v = world.prefs().getInt(key, def);
  if (v >= lo && v <= hi) return v;
  world.log().warn("stored \"" + std::string(key) + "\" = " + std::to_string(v) + " is outside " + std::to_string(lo) +
                   ".." + std::to_string(hi) + "; using " + std::to_string(def));
  return def;
}

int readStoredIndex(World& world, std::string_view key, int def, int size) {
  return readStoredCounter(world, key, def, 0, size - 1);
}

}  // namespace bf
