#pragma once
// A world for tests: quiet console, and content errors (unknown names) throw so
// that none slips through a test unnoticed.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/reflection.h"
#include "platform/world.h"

namespace bf::test {

inline WorldConfig testConfig(std::string name = "test") {
  WorldConfig c;
  c.name = std::move(name);
  c.logToConsole = false;
  c.contentErrorsFatal = true;
  return c;
}

inline std::unique_ptr<World> makeWorld(std::uint64_t seed = 1) {
  auto c = testConfig();
  c.seed = seed;
  return std::make_unique<World>(c);
}

// What a lookup found, as a reference: a test whose set-up lacks it fails here
// (GoogleTest reports the exception) instead of crashing on a null pointer.
template <class T>
T& found(T* p, const std::string& what = "the looked-up object") {
  if (!p) throw std::runtime_error(what + " is missing");
  return *p;
}

// The object's component of type T, the same way.
template <class T>
T& componentOf(const GameObject& g) {
  return found(g.getComponent<T>(), "a component on '" + g.name() + "'");
}

// A button's or a script's target: its one operation, "Hit", counts the calls.
// Its class name is "Counter".
class Counter final : public Component {
 public:
  static constexpr const char* kClassName = "Counter";
  static void reflect(ClassBuilder<Counter>& b) { b.op("Hit", &Counter::Hit); }
  int hits = 0;
  void Hit() { ++hits; }
};

// A shared event list that test components append to.
using Trace = std::vector<std::string>;

}  // namespace bf::test
