#include "content/rival_template.h"

#include <cmath>
#include <memory>
#include <string_view>

#include "actors/enemy_movement.h"
#include "actors/enemy_sight.h"
#include "actors/weapon_hit_box.h"
#include "actors/rival_info.h"
#include "base/anim_names.h"
#include "base/hit_kinds.h"
#include "base/layers.h"
#include "base/pref_keys.h"
#include "base/tags.h"
#include "content/fighter_parts.h"
#include "content/figure_parts.h"
#include "flow/roles.h"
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

// What sets one weapon kind apart, by role 1 to 5.
struct WeaponKind {
  std::string_view list;
  Weapon weapon;  // of the hit box, which carries the matching tag
  std::string_view weaponMesh;
  Vec3 weaponSize;
};

constexpr WeaponKind kKinds[] = {
    {"SwordEnemy", Weapon::Sword, "cube", {0.12f, 0.12f, 1.0f}},
    {"AssasinEnemy", Weapon::Assasin, "cube", {0.08f, 0.1f, 0.5f}},
    {"HunterEnemy", Weapon::Hunter, "cylinder", {0.2f, 0.5f, 0.2f}},
    {"GunEnemy", Weapon::Gun, "cylinder", {0.16f, 0.45f, 0.16f}},
    {"CaptainEnemy", Weapon::Captain, "cube", {0.25f, 0.25f, 0.9f}},
};
constexpr int kWeaponVariants = 4;
// The rivals' own protection ring: the player's rings keep their names to themselves.
constexpr const char* kRingTemplate = "VongBaoVeEnemy";
constexpr const char* kDieByPlayerState = "die";

const WeaponKind& kindOf(int role) { return kKinds[static_cast<std::size_t>(role - 1)]; }

// The body's hue walks round the wheel with the character number; the weapon
// kind shows in the headband, in the role's colour.
Color skinColor(int n) {
  const Color c = figure::hue(std::fmod(static_cast<float>(n) * 0.38196601f, 1.0f));
  const float r = c.r, g = c.g, b = c.b;
  const float shade = n % 3 == 0 ? 0.55f : 0.75f;
  return {0.2f + r * shade * 0.8f, 0.2f + g * shade * 0.8f, 0.2f + b * shade * 0.8f, 1};
}

// The attack swings in 0.7 s, the time the rival holds still for it; the hit box
// is live from 0.25 s to 0.5 s.
std::shared_ptr<const AnimatorController> rivalController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Rival";
  c->parameters = {{anim::speedF, ParameterKind::Float}, {anim::attack, ParameterKind::Trigger}, {anim::idle, ParameterKind::Trigger}};
  AnimationClip attack{"rivalAttack", EnemyMovement::kAttackSeconds, false, {}};
  attack.events = {{0.05, "AciveWeapon"},
                   {0.25, "ActiveHitBoxAttack"},
                   {0.50, "DisableHitBoxAttack"},
                   {0.65, "DisableWeapon"}};
  c->states = {{anim::idle, {"idle", 1.2, true}},
               {anim::run, {"run", 0.6, true}},
               {anim::attack, attack},
               {kDieByPlayerState, {"die", 1.0, false}},
               {anim::dieSlim, {"dieSlim", 1.0, false}}};
  // No transition leaves a death state: a trigger left set must not raise the dead.
  c->transitions = {{anim::idle, anim::attack, {{anim::attack, ConditionMode::If}}},
                    {anim::run, anim::attack, {{anim::attack, ConditionMode::If}}},
                    {anim::attack, anim::idle, {}, 1.0},
                    {anim::run, anim::idle, {{anim::idle, ConditionMode::If}}},
                    {anim::idle, anim::idle, {{anim::idle, ConditionMode::If}}},
                    {anim::idle, anim::run, {{anim::speedF, ConditionMode::Greater, 0.1f}}},
                    {anim::run, anim::idle, {{anim::speedF, ConditionMode::Less, 0.1f}}}};
  c->defaultState = anim::idle;
  return c;
}

void buildDeathModels(GameObject& root, EnemyMovement& em, Color look) {
  const figure::DeathModels d = figure::deathModels(root, look);
  em.VerDie = *d.ver;
  em.HorDie = *d.hor;
  em.GunDie = *d.gun;
  em.FlatDie = *d.flat;
  em.ExploseDie = *d.boom;
}

