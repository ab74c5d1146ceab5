/*
 * Registers the figures that PlayerMovement drives, and the small effects that go with them, as
 * named templates whose builders run on a root object. A CharacterKind carries what differs
 * between figures: the registering loops fill one in, give it a colour and a controller, and copy
 * it into a closure. From that copy buildCharacter later assembles body, hit box, weapon, sight
 * and feet, handing each to PlayerMovement. Templates are found again by name alone, so
 * registration has to come before characterList.
 */
#include "content/character_templates.h"

#include <cmath>
#include <memory>

#include "actors/cinemachine_follow_this.h"
#include "actors/player_movement.h"
#include "actors/weapon_hit_box.h"
#include "base/anim_names.h"
#include "base/hit_kinds.h"
#include "base/layers.h"
#include "base/pref_keys.h"
#include "base/roles.h"
#include "base/tags.h"
#include "content/effect_templates.h"
#include "content/figure_parts.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/particle_system.h"
#include "platform/physics.h"
#include "platform/renderer.h"
#include "platform/world.h"

namespace bf {

namespace {

using figure::empty;
using figure::mix;
using figure::part;

// What sets one character template apart from another.
struct CharacterKind {
  int role = 1;                   // 1..5 fighters, 6..9 monsters, 0 the trapper
  int type = 0;                   // TypeofthisPlayer
  HitKind hit;  // the weapon hit box: its kind, and the tag that goes with it
  int weaponModels = 0;
  // This view and dieAnim must point at text that outlives the templates, as the literals used
  // here do: a template's closure copies the view, not the characters.
  std::string_view weaponMesh = "cube";
  std::string_view dieAnim;       // monsters only
  bool rainbowOrLongleg = false;
  Color body = Color::white();
  std::shared_ptr<const AnimatorController> controller;
};

// The body capsule, in world units at scale 1: feet at the object's origin.
constexpr float kRadius = 0.35f * figure::kUnit;
constexpr float kHeight = 1.8f * figure::kUnit;

// In the order fighterKind indexes its arrays. The trapper stays at 5, the index
// registerCharacterTemplates tests when it picks the controller.
const char* kLists[] = {"SwordCharacter", "AssasinCharacter", "HunterCharacter",
                        "GunCharacter",   "CaptainCharacter", "TrapperCharacter"};

// A look per character: the hue walks round the wheel, the shade alternates.
Color palette(int n) {
  // The hue repeats after 32 numbers. A hue channel of 1 comes out at 0.15 + 0.85 * 0.85 = 0.8725
  // for an even n and 0.15 + 0.6 * 0.85 = 0.66 for an odd one; a channel of 0 still gets 0.15, so
  // no look turns black.
  const Color c = figure::hue(static_cast<float>(n % 32) / 32.0f);
  const float r = c.r, g = c.g, b = c.b;
  const float shade = n % 2 == 0 ? 0.85f : 0.6f;
  return {0.15f + r * shade * 0.85f, 0.15f + g * shade * 0.85f, 0.15f + b * shade * 0.85f, 1};
}

// The attack swings in one second of clip time; "AtkSpeed" plays it 1 / atkSpeed
// long, the time the controller holds the player still.
std::shared_ptr<const AnimatorController> characterController(std::string name, bool trapper,
                                                               std::string_view dieAnim) {
  auto c = std::make_shared<AnimatorController>();
  c->name = std::move(name);
  c->parameters = {{anim::speedF, ParameterKind::Float},
                   {anim::atkSpeed, ParameterKind::Float, 2},
                   {anim::attack, ParameterKind::Trigger},
                   {anim::idle, ParameterKind::Trigger}};
  // Event times are in clip time: at the default speed of 2 the swing takes 0.5 s and the hit box
  // is live from 0.175 s to 0.35 s.
  AnimationClip attack{"attack", 1.0, false, {}};
  attack.events = {{0.05, "AciveWeapon"},
                   {0.35, "ActiveHitBoxAttack"},
                   {0.70, "DisableHitBoxAttack"},
                   {0.90, "DisableWeapon"}};
  if (trapper) {
    attack.events.push_back({0.10, "ActiveTrapper"});
    attack.events.push_back({0.50, "TrapOut"});
  }
  c->states = {{anim::idle, {"idle", 1.2, true}},
               {anim::run, {"run", 0.6, true}},
               {anim::attack, attack, 1, anim::atkSpeed},
               {anim::victory2, {"victory", 1.5, true}},
               {anim::dieSlim, {"dieSlim", 1.0, false}}};
  // Added under the same string that buildCharacter puts in DieAnimString, so playing the state by
  // that name finds it. Fighters pass an empty name and use dieSlim.
  if (!dieAnim.empty()) c->states.push_back({std::string(dieAnim), {std::string(dieAnim), 1.2, false}});
  // No row leads to the victory or death states, so they have to be played by name. Both speed
  // tests are strict: at exactly 0.1 neither holds, and the figure stays in idle or run as it was.
  c->transitions = {{"", anim::attack, {{anim::attack, ConditionMode::If}}},
                    {anim::attack, anim::idle, {}, 1.0},
                    {anim::idle, anim::run, {{anim::speedF, ConditionMode::Greater, 0.1f}}},
                    {anim::run, anim::idle, {{anim::speedF, ConditionMode::Less, 0.1f}}},
                    {"", anim::idle, {{anim::idle, ConditionMode::If}}, std::nullopt, false}};
  c->defaultState = anim::idle;
  return c;
}

// The template every player character starts from.
PlayerMovement& plainCharacter(GameObject& root) {
  root.setTag(std::string(tags::player));
  PlayerMovement& pm = root.addComponent<PlayerMovement>();
  root.addComponent<CinemachineFollowThis>();
  return pm;
}

// PlayerMovement goes on first and its fields are filled in as the parts are made, so it is
// complete only at the end. What a kind lacks is left unset here: the traps unless the role is 0,
// the death models for monsters.
void buildCharacter(GameObject& root, const CharacterKind& k) {
  PlayerMovement& pm = plainCharacter(root);
  World& w = root.world();
  // Made at the starting build: the level's set-up then applies the size
  // upgrades, and a character taken from a role offer comes in at this size.
  root.transform().setLocalScale(Vec3(figure::kStartingScale));
  auto& body = root.addComponent<RigidBody>();
  body.setKinematic(true);
  body.setFreezeRotation(true);
  // It walks on the floor: a rival grown around it must not shove it under.
  body.setFreezePositionY(true);
  body.setConfined(true);  // on the arena's floor, whatever its size and whatever pushes it
  // The root's one collider does two jobs: it is the solid that meets the world and other
  // fighters, and the fighterBody shape that hit boxes and sight balls look for. The boss splits
  // these between a capsule and a box.
  auto& capsule = root.addComponent<CapsuleCollider>(kRadius, kHeight);
  capsule.setCenter({0, kHeight / 2, 0});
  capsule.setLayer(layers::fighterBody);
  capsule.setDetectMask(layerBit(layers::world) | layerBit(layers::fighterBody) | layerBit(layers::hitBox) |
                        layerBit(layers::pickup));
  auto& animator = root.addComponent<Animator>(k.controller);

  pm.roleNumber = k.role;
  pm.TypeofthisPlayer = k.type;
  pm.isThisRainbowAndLongleg = k.rainbowOrLongleg;
  pm.DieAnimString = k.dieAnim.empty() ? std::string(anim::dieSlim) : std::string(k.dieAnim);
  pm.anim = animator;
  pm.rb = body;
  Audio& audio = Audio::of(w);
  pm.HitSFX = &audio.addClip("HitSFX", 0.4);
  pm.Died = {&audio.addClip("Died0", 1.1), &audio.addClip("Died1", 1.3)};

  // Model > MainChar holds what Blur tints; the hit box sits two levels under the root.
  const Color look = k.body;
  GameObject& model = empty(root, "Model");
  GameObject& mainChar = part(model, "MainChar", "capsule", look, {0, 0.9f, 0}, {0.7f, 0.9f, 0.7f});
  part(mainChar, "Head", "sphere", mix(look, Color::white(), 0.3f), {0, 0.75f, 0}, {0.8f, 0.8f, 0.8f});
  part(mainChar, "Eyes", "cube", Color::black(), {0, 0.8f, 0.35f}, {0.5f, 0.12f, 0.1f});
  pm.MainChar = mainChar;

  GameObject& hitBox = empty(model, "HitBox", {0, 0.9f, 0.9f});
  hitBox.setTag(std::string(hitBoxTag(k.hit)));
  hitBox.addComponent<WeaponHitBox>(k.hit);
  // Size and position are both still in plain figure numbers here: height 1.2 with the object at
  // 0.9 gives a centre of 0.6 - 0.9 = -0.3, so the box spans 0 to 1.2 above the feet.
  auto& box = hitBox.addComponent<BoxCollider>(Vec3{1.4f, 1.2f, 1.2f});
  // Its lower face on the ground: grown however big, the swing still meets the smallest opponent.
  box.setCenter({0, box.size().y / 2 - hitBox.transform().localPosition().y, 0});
  box.setTrigger(true);
  box.setLayer(layers::hitBox);
  box.setDetectMask(layerBit(layers::fighterBody) | layerBit(layers::pickup));
  pm.HitBox = hitBox;

  GameObject& weapon = empty(model, "Weapon", {0.45f, 0.9f, 0.35f});
  // Variant i keeps index i in PlayerWeapon, the number weaponLook is given. Widths cycle by 4 and
  // lengths by 5, so the first 20 variants all differ in size: variant 6 is 0.14 wide and 0.84
  // long.
  for (int i = 0; i < k.weaponModels; ++i) {
    const Color c = weaponLook(i);
    GameObject& v = part(weapon, "Weapon" + std::to_string(i), k.weaponMesh, c, {0, 0.2f, 0.3f},
                         {0.12f + 0.01f * static_cast<float>(i % 4), 0.12f, 0.8f + 0.04f * static_cast<float>(i % 5)},
                         false);
    pm.PlayerWeapon.emplace_back(v);
  }
  // Monsters come with no weapon models: they get claws in their own darkened colour and
  // PlayerWeapon stays empty, so check its size before indexing it.
  if (k.weaponModels == 0) part(weapon, "Claws", "cube", mix(look, Color::black(), 0.4f), {0, 0, 0.2f}, {0.3f, 0.1f, 0.5f});
  pm.Weapon = weapon;

  GameObject& slash = empty(model, "HitFx", {0, 0.9f, 1.1f});
  auto& fx = slash.addComponent<ParticleSystem>();
  fx.duration = 0.3;
  fx.playOnAwake = false;
  pm.HitFx = fx;
  if (k.role == 0) {
    pm.Trap1 = part(model, "Trap1", "cylinder", {0.5f, 0.5f, 0.55f, 1}, {-0.45f, 0.9f, 0.3f}, {0.3f, 0.05f, 0.3f}, false);
    pm.Trap2 = part(model, "Trap2", "cylinder", {0.6f, 0.45f, 0.3f, 1}, {-0.45f, 0.9f, 0.3f}, {0.3f, 0.05f, 0.3f}, false);
  }

  GameObject& sight = empty(root, "Sight", {0, 0.9f, 1.5f});
  auto& sphere = sight.addComponent<SphereCollider>(1.5f);
  sphere.setTrigger(true);
  sphere.setLayer(layers::sight);
  sphere.setDetectMask(layerBit(layers::fighterBody));
  pm.Sight = sight;

  if (!roles::isMonster(k.role)) {
    const figure::DeathModels d = figure::deathModels(root, look);
    pm.VerDie = *d.ver;
    pm.HorDie = *d.hor;
    pm.GunDie = *d.gun;
    pm.FlatDie = *d.flat;
    pm.ExploseDie = *d.boom;
  }

  GameObject& steps = empty(root, "FootStep", {0, 0, 0}, false);
  auto& stepSound = steps.addComponent<AudioSource>();
  stepSound.clip = &audio.addClip("footSFX", 0.5);
  stepSound.loop = true;
  stepSound.playOnAwake = true;
  pm.FootStep = steps;
  GameObject& dust = empty(root, "FootFX", {0, 0.05f, -0.3f}, false);
  auto& dustFx = dust.addComponent<ParticleSystem>();
  dustFx.loop = true;
  pm.FootFX = dust;
  // Runs last so that it meets all the children made above, whose offsets and sizes are written
  // without kUnit; the root's capsule already carries it through kRadius and kHeight. A child
  // added after this call would miss it.
  figure::toFigureUnits(root);
}

// listIndex is a position in kLists and must be 0 to 5, as it indexes the arrays directly. Role
// and type part ways at the trapper: index 0 gives role 1 and type 1, index 5 gives role 0 and
// type 6.
CharacterKind fighterKind(int listIndex) {
  static constexpr Weapon weapons[] = {Weapon::Sword, Weapon::Assasin, Weapon::Hunter,
                                       Weapon::Gun,   Weapon::Captain, Weapon::Trapper};
  static constexpr int models[] = {17, 17, 14, 14, 17, 14};
  static constexpr std::string_view meshes[] = {"cube", "cube", "cylinder", "cylinder", "cube", "cylinder"};
  CharacterKind k;
  k.role = listIndex < 5 ? listIndex + 1 : 0;
  k.type = listIndex < 5 ? listIndex + 1 : 6;
  k.hit = {weapons[listIndex], true};
  k.weaponModels = models[listIndex];
  k.weaponMesh = meshes[listIndex];
  return k;
}

}  // namespace

std::string characterTemplateName(const std::string& list, int n) { return list + std::to_string(n); }

Color characterLook(int characterNumber) { return palette(characterNumber); }
// Steps of 7 set neighbouring variants well apart on the wheel: variants 0, 1 and 2 take palette
// numbers 3, 10 and 17. As 7 shares no factor with 32, the hue first repeats at variant 32.
Color weaponLook(int variant) { return palette(variant * 7 + 3); }

Color monsterLook(int role) {
  switch (role) {
    case 6: return {0.34f, 0.42f, 0.77f, 1};
    case 7: return {0.77f, 0.78f, 0.34f, 1};
    case 8: return {0.2f, 0.3f, 0.85f, 1};
    default: return {0.85f, 0.3f, 0.55f, 1};
  }
}

void registerCharacterTemplates(World& world) {
  auto fighter = characterController("Fighter", false, {});
  auto trapper = characterController("Trapper", true, {});
  // Two controllers serve all six lists, shared between the templates because they are const; each
  // monster gets its own below, as its death state differs.
  for (int l = 0; l < 6; ++l) {
    CharacterKind kind = fighterKind(l);
    kind.controller = l == 5 ? trapper : fighter;
    for (int n = 0; n < keys::kCharacterCount; ++n) {
      CharacterKind k = kind;
      k.body = palette(n);
      world.registerTemplate(characterTemplateName(kLists[l], n),
                             [k](GameObject& root) { buildCharacter(root, k); });
    }
  }
  struct Monster {
    const char* name;
    int role;
    std::string_view dieAnim;
    bool rainbowOrLongleg;
    Color look;
  };
  const Monster monsters[] = {{"RainbowChar", 6, "dieRainbow", true, monsterLook(6)},
                              {"BunzoChar", 7, "dieBunzo", false, monsterLook(7)},
                              {"HuggyChar", 8, "dieHuggy", false, monsterLook(8)},
                              {"MommyChar", 9, "dieMommy", true, monsterLook(9)}};
  for (const Monster& m : monsters) {
    CharacterKind k;
    k.role = m.role;
    k.hit = {Weapon::Slime, true};
    k.dieAnim = m.dieAnim;
    k.rainbowOrLongleg = m.rainbowOrLongleg;
    k.body = m.look;
    k.controller = characterController(m.name, false, m.dieAnim);
    world.registerTemplate(m.name, [k](GameObject& root) { buildCharacter(root, k); });
  }
  // The protective rings (fighters, monsters) and the player's blood pool: each is
  // made a child of the character, so it is sized in the figure's units.
  world.registerTemplate("VongBaoVe", [](GameObject& root) {
    part(root, "Ring", "cylinder", {0.4f, 0.8f, 1.0f, 0.5f}, {0, 0.05f, 0}, Vec3{1.4f, 0.04f, 1.4f} * figure::kUnit);
  });
  world.registerTemplate("VongBaoVe1", [](GameObject& root) {
    part(root, "Ring", "cylinder", {1.0f, 0.6f, 0.3f, 0.5f}, {0, 0.05f, 0}, Vec3{1.8f, 0.04f, 1.8f} * figure::kUnit);
  });
  world.registerTemplate("BloodForPlayer", [](GameObject& root) {
    part(root, "Pool", "cylinder", {0.55f, 0.02f, 0.05f, 1}, {0, 0.02f, 0}, Vec3{1.6f, 0.02f, 1.6f} * figure::kUnit);
  });
  world.registerTemplate("cointEffectPrefab", buildCoinBurst);
}

std::vector<const Template*> characterList(World& world, const std::string& list) {
  std::vector<const Template*> out;
  // Index n in the result is character number n. A name that is not registered leaves a null entry
  // rather than a shorter list, so the numbers still line up.
  for (int n = 0; n < keys::kCharacterCount; ++n) out.push_back(world.findTemplate(characterTemplateName(list, n)));
  return out;
}

}  // namespace bf
