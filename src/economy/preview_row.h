#pragma once
// The shop screens' previews: one object per item, at most one of them shown.
#include <vector>

#include "platform/game_object.h"

namespace bf {

// Shows entry `num` alone (none for a number outside the row) and returns the
// entry shown, or -1.
inline int showOnly(const std::vector<ObjectRef>& previews, int num) {
  int shown = -1;
  for (std::size_t i = 0; i < previews.size(); ++i) {
    GameObject* g = previews[i].get();
    if (!g) continue;
    const bool on = static_cast<int>(i) == num;
    g->setActive(on);
    if (on) shown = num;
  }
  return shown;
}

}  // namespace bf
