#pragma once
// What every effect pool shares: filling a fixed list of inactive copies of one
// effect at level start, and handing out the first copy not in use.
#include <vector>

#include "platform/game_object.h"

namespace bf {

struct Template;

namespace pool {

// Replaces `list` with `amount` copies of `effect`, in order, each inactive from
// the start: a copy wakes (plays, starts its timer) only when a taker shows it.
// A missing template or a negative amount is a content error of `pool`'s object.
void fill(GameObject& pool, const Template* effect, int amount, std::vector<ObjectRef>& list);

// The first of the first `amount` copies that is not active in the scene, or
// nullptr when every one is in use. Never creates anything.
GameObject* take(const std::vector<ObjectRef>& list, int amount);

}  // namespace pool
}  // namespace bf
