#pragma once
// A particle effect on an object: plays for its duration (or until stopped when
// looping), stops, and restarts from the beginning when played again. Headless
// nothing is drawn; plays and stops are recorded for tests and scripts.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace bf {

class World;

struct ParticleEvent {
  std::string_view object;  // the log's own copy of the name, alive as long as the log
  bool play = true;  // false: stopped
  double gameTime = 0;
};

struct ParticleLog {
  static ParticleLog& of(World& world);
  std::vector<ParticleEvent> events;

  // Keeps each name once: an effect played again records without allocating.
  std::string_view keepName(std::string_view name);

 private:
  std::set<std::string, std::less<>> names_;
};

class ParticleSystem final : public Component {
 public:
  static constexpr const char* kClassName = "ParticleSystem";

  double duration = 1;  // seconds of game time
  bool loop = false;
  bool playOnAwake = true;

  void play();  // from the beginning, also while playing
  void stop();
  bool isPlaying() const;
  int plays() const { return plays_; }

  void onEnable() override;
  void onDisable() override;

 private:
  bool running_ = false;
  double startedAt_ = 0;
  int plays_ = 0;
};

}  // namespace bf
