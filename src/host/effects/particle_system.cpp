/*
 * Tracks on the game clock whether an effect is running, and logs its starts and stops. play()
 * restarts the clock and logs a start even if the effect is already running, while stop() logs an
 * end only if it is still playing. An effect that runs out or is hidden ends with no entry.
 */
#include "platform/particle_system.h"

#include "platform/game_object.h"
#include "platform/world.h"

namespace bf {

ParticleLog& ParticleLog::of(World& world) {
  if (auto* l = world.service<ParticleLog>()) return *l;
  auto owned = std::make_unique<ParticleLog>();
  auto& l = *owned;
  l.events.reserve(1024);  // seldom grown in a frame of play
  world.setService(std::move(owned));
  return l;
}

// Stores a name on first use and hands back that same entry afterwards, so repeated events share
// it.
std::string_view ParticleLog::keepName(std::string_view name) {
  auto it = names_.find(name);
  if (it == names_.end()) it = names_.emplace(name).first;
  return *it;
}

void ParticleSystem::play() {
  running_ = true;
  startedAt_ = time().gameTime;
  ++plays_;
  ParticleLog& log = ParticleLog::of(world());
  log.events.push_back({log.keepName(gameObject().name()), true, time().gameTime});
}

void ParticleSystem::stop() {
  if (!isPlaying()) return;
  running_ = false;
  ParticleLog& log = ParticleLog::of(world());
  log.events.push_back({log.keepName(gameObject().name()), false, time().gameTime});
}

bool ParticleSystem::isPlaying() const {
  if (!running_ || !isActiveAndEnabled()) return false;
  return loop || time().gameTime - startedAt_ < duration;
}

void ParticleSystem::onEnable() {
  if (playOnAwake) play();
}

// A hidden effect is cut off; showing it again replays it.
void ParticleSystem::onDisable() { running_ = false; }

}  // namespace bf
