#pragma once
// The state of a running game as scripts see it (SCRIPTS.md): one JSON object
// of sections, built from the reflection tables so every class is shown the
// same way. A section can be built alone, which keeps `until` cheap.
#include <cstddef>
#include <string_view>
#include <vector>

#include "app/script/json_text.h"

namespace bf {
class World;
}

namespace bf::script {

class StateDump {
 public:
  explicit StateDump(World& world) : world_(world) {}

  // The lists (analytics, ads, sounds, log, ...) and the scene-load count hold
  // what happened from this call on: the runner marks `start`.
  void markStart();

  Json build() const;
  // One top-level section; null when the name is none of them or it is absent.
  Json section(std::string_view name) const;
  static const std::vector<std::string_view>& sectionNames();

 private:
  struct Marks {
    int sceneLoads = 0;
    std::size_t analytics = 0, attribution = 0, ads = 0, haptics = 0, sounds = 0, urls = 0, log = 0;
  };
  Json components() const;
  Json gm() const;
  Json player() const;
  Json prefs() const;
  Json objects() const;
  Json actors() const;
  Json music() const;
  Json effects() const;
  Json sky() const;
  Json haptics() const;
  Json sounds() const;
  Json urls() const;

  World& world_;
  Marks marks_;
};

}  // namespace bf::script
