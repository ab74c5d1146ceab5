#pragma once
// Carries out one script command on a running world: set-up of the simulated
// services and preferences, driving (frames, input, calls by name) and
// observing (expect, until, dump). Faults of the script throw ScriptError;
// an expectation that fails throws ExpectFailed.
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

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
  bool started = false;
  std::vector<const Command*> pending;  // effects waiting for the next input step
  std::size_t reportedContentErrors = 0;
  // Lines the world logged while it was made, before the state's log begins
  // (a damaged preference store moved aside): `start` logs them again.
  std::vector<std::string> launchLog;
};

// Before `start` a command acts at once. After it, the commands between two
// frames that change the game (taps, stick, keys, calls, sets, preferences,
// service controls, time scale, app pause) take effect in the input step of
// the next frame, in the order written; observations (expect, dump) and frame
// driving act at once.
void execute(const Command& command, Session& session);
// The input-step half: carries out the waiting effects in order. The runner
// hooks it into the world's input step.
void applyPending(Session& session);

}  // namespace bf::script
