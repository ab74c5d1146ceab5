/*
 * Prepares a world, then starts it: installGame spreads the settings over the shared controller,
 * the ad service and the scene builders, and launchGame reads the ad settings back from the world.
 */
#include "content/game.h"

#include "base/scene_names.h"
#include "content/character_templates.h"
#include "content/file_level_source.h"
#include "content/game_scene.h"
#include "content/loading_scene.h"
#include "flow/game_manager.h"
#include "platform/world.h"
#include "services/persistent_services.h"

namespace bf {

void installGame(World& world, const GameSettings& settings) {
  auto& gm = world.shared<GameManager>();
  gm.developerKeys = settings.developerMode;
  gm.storeId = settings.storeId;
  registerCharacterTemplates(world);
  world.setService<AdSettings>(std::make_unique<AdSettings>(settings.ads));
  // A world may bring its own level source (tests do); otherwise the layout files.
  if (!world.service<LevelSource>())
    world.setService<LevelSource>(std::make_unique<FileLevelSource>(world, settings.levelsDir));
  world.registerScene(std::string(names::loadingScene), buildLoadingScene);
  // Captures a copy of the settings, since the builder can run after the caller's object is gone.
  world.registerScene(std::string(names::gameScene),
                      [settings](World& w) { buildGameScene(w, settings); });
}

void launchGame(World& world, std::string_view firstScene) {
  const AdSettings* ads = world.service<AdSettings>();
  // Falls back to default ad settings when the world holds none.
  startPersistentServices(world, ads ? *ads : AdSettings{});
  world.loadScene(firstScene);
}

}  // namespace bf
