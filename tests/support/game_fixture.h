#pragma once
// A world running the real game scene, with a level source that tests control:
// a container of `opponents` plain children counted by TotalEnCount, or an error.
#include <memory>
#include <string>

#include "content/game.h"
#include "flow/game_manager.h"
#include "flow/level_source.h"
#include "flow/total_en_count.h"
#include "host/engine_systems.h"
#include "host/services/simulated_services.h"
#include "platform/prefs.h"
#include "platform/ui_rect.h"
#include "support/test_world.h"

namespace bf::test {

class FakeLevels final : public LevelSource {
 public:
  explicit FakeLevels(World& w) : world_(w) {}
  int opponents = 3;
  std::string error;
  int lastRequested = -1;
  std::vector<int> requested;

  Result createLevel(int n) override {
    lastRequested = n;
    requested.push_back(n);
    if (!error.empty()) return {nullptr, error};
    GameObject& level = world_.createObject("Level" + std::to_string(n));
    GameObject& enemies = world_.createObject("Enemies", &level);
    enemies.addComponent<TotalEnCount>();
    for (int i = 0; i < opponents; ++i) world_.createObject("Rival", &enemies).setTag("Enemy");
    return {&level, {}};
  }

 private:
  World& world_;
};

struct GameFixture {
  explicit GameFixture(bool developerMode = false, std::uint64_t seed = 1) {
    auto c = testConfig("game");
    c.seed = seed;
    world = std::make_unique<World>(c);
    installEngineSystems(*world);
    SimulatedServiceSettings services;
    services.appOpenTierUnits = AdSettings{}.appOpenTiers;
    SimulatedServices::install(*world, services);
    auto owned = std::make_unique<FakeLevels>(*world);
    levels = owned.get();
    world->setService<LevelSource>(std::move(owned));
    GameSettings settings;
    settings.developerMode = developerMode;
    installGame(*world, settings);
  }
  // Loads the level scene and runs its first frame (set-up and start).
  GameManager& startLevel() {
    world->loadScene("GameScene");
    world->runFrames(2);
    return gm();
  }
  GameManager& gm() { return found(GameManager::instanceIn(*world), "GameManager"); }
  PrefStore& prefs() { return world->prefs(); }
  GameObject& object(const std::string& name) {
    GameObject* g = world->find(name);
    if (!g) throw std::runtime_error("no object named " + name);
    return *g;
  }
  template <class T>
  T& component(const std::string& name) { return componentOf<T>(object(name)); }
  std::unique_ptr<World> world;
  FakeLevels* levels = nullptr;
};

// Where an interface object lies on the reference screen, and whether two such
// places cover a common area.
inline Rect rectOf(GameObject& g) { return componentOf<RectTransform>(g).screenRect(); }
inline bool overlap(const Rect& a, const Rect& b) {
  const Rect i = a.intersect(b);
  return i.size().x > 0 && i.size().y > 0;
}

}  // namespace bf::test
