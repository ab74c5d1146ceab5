#include "content/monster_template.h"

#include <memory>

#include "actors/monster_movement.h"
#include "actors/monster_sight.h"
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
#include "platform/world.h"

namespace bf {

namespace {

using figure::empty;
using figure::mix;
using figure::part;

constexpr const char* kHitClip = "SlimeHitSFX";

// The bite: the slime box is live from 0.25 s to 0.5 s of the 0.7 s the monster
// holds still for it, and the clip recoils a little past the hold. Its last
// event stops every routine of the monster, so it must find none running: it
// comes later than one frame (at most 0.1 s) after the hold, so it never cuts
// the hold short, and a pause or a bite begun in between leaves the clip first,
// by its trigger, so that event never reaches them.
constexpr double kBiteClip = 0.85;
constexpr double kBiteStop = MonsterMovement::kAttackSeconds + 0.11;

std::shared_ptr<const AnimatorController> monsterController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Slime";
  c->parameters = {{anim::speedF, ParameterKind::Float}, {anim::attack, ParameterKind::Trigger}, {anim::idle, ParameterKind::Trigger}};
  AnimationClip attack{"slimeAttack", kBiteClip, false, {}};
  attack.events = {{0.25, "ActiveHitBoxAttack"}, {0.50, "DisableHitBoxAttack"}, {kBiteStop, "stopallC"}};
  c->states = {{anim::idle, {"slimeIdle", 1.4, true}},
               {anim::run, {"slimeHop", 0.5, true}},
               {anim::attack, attack},
               {kMonsterDieState, {"slimeMelt", 0.8, false}}};
  // No transition leaves the death state: a trigger left set must not raise the dead.
  c->transitions = {{anim::idle, anim::attack, {{anim::attack, ConditionMode::If}}},
                    {anim::run, anim::attack, {{anim::attack, ConditionMode::If}}},
                    {anim::attack, anim::idle, {{anim::idle, ConditionMode::If}}},
                    {anim::attack, anim::attack, {{anim::attack, ConditionMode::If}}},
                    {anim::attack, anim::idle, {}, 1.0},
                    {anim::run, anim::idle, {{anim::idle, ConditionMode::If}}},
                    {anim::idle, anim::idle, {{anim::idle, ConditionMode::If}}},
                    {anim::idle, anim::run, {{anim::speedF, ConditionMode::Greater, 0.1f}}},
                    {anim::run, anim::idle, {{anim::speedF, ConditionMode::Less, 0.1f}}}};
  c->defaultState = anim::idle;
  return c;
}

void buildMonster(GameObject& root, int kind, const std::shared_ptr<const AnimatorController>& controller) {
  World& w = root.world();
  root.setTag(std::string(tags::monster));
  root.transform().setLocalScale(Vec3(kMonsterScale));

  // Held on the floor and inside its edges like a rival: grown, it must stay
  // where the fight can reach it.
  const figure::RoamingBody held = figure::roamingBody(root, kMonsterHalfWidth, kMonsterHeight);
  RigidBody& body = held.body;
  BoxCollider& box = held.box;
  auto& animator = root.addComponent<Animator>(controller);
  auto& mm = root.addComponent<MonsterMovement>();
  auto& marker = root.addComponent<OffScreenIndicator>();
  marker.heightOffset = kMonsterHeight * kMonsterScale;
  const Color look = monsterColor(kind);
  marker.color = look;

  mm.rb = body;
  mm.boxcollider = box;
  mm.anim = animator;
  mm.DieAnimString = kMonsterDieState;
  Audio& audio = Audio::of(w);
  mm.hitSound = audio.hasClip(kHitClip) ? audio.clip(kHitClip) : &audio.addClip(kHitClip, 0.25);

  // A blob, not a figure: a squat dome with a sheen, two eyes and a mouth.
  GameObject& model = empty(root, "Model");
  GameObject& blob = part(model, "Body", "sphere", look, {0, 0.55f, 0}, {1.7f, 1.1f, 1.7f});
  part(blob, "Sheen", "sphere", mix(look, Color::white(), 0.55f), {-0.18f, 0.3f, 0.12f}, {0.28f, 0.2f, 0.22f});
  // Big eyes well forward, so a slime looks where it goes even seen from above.
  for (float side : {-1.0f, 1.0f}) {
    GameObject& eye = part(blob, side < 0 ? "EyeL" : "EyeR", "sphere", Color::white(), {0.16f * side, 0.2f, 0.4f},
                           {0.24f, 0.32f, 0.2f});
    part(eye, "Pupil", "sphere", Color::black(), {0, 0.05f, 0.3f}, {0.55f, 0.55f, 0.55f});
  }
  part(blob, "Mouth", "cube", mix(look, Color::black(), 0.6f), {0, -0.08f, 0.45f}, {0.24f, 0.05f, 0.06f});

  mm.HitboxDame = figure::swingHitBox(root, {0, 0.6f, 0.9f}, HitKind{Weapon::Slime, false}, {1.3f, 1.2f, 1.1f});
  GameObject& sight = figure::sightBall(root, {0, 0.6f, 1.05f}, 0.65f);
  sight.addComponent<MonsterSight>().monstermovementscript = mm;
  mm.HitboxSight = sight;

  // The ring is the monster's own child, shown for its first seconds of play.
  Color ring = mix(look, Color::white(), 0.5f);
  ring.a = 0.5f;
  mm.VongBaoVe = part(root, "VongBaoVe", "cylinder", ring, {0, 0.05f, 0}, {1.9f, 0.04f, 1.9f}, false);
  mm.Blood = part(root, "Blood", "cylinder", mix(look, Color::black(), 0.35f), {0, 0.01f, 0}, {1.9f, 0.01f, 1.9f}, false);
  figure::toFigureUnits(root);
}

}  // namespace

std::string monsterTemplateName(int kind) { return "SlimeMonster" + std::to_string(kind); }

Color monsterColor(int kind) {
  // Away from the role colours of the fighters' headbands and the blood red.
  switch (kind) {
    case 1: return {0.35f, 0.82f, 0.3f, 1};   // green
    case 2: return {0.62f, 0.38f, 0.9f, 1};   // violet
    case 3: return {0.98f, 0.62f, 0.2f, 1};   // orange
    default: return {0.2f, 0.78f, 0.78f, 1};  // teal
  }
}

void registerMonsterTemplates(World& world) {
  if (world.findTemplate(monsterTemplateName(1))) return;
  auto controller = monsterController();
  for (int kind = 1; kind <= kMonsterKinds; ++kind)
    world.registerTemplate(monsterTemplateName(kind),
                           [kind, controller](GameObject& root) { buildMonster(root, kind, controller); });
}

}  // namespace bf
