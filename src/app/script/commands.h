#pragma once
// Carries out one script command on a running world: set-up of the simulated
// services and preferences, driving (frames, input, calls by name) and
// observing (expect, until, dump). Faults of the script throw ScriptError;
// an expectation that fails throws ExpectFailed.
#include <ostream>
#include <stdexcept>

#include "app/script/script.h"

namespace bf {
class World;
}

namespace bf::script {

class StateDump;

class ExpectFailed : public std::runtime_error {
 public:
  ExpectFailed(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

struct Session {
  World& world;
  StateDump& state;
  std::ostream& out;  // dumps
};

// Non-input commands act at once, between frames; taps, stick, keys and app
// pause queue for the next frame's input step. Both are in place before the
// next frame's first component runs.
void execute(const Command& command, Session& session);

}  // namespace bf::script
