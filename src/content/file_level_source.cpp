#include "content/file_level_source.h"

#include "content/level_builder.h"
#include "content/level_layout.h"
#include "platform/log.h"
#include "platform/world.h"

namespace bf {

LevelSource::Result FileLevelSource::createLevel(int layoutNumber) {
  LevelLoadResult loaded = loadLevelLayout(levelsDir_, layoutNumber);
  for (const std::string& w : loaded.warnings) world_.log().warn(w);
  // The controller shows and logs the error and keeps the level ended; a
  // content error here would end a test world's run before it could.
  if (!loaded.ok()) return {nullptr, loaded.error};
  return {&buildLevel(world_, *loaded.layout), {}};
}

}  // namespace bf
