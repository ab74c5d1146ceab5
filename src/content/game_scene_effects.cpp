// The level's effect pools and its two shared sound sources.
#include <string>

#include "actors/bg_script.h"
#include "actors/effect_pools.h"
#include "actors/sfx_script.h"
#include "actors/trapper_pool.h"
#include "content/effect_templates.h"
#include "content/game_scene_parts.h"
#include "content/trap_templates.h"
#include "platform/audio.h"

namespace bf {

namespace {

// A pool object named after its class; its copies are made at level start.
template <class Pool>
Pool& addPool(World& w, int amount) {
  GameObject& object = w.createObject(Pool::kClassName);
  Pool& pool = object.addComponent<Pool>();
  pool.amountToPool = amount;
  return pool;
}

const Template* effect(World& w, std::string_view name) { return w.findTemplate(name); }

void buildPools(World& w) {
  // Sizes cover the busiest moments: a blood burst per hit and per death, one
  // ice prison or lightning strike per opponent of the largest layouts.
  addPool<ObjectPool>(w, 24).objectToPool = effect(w, effects::blood);
  addPool<ObjectPool2>(w, 8).objectToPool2 = effect(w, effects::blast);
  addPool<ObjectPool3>(w, 8).objectToPool3 = effect(w, effects::gunnerAttack);
  addPool<ObjectPoolSwordFx>(w, 8).objectToPool3 = effect(w, effects::swordAttack);
  addPool<ObjectPoolBazzokaFX>(w, 8).objectToPool3 = effect(w, effects::bazzokaAttack);
  addPool<ObjectPoolAssassinFx>(w, 8).objectToPool3 = effect(w, effects::assassinAttack);
  addPool<ObjectPoolExplose>(w, 8).objectToPoolExplose = effect(w, effects::debris);
  addPool<ObjectPoolIcePrison>(w, 30).objectToPool = effect(w, effects::icePrison);
  addPool<ObjecPoolLightning>(w, 30).objectToPool = effect(w, effects::lightning);
  // The trapper's one trap of the level, of the player's weapon skin.
  registerTrapTemplates(w);
  auto& traps = w.createObject(TrapperPool::kClassName).addComponent<TrapperPool>();
  for (int skin = 0; skin < kTrapSkins; ++skin) traps.ListTrapPool.push_back(w.findTemplate(trapTemplateName(skin)));
}

void buildSfx(World& w) {
  GameObject& object = w.createObject("SFXAudio");
  object.addComponent<AudioSource>();
  SfxScript& sfx = object.addComponent<SfxScript>();
  sfx.Click = "Click";
  sfx.StartGameCrewmate = "StartGameCrewmate";
  sfx.StartGameImp = "StartGameImp";
  sfx.WinSFX = "WinSFX";
  sfx.LoseSFX = "LoseSFX";
  sfx.RewardSFX = "RewardSFX";
  sfx.kill_good = "kill_good";
  sfx.kill_great = "kill_great";
  sfx.kill_perfect = "kill_perfect";
  sfx.kill_double = "kill_double";
  sfx.kill_multi = "kill_multi";
  sfx.footSFX = "footSFX";
  sfx.HitSFX = "HitSFX";
  sfx.CoinPlus = "CoinPlus";
  sfx.BreakThings = "BreakThings";
}

void buildMusic(World& w) {
  GameObject& object = w.createObject("Audio");
  auto& source = object.addComponent<AudioSource>();
  source.loop = true;
  source.volume = 0.7f;
  // The menu's own track, which the sound settings start; the level's start
  // pauses it and gives the source its fight track.
  source.clip = Audio::of(w).clip(kMenuTheme);
  object.addComponent<BgScript>();
}

}  // namespace

void buildEffects(SceneBuild& s) {
  World& w = s.world;
  registerEffectTemplates(w);
  registerSoundClips(w);
  buildPools(w);
  buildSfx(w);
  buildMusic(w);
}

}  // namespace bf
