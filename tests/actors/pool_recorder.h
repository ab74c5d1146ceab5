#pragma once
// Stands in for a level's effect pools: records every take and hands out a
// fresh hidden copy, or none once `poolEmpty` is set.
#include <string>
#include <string_view>
#include <vector>

#include "actors/shared_effects.h"
#include "platform/world.h"

namespace bf::test {

struct PoolRecorder {
  std::vector<std::string> takes;
  std::vector<GameObject*> copies;
  bool poolEmpty = false;

  void install(World& world) {
    World* w = &world;
    world.shared<shared_effects::Takers>().take = [this, w](std::string_view pool) -> GameObject* {
      takes.emplace_back(pool);
      if (poolEmpty) return nullptr;
      GameObject& fx = w->createObject(std::string(pool) + "Copy");
      fx.setActive(false);
      copies.push_back(&fx);
      return &fx;
    };
  }
};

}  // namespace bf::test
