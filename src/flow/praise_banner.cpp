#include "flow/praise_banner.h"

#include "platform/game_object.h"

namespace bf {

// Hiding the banner ends the routine with it, so each showing gets its own.
void PraiseBanner::onEnable() { startRoutine(hideLater()); }

Routine PraiseBanner::hideLater() {
  co_await waitSeconds(static_cast<double>(showSeconds));
  gameObject().setActive(false);
}

}  // namespace bf
