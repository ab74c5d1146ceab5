#include "base/current_level.h"

#include "platform/game_object.h"
#include "platform/world.h"

namespace bf {

namespace {

// The world's slot for the provider: a handle to its owner, so the answer stops
// with the owner's scene rather than reading a destroyed controller.
struct CurrentLevelSlot {
  struct Shared {
    Ref<Component> owner;
    const LevelNumberSource* source = nullptr;
  };
};

}  // namespace

void provideCurrentLevel(World& world, Component& owner, const LevelNumberSource& source) {
  auto& slot = world.shared<CurrentLevelSlot>();
  slot.owner = owner;
  slot.source = &source;
}

int currentLevel(World& world) {
  const auto& slot = world.shared<CurrentLevelSlot>();
  return slot.owner.get() && slot.source ? slot.source->levelInPlay() : 0;
}

}  // namespace bf
