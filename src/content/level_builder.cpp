#include "content/level_builder.h"

#include <cassert>
#include <string>
#include <vector>

#include "actors/enemy_movement.h"
#include "actors/pet_enemy.h"
#include "actors/plain_hit_boxes.h"
#include "base/layers.h"
#include "base/scene_names.h"
#include "base/tags.h"
#include "content/arena_objects.h"
#include "content/boss_template.h"
#include "content/level_layout.h"
#include "content/monster_template.h"
#include "content/pet_templates.h"
#include "content/rival_template.h"
#include "flow/game_manager.h"
#include "flow/total_en_count.h"
#include "platform/offscreen_indicator.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf {
namespace {

constexpr float kFloorThickness = 1.0f;
constexpr const char* kBandName = "Turn180Band";
constexpr const char* kEnemiesName = "Enemies";

// No rigid body anywhere above: every solid here is static.
GameObject& solidBox(World& world, std::string name, GameObject& parent, const LayoutBox& box) {
  GameObject& g = world.createObject(std::move(name), &parent);
  g.transform().setLocalPosition(box.center);
  g.addComponent<BoxCollider>(box.size).setLayer(layers::world);
  return g;
}

void addWall(World& world, GameObject& root, const LayoutWall& wall) {
  GameObject& body = solidBox(world, wall.name, root, wall.body);
  // Under the wall, so the band goes wherever the wall goes; placed in the
  // layout's coordinates like the wall itself.
  GameObject& band = world.createObject(kBandName, &body);
  band.setTag(std::string(tags::turn180));
  band.transform().setLocalPosition(wall.band.center - wall.body.center);
  auto& box = band.addComponent<BoxCollider>(wall.band.size);
  box.setTrigger(true);
  box.setLayer(layers::world);
  box.setDetectMask(layers::turnBandMask);
}

// The boss among the opponents, and the plain-tagged twins of the weapons it
// hears: every rival's now, the player's once the controller has made it.
void addBoss(World& world, GameObject& root, GameObject& enemies, const LayoutBoss& at, GameObject* mask) {
  registerBossTemplate(world);
  const Template* t = world.findTemplate(kBossTemplate);
  assert(t && "registered just above");
  GameObject& boss = world.instantiate(*t, &enemies);
  boss.transform().setLocalPosition(at.position);
  boss.transform().setLocalRotation(math::euler(0, at.facing, 0));
  if (mask)
    if (auto* marker = boss.getComponent<OffScreenIndicator>()) marker->mask = *mask;
  for (GameObject* child : enemies.children())
    if (EnemyMovement* em = child->getComponent<EnemyMovement>())
      if (GameObject* weapon = em->HitboxDame.get()) addPlainHitBox(*weapon, tags::enemyHitBox);
  root.addComponent<PlainHitBoxes>();
}

// Under the enemy container beside the rivals: each is one opponent of the
// level's count, label, bar and win.
void addMonsters(World& world, GameObject& enemies, const LevelLayout& layout, GameObject* mask) {
  if (layout.monsters.empty()) return;
  registerMonsterTemplates(world);
  for (const LayoutMonster& m : layout.monsters) {
    const Template* t = world.findTemplate(monsterTemplateName(m.kind));
    assert(t && "the loader keeps the kind in range");
    GameObject& monster = world.instantiate(*t, &enemies);
    monster.transform().setLocalPosition(m.position);
    monster.transform().setLocalRotation(math::euler(0, m.facing, 0));
    if (mask)
      if (auto* marker = monster.getComponent<OffScreenIndicator>()) marker->mask = *mask;
  }
}

// The rivals' pets, beside the enemy container rather than in it: a pet is no
// opponent. Each starts at its rival's offset and keeps to it from then on.
void addPets(World& world, GameObject& root, const std::vector<GameObject*>& rivals, const LevelLayout& layout) {
  if (layout.pets.empty()) return;
  registerPetTemplates(world);
  for (const LayoutPet& p : layout.pets) {
    const Template* t = world.findTemplate(petTemplateName(p.pet));
    assert(t && "the loader keeps the pet number in range");
    assert(p.rival >= 0 && static_cast<std::size_t>(p.rival) < rivals.size() && "the loader keeps the rival in range");
    GameObject& rival = *rivals[static_cast<std::size_t>(p.rival)];
    GameObject& pet = world.instantiate(*t, &root);
    PetEnemy& follow = pet.addComponent<PetEnemy>();
    follow.CharParent = rival;
    pet.transform().setPosition(rival.transform().position() + follow.offSetPos);
  }
}

}  // namespace

GameObject& buildLevel(World& world, const LevelLayout& layout) {
  GameObject& root = world.createObject(names::layout(layout.level));
  root.transform().setPosition(layout.position);

  solidBox(world, std::string(kFloorName), root,
           {{0, -kFloorThickness / 2, 0}, {layout.floorSize.x, kFloorThickness, layout.floorSize.y}});
  // The walls alone cannot hold a fighter grown into them: the floor's edges do.
  root.addComponent<ArenaBounds>(layout.floorSize);
  for (const LayoutWall& wall : layout.walls) addWall(world, root, wall);

  GameObject& enemies = world.createObject(kEnemiesName, &root);
  registerRivalTemplates(world);
  // The arrows of the level's markers are clipped by the play screen's mask.
  GameManager* gm = GameManager::instanceIn(world);
  GameObject* mask = gm && gm->maskIndicator.get() ? &gm->maskIndicator->gameObject() : nullptr;
  std::vector<GameObject*> rivals;
  for (const LayoutRival& r : layout.opponents) {
    const Template* t = world.findTemplate(rivalTemplateName(r.role, r.skin));
    assert(t && "the loader keeps role and skin in range");
    GameObject& rival = world.instantiate(*t, &enemies);
    rivals.push_back(&rival);
    rival.transform().setLocalPosition(r.position);
    rival.transform().setLocalRotation(math::euler(0, r.facing, 0));
    if (EnemyMovement* em = rival.getComponent<EnemyMovement>()) em->isAmong = r.isAmong;
    if (mask)
      if (auto* marker = rival.getComponent<OffScreenIndicator>()) marker->mask = *mask;
  }
  addMonsters(world, enemies, layout, mask);
  addPets(world, root, rivals, layout);
  if (layout.boss) addBoss(world, root, enemies, *layout.boss, mask);
  enemies.addComponent<TotalEnCount>();
  for (const LayoutTeleport& pad : layout.teleports) addTeleport(root, pad);
  for (const LayoutProp& prop : layout.props) addProp(root, prop);
  for (const LayoutCoin& coin : layout.coins) addCoin(root, coin);
  addLevelInfo(root, layout.level, layout.levelInfo);
  return root;
}

}  // namespace bf
