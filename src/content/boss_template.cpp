#include "content/boss_template.h"

#include <cmath>
#include <memory>
#include <string>

#include "actors/boss.h"
#include "actors/boss_sight.h"
#include "actors/weapon_hit_box.h"
#include "base/anim_names.h"
#include "base/hit_kinds.h"
#include "base/layers.h"
#include "base/tags.h"
#include "content/fighter_parts.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/offscreen_indicator.h"
#include "platform/physics.h"
#include "platform/renderer.h"
#include "platform/world.h"

namespace bf {

namespace {

using figure::empty;
using figure::mix;
using figure::part;

constexpr const char* kDieState = "dieBoss";
constexpr const char* kHurtState = "Hurt";
// Its hammer flattens whoever it lands on.
constexpr HitKind kHammer{Weapon::Captain, false};

// Darker than any rival can be (every rival's colour keeps each channel at
// 0.2 or more), and dressed in gold: a giant no one takes for a fighter.
constexpr Color kHide{0.12f, 0.06f, 0.14f, 1};
constexpr Color kArmour{0.05f, 0.05f, 0.06f, 1};
constexpr Color kGold{0.98f, 0.76f, 0.18f, 1};
constexpr Color kEyes{1.0f, 0.25f, 0.1f, 1};
constexpr Color kMarker{0.85f, 0.2f, 1.0f, 1};

// The swing takes the whole 1.2 s hold: wind-up, the hammer live from 0.45 s
// to 0.8 s, recovery. A hit shows as a 0.45 s flinch on "Die", which the flinch
// lowers again at its start (HitShown) so that the next hit shows too; the
// death state is only ever played by name and nothing leaves it.
std::shared_ptr<const AnimatorController> bossController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Boss";
  c->parameters = {{anim::speedF, ParameterKind::Float},
                   {anim::attack, ParameterKind::Trigger},
                   {anim::idle, ParameterKind::Trigger},
                   {anim::die, ParameterKind::Bool}};
  AnimationClip attack{"bossAttack", Boss::kAttackSeconds, false, {}};
  attack.events = {{0.10, "AciveWeapon"}, {0.45, "ActiveHitBoxAttack"}, {0.80, "DisableHitBoxAttack"}, {1.10, "DisableWeapon"}};
  AnimationClip hurt{"bossHurt", 0.45, false, {}};
  hurt.events = {{0.0, "HitShown"}};
  c->states = {{anim::idle, {"bossIdle", 1.6, true}},
               {anim::run, {"bossRun", 0.9, true}},
               {anim::attack, attack},
               {kHurtState, hurt},
               {kDieState, {"bossDie", 1.2, false}}};
  c->transitions = {{anim::idle, anim::attack, {{anim::attack, ConditionMode::If}}},
                    {anim::run, anim::attack, {{anim::attack, ConditionMode::If}}},
                    {kHurtState, anim::attack, {{anim::attack, ConditionMode::If}}},
                    // Each sight contact swings again from the top.
                    {anim::attack, anim::attack, {{anim::attack, ConditionMode::If}}},
                    {anim::idle, kHurtState, {{anim::die, ConditionMode::If}}},
                    {anim::run, kHurtState, {{anim::die, ConditionMode::If}}},
                    {anim::attack, anim::idle, {}, 1.0},
                    {kHurtState, anim::idle, {}, 1.0},
                    {anim::run, anim::idle, {{anim::idle, ConditionMode::If}}},
                    {anim::idle, anim::idle, {{anim::idle, ConditionMode::If}}},
                    {anim::idle, anim::run, {{anim::speedF, ConditionMode::Greater, 0.1f}}},
                    {anim::run, anim::idle, {{anim::speedF, ConditionMode::Less, 0.1f}}}};
  c->defaultState = anim::idle;
  return c;
}

void buildLook(GameObject& root, Boss& boss) {
  GameObject& model = empty(root, "Model");
  GameObject& body = part(model, "MainChar", "capsule", kHide, {0, 1.0f, 0}, {0.95f, 0.95f, 0.85f});
  part(body, "Belly", "sphere", mix(kHide, Color::white(), 0.25f), {0, -0.1f, 0.3f}, {0.8f, 0.7f, 0.5f});
  part(body, "Belt", "cylinder", kGold, {0, -0.25f, 0}, {1.05f, 0.08f, 1.05f});
  part(body, "Buckle", "cube", kEyes, {0, -0.25f, 0.5f}, {0.25f, 0.18f, 0.08f});
  for (float side : {-1.0f, 1.0f}) {
    part(body, side < 0 ? "PadLeft" : "PadRight", "sphere", kGold, {0.55f * side, 0.55f, 0}, {0.55f, 0.4f, 0.55f});
    part(body, side < 0 ? "ArmLeft" : "ArmRight", "capsule", kHide, {0.62f * side, 0.05f, 0.1f}, {0.28f, 0.45f, 0.28f});
  }
  GameObject& head = part(body, "Head", "sphere", mix(kHide, Color::white(), 0.15f), {0, 0.95f, 0}, {0.75f, 0.7f, 0.75f});
  part(head, "Eyes", "cube", kEyes, {0, 0.05f, 0.42f}, {0.6f, 0.14f, 0.1f});
  part(head, "Jaw", "cube", kArmour, {0, -0.3f, 0.3f}, {0.5f, 0.12f, 0.2f});
  for (float side : {-1.0f, 1.0f})
    part(head, side < 0 ? "HornLeft" : "HornRight", "cone", Color{0.95f, 0.92f, 0.85f, 1}, {0.38f * side, 0.35f, 0},
         {0.16f, 0.35f, 0.16f});
  GameObject& crown = part(head, "Crown", "cylinder", kGold, {0, 0.5f, 0}, {0.6f, 0.1f, 0.6f});
  for (int i = 0; i < 5; ++i) {
    const float a = static_cast<float>(i) * 1.2566f;
    part(crown, "Spike" + std::to_string(i), "cone", kGold, {0.4f * std::cos(a), 1.6f, 0.4f * std::sin(a)},
         {0.22f, 1.6f, 0.22f});
  }
  boss.Weapon = empty(model, "Weapon", {0.6f, 1.0f, 0.4f});
  part(*boss.Weapon, "Handle", "cylinder", Color{0.45f, 0.3f, 0.15f, 1}, {0, 0.35f, 0.3f}, {0.1f, 0.6f, 0.1f});
  part(*boss.Weapon, "Head", "cube", kArmour, {0, 0.95f, 0.3f}, {0.6f, 0.4f, 0.4f});
  part(*boss.Weapon, "Band", "cube", kGold, {0, 0.95f, 0.3f}, {0.62f, 0.12f, 0.42f});
}

void buildBoss(GameObject& root, const std::shared_ptr<const AnimatorController>& controller) {
  World& w = root.world();
  root.setTag("Boss");
  root.transform().setLocalScale(Vec3(kBossScale));

  // It shifts itself (Boss::step), sliding along what it meets: kinematic,
  // on the floor, inside the arena, however it grows.
  auto& body = root.addComponent<RigidBody>();
  body.setKinematic(true);
  body.setFreezeRotation(true);
  body.setFreezePositionY(true);
  body.setConfined(true);
  // The walking shape, the body's one solid: the body takes its layers from it.
  auto& walker = root.addComponent<CapsuleCollider>(kBossHalfWidth, kBossHeight);
  walker.setCenter({0, kBossHeight / 2, 0});
  walker.setLayer(layers::bossBody);
  walker.setDetectMask(layerBit(layers::fighterBody));
  // What hit boxes and the Turn180 bands meet.
  auto& box = root.addComponent<BoxCollider>(Vec3{2 * kBossHalfWidth, kBossHeight, 2 * kBossHalfWidth});
  box.setCenter({0, kBossHeight / 2, 0});
  box.setTrigger(true);
  box.setLayer(layers::fighterBody);
  box.setDetectMask(layerBit(layers::hitBox) | layerBit(layers::plainHitBox));
  auto& animator = root.addComponent<Animator>(controller);
  auto& boss = root.addComponent<Boss>();
  auto& marker = root.addComponent<OffScreenIndicator>();
  marker.heightOffset = kBossHeight * kBossScale;
  marker.color = kMarker;

  boss.rb = body;
  boss.boxcollider = box;
  boss.anim = animator;
  boss.DieAnimString = kDieState;
  Audio& audio = Audio::of(w);
  boss.hitSound = audio.hasClip("BossHitSFX") ? audio.clip("BossHitSFX") : &audio.addClip("BossHitSFX", 0.5);

  buildLook(root, boss);

  boss.HitboxDame = figure::swingHitBox(root, {0, 1.0f, 1.1f}, kHammer, {1.6f, 1.6f, 1.4f});
  GameObject& sight = figure::sightBall(root, {0, 1.0f, 1.2f}, 0.8f);
  sight.addComponent<BossSight>().enemymovementscript = boss;
  boss.HitboxSight = sight;
  figure::toFigureUnits(root);
}

}  // namespace

void registerBossTemplate(World& world) {
  if (world.findTemplate(kBossTemplate)) return;
  auto controller = bossController();
  world.registerTemplate(std::string(kBossTemplate), [controller](GameObject& root) { buildBoss(root, controller); });
}

}  // namespace bf
