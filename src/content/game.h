#pragma once
// The game as content of a world: its scenes ("Loading", "GameScene"), templates
// and level layouts, and the launch that starts the persistent services and
// loads the first scene.
#include <filesystem>
#include <string>
#include <string_view>

#include "base/scene_names.h"
#include "services/ad_settings.h"

namespace bf {

class World;

struct GameSettings {
  // Where the level layouts LevelN.json live.
  std::filesystem::path levelsDir = std::filesystem::path(BF_DATA_DIR) / "levels";
  // The app's store identifier, used in the rate-us link.
  std::string storeId = "com.tarnwick.brawlfield";
  // The Delete (wipe progress) and Insert (+1000 coins) keys work only here.
  bool developerMode = false;
  // The ad network's account key and unit ids.
  AdSettings ads;
};

// Registers scenes and templates. Once per world, before launchGame.
void installGame(World& world, const GameSettings& settings);
// Starts the app: the services that live across scene loads, then `firstScene`
// ("Loading", or "GameScene" straight away).
void launchGame(World& world, std::string_view firstScene = names::loadingScene);

}  // namespace bf