void buildRival(GameObject& root, int role, int skin, const std::shared_ptr<const AnimatorController>& controller) {
  World& w = root.world();
  const WeaponKind& kind = kindOf(role);
  root.setTag(std::string(tags::enemy));
  root.transform().setLocalScale(Vec3(kRivalScale));

  // Moved by velocity while it roams; the level holds it still until play. It
  // walks on the floor: grown around the player, it must not be lifted onto
  // the player's head and stand there (the fight could never end); nor pushed
  // off the floor, where nobody could reach it.
  const figure::RoamingBody held = figure::roamingBody(root, kRivalHalfWidth, kRivalHeight);
  RigidBody& body = held.body;
  BoxCollider& box = held.box;
  auto& animator = root.addComponent<Animator>(controller);
  auto& em = root.addComponent<EnemyMovement>();
  auto& info = root.addComponent<RivalInfo>();
  info.role = role;
  info.skin = skin;
  auto& marker = root.addComponent<OffScreenIndicator>();
  marker.heightOffset = kRivalHeight * kRivalScale;
  if (auto c = colorFromHex(roles::info(role).colorHtml)) marker.color = *c;

  em.rb = body;
  em.boxcollider = box;
  em.anim = animator;
  em.DieAnimString = kDieByPlayerState;
  em.VongBaoVe = w.findTemplate(kRingTemplate);
  Audio& audio = Audio::of(w);
  em.hitSound = audio.hasClip("HitSFX") ? audio.clip("HitSFX") : &audio.addClip("HitSFX", 0.3);

  const Color look = skinColor(skin);
  const Color band = colorFromHex(roles::info(role).colorHtml).value_or(Color::white());
  GameObject& model = empty(root, "Model");
  GameObject& mainChar = part(model, "MainChar", "capsule", look, {0, 0.9f, 0}, {0.7f, 0.9f, 0.7f});
  part(mainChar, "Head", "sphere", mix(look, Color::white(), 0.3f), {0, 0.75f, 0}, {0.8f, 0.8f, 0.8f});
  part(mainChar, "Band", "cube", band, {0, 0.95f, 0}, {0.85f, 0.15f, 0.85f});
  part(mainChar, "Eyes", "cube", Color::black(), {0, 0.8f, 0.35f}, {0.5f, 0.12f, 0.1f});
  em.MainChar = mainChar;

  GameObject& weapon = empty(model, "Weapon", {0.45f, 0.9f, 0.35f});
  for (int i = 0; i < kWeaponVariants; ++i) {
    const Color c = mix(band, i % 2 ? Color::white() : Color::black(), 0.15f * static_cast<float>(i));
    const float grow = 1.0f + 0.1f * static_cast<float>(i);
    em.Weapons.emplace_back(part(weapon, "Weapons" + std::to_string(i), kind.weaponMesh, c, {0, 0.1f, 0.35f},
                                 kind.weaponSize * grow, false));
  }
  em.Weapon = weapon;

  em.HitboxDame = figure::swingHitBox(root, {0, 0.9f, 0.85f}, HitKind{kind.weapon, false}, {1.2f, 1.2f, 1.1f});
  GameObject& sight = figure::sightBall(root, {0, 0.9f, 1.0f}, 0.6f);
  sight.addComponent<EnemySight>().enemymovementscript = em;
  em.HitboxSight = sight;

  buildDeathModels(root, em, look);
  em.Blood = part(root, "Blood", "cylinder", {0.55f, 0.02f, 0.05f, 1}, {0, 0.01f, 0}, {1.6f, 0.01f, 1.6f}, false);
  figure::toFigureUnits(root);
}

}  // namespace

std::string rivalTemplateName(int role, int skin) { return std::string(kindOf(role).list) + std::to_string(skin); }

void registerRivalTemplates(World& world) {
  if (world.findTemplate(rivalTemplateName(1, 0))) return;
  world.registerTemplate(kRingTemplate, [](GameObject& root) {
    part(root, "Ring", "cylinder", {1.0f, 0.35f, 0.35f, 0.5f}, {0, 0.05f, 0}, Vec3{1.4f, 0.04f, 1.4f} * figure::kUnit);
  });
  auto controller = rivalController();
  for (int role = roles::kFirst; role <= roles::kLastFighter; ++role)
    for (int skin = 0; skin < keys::kCharacterCount; ++skin)
      world.registerTemplate(rivalTemplateName(role, skin),
                             [role, skin, controller](GameObject& root) { buildRival(root, role, skin, controller); });
}

}  // namespace bf
