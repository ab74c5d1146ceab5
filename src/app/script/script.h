#pragma once
// A scenario script read into commands: what `brawlfield run --script` executes.
// Reading checks every line (names, numbers, argument counts, order around
// `start`) so that a bad script stops before the game runs a single frame.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/calendar.h"

namespace bf::script {

// A fault of the script itself, at a line (0: the script as a whole).
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge, Contains };
std::string_view compareOpText(CompareOp op);

// The right-hand side of an `expect` or `until`.
struct ExpectValue {
  enum class Kind { Number, Bool, None, Text };
  Kind kind = Kind::None;
  double number = 0;
  bool flag = false;
  std::string text;
};
std::string expectValueText(const ExpectValue& v);  // as a script would write it

struct Comparison {
  std::string path;
  CompareOp op = CompareOp::Eq;
  ExpectValue value;
};

// An argument of `call`: a number or a quoted text.
using CallArg = std::variant<double, std::string>;

enum class CommandKind {
  Seed, Clock,
  PrefInt, PrefFloat, PrefString, PrefDelete, PrefDeleteAll,
  AdsFill, AdsOutcome, AdsRewardOrder, AdsLoadFail, AdsDuration, AdsAppOpenFail,
  Remote, RemoteActive, RemoteFetch,
  Start,
  Wait, Frames, Until, Tap, Call, Set, Stick, Release, Key, TimeScale, App,
  Expect, Dump,
};

struct Command {
  int line = 0;
  CommandKind kind = CommandKind::Dump;
  // Names and texts in the order the command takes them: a key, a class and an
  // operation or field, a format and a choice, a scene, a button name.
  std::vector<std::string> words;
  double number = 0;   // seconds, a float value, a time scale, the stick's x
  double number2 = 0;  // the stick's y
  std::int64_t integer = 0;  // frames, an int value, a seed, a count, an instance (from 1)
  std::optional<DateTime> clock;
  std::vector<int> tiers;        // ads appopen fail
  std::vector<CallArg> args;     // call
  Comparison comparison;         // expect, until
  std::optional<double> timeout; // until
  bool flag = false;             // ready / pause
};

struct Script {
  std::string file;  // as named in messages
  std::vector<Command> commands;
  // The seed set before `start`, if any.
  std::optional<std::uint64_t> seed;
};

// Reads a whole script. Throws ScriptError at the first bad line.
Script parseScript(const std::string& text, const std::string& fileName);

}  // namespace bf::script
