#include "content/effect_templates.h"

#include <cmath>
#include <string>

#include "actors/auto_disable_particle.h"
#include "base/scene_names.h"
#include "content/figure_parts.h"
#include "economy/coin_burst.h"
#include "platform/audio.h"
#include "platform/particle_system.h"
#include "platform/renderer.h"
#include "platform/world.h"

namespace bf {

namespace {

struct EffectLook {
  std::string_view name;
  const char* mesh;
  Color color;
  Vec3 scale;
  float shownFor;  // seconds; the ice prison lasts as long as the freeze (10 s)
};

const EffectLook kEffects[] = {
    {effects::blood, "sphere", {0.75f, 0.05f, 0.08f, 1}, {0.6f, 0.6f, 0.6f}, 1.0f},
    {effects::blast, "sphere", {1.00f, 0.55f, 0.10f, 0.9f}, {2.0f, 2.0f, 2.0f}, 1.2f},
    {effects::gunnerAttack, "cylinder", {1.00f, 0.90f, 0.40f, 1}, {0.3f, 0.3f, 1.5f}, 0.4f},
    {effects::swordAttack, "cube", {0.90f, 0.95f, 1.00f, 0.8f}, {2.0f, 0.1f, 0.6f}, 0.4f},
    {effects::bazzokaAttack, "sphere", {1.00f, 0.40f, 0.10f, 1}, {1.2f, 1.2f, 1.2f}, 0.6f},
    {effects::assassinAttack, "cube", {0.55f, 0.35f, 0.62f, 0.8f}, {1.5f, 0.1f, 0.4f}, 0.4f},
    {effects::debris, "cube", {0.55f, 0.42f, 0.30f, 1}, {0.4f, 0.4f, 0.4f}, 1.5f},
    {effects::icePrison, "cube", {0.40f, 0.78f, 1.00f, 0.5f}, {2.2f, 3.0f, 2.2f}, 10.0f},
    // A bright bolt from high above down to the struck one's feet.
    {effects::lightning, "cylinder", {1.00f, 0.95f, 0.35f, 1}, {0.5f, 12.0f, 0.5f}, 1.0f},
};

void buildEffect(GameObject& root, const EffectLook& look) {
  auto& particles = root.addComponent<ParticleSystem>();
  particles.duration = static_cast<double>(look.shownFor);
  root.addComponent<AutoDisableParticle>().t = look.shownFor;
  GameObject& body = root.world().createObject("Look", &root);
  // Placed at a fraction of the fighter's scale: sized in the figure's units.
  body.transform().setLocalScale(look.scale * figure::kUnit);
  body.addComponent<MeshRenderer>(look.mesh, Material{std::string(look.name), look.color});
}

}  // namespace

void buildCoinBurst(GameObject& root) {
  constexpr float kShownFor = 0.6f;
  auto& particles = root.addComponent<ParticleSystem>();
  particles.duration = static_cast<double>(kShownFor);
  root.addComponent<CoinBurst>().t = kShownFor;
  // Five coins in a ring, tilted so they catch the light.
  for (int i = 0; i < 5; ++i) {
    GameObject& coin = root.world().createObject("Coin" + std::to_string(i), &root);
    const float a = static_cast<float>(i) * 1.2566f;
    // In the arena's units: the burst is made under the controller, not a fighter.
    coin.transform().setLocalPosition({0.8f * std::cos(a), 1.0f + 0.25f * static_cast<float>(i % 2), 0.8f * std::sin(a)});
    coin.transform().setLocalScale({0.5f, 0.08f, 0.5f});
    coin.addComponent<MeshRenderer>("cylinder", Material{"coinGold", {1.0f, 0.80f, 0.15f, 1}});
  }
}

void registerEffectTemplates(World& world) {
  for (const EffectLook& look : kEffects) {
    if (world.findTemplate(look.name)) continue;
    world.registerTemplate(std::string(look.name), [look](GameObject& root) { buildEffect(root, look); });
  }
}

void registerSoundClips(World& world) {
  Audio& audio = Audio::of(world);
  struct Clip {
    const char* name;
    double seconds;
  };
  constexpr Clip kClips[] = {
      {"Click", 0.1},        {"StartGameCrewmate", 1.5}, {"StartGameImp", 1.5}, {"WinSFX", 2.5},
      {"LoseSFX", 2.5},      {"RewardSFX", 1.2},         {"kill_good", 1.0},    {"kill_great", 1.0},
      {"kill_perfect", 1.0}, {"kill_double", 1.0},       {"kill_multi", 1.2},   {"footSFX", 0.3},
      {"HitSFX", 0.3},       {"CoinPlus", 0.2},          {"BreakThings", 0.6},
      // The fight music loops; these are the lengths of one pass.
      {"somemp1", 96},       {"somemp2", 104},           {"somemp3", 88},       {kMenuTheme, 64},
  };
  for (const Clip& c : kClips)
    if (!audio.hasClip(c.name)) audio.addClip(c.name, c.seconds);
  if (!audio.hasClip(names::spinWheelsSound)) audio.addClip(std::string(names::spinWheelsSound), 3.0);
}

}  // namespace bf
