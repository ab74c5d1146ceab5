/*
 * Returns the world's URL opener, first installing a recording one when the world has none yet.
 */
#include <memory>

#include "host/services/recording_url_opener.h"
#include "platform/world.h"

namespace bf {

UrlOpener& UrlOpener::of(World& world) {
  if (UrlOpener* u = world.service<UrlOpener>()) return *u;
  world.setService<UrlOpener>(std::make_unique<RecordingUrlOpener>());
  return *world.service<UrlOpener>();
}

}  // namespace bf
