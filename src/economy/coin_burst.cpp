/*
 * Waits out its delay in a routine begun at start, then destroys its own object.
 */
#include "economy/coin_burst.h"

#include "platform/game_object.h"
#include "platform/world.h"

namespace bf {

void CoinBurst::start() { startRoutine(removeAfterT()); }

Routine CoinBurst::removeAfterT() {
  co_await waitSeconds(static_cast<double>(t));
  world().destroy(gameObject());
}

}  // namespace bf
