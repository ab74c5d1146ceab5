#include "flow/stored_index.h"

#include <string>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace bf {

int readStoredIndex(World& world, std::string_view key, int def, int size) {
  int v = world.prefs().getInt(key, def);
  if (v >= 0 && v < size) return v;
  world.log().warn("stored \"" + std::string(key) + "\" = " + std::to_string(v) + " is outside 0.." +
                   std::to_string(size - 1) + "; using " + std::to_string(def));
  return def;
}

}  // namespace bf
