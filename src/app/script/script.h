#pragma once
// A scenario script read into commands: what `brawlfield run --script` executes.
// Each command is a type of its own; reading checks every line (names, numbers
// and their ranges, argument counts, order around `start`) so that a bad script
// stops before the game runs a single frame.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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

// Text of a script as messages quote it: long words are cut, so a huge token
// never floods a terminal.
std::string clipped(std::string_view text);
// The clipped text between two `mark`s: 'name', "text".
std::string clippedQuote(std::string_view text, char mark);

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

// CLASS.NAME or CLASS#N.NAME: a field or operation of the N-th live instance.
struct Member {
  std::string className;
  int instance = 1;  // from 1
  std::string name;
};

// An object by its name in the state's `objects`, written `@NAME` in a call.
struct ObjectName {
  std::string name;
  bool operator==(const ObjectName&) const = default;
};
// An argument of `call` as written: a number, true/false, a text in quotes or an object.
using CallArg = std::variant<double, bool, std::string, ObjectName>;

enum class AdFormat { Rewarded, Interstitial };
enum class AdOutcome { Watch, Close, Fail };
enum class RemoteOutcome { Ok, Fail, Throttle, Cancel, Unavailable };

// The limits a real script never reaches; past them a line is refused.
struct Limits {
  static constexpr double maxSeconds = 86'400;       // wait, until, ads duration, scene load-delay: a day
  static constexpr std::int64_t maxFrames = 10'000'000;
  static constexpr std::int64_t maxLoadFails = 1'000'000;
  static constexpr double maxTimeScale = 100;
  static constexpr int maxZoneMinutes = 14 * 60;     // UTC offsets run from -14:00 to +14:00
};

namespace cmd {
struct Seed { std::uint64_t value = 1; };
struct Clock { DateTime local; TimeSpan offset; };
struct Zone { TimeSpan offset; };
struct SceneLoadDelay { double seconds = 0; };
struct PrefInt { std::string key; int value = 0; };
struct PrefFloat { std::string key; float value = 0; };
struct PrefString { std::string key, value; };
struct PrefDelete { std::string key; };
struct PrefDeleteAll {};
struct AdsFill { AdFormat format = AdFormat::Rewarded; bool ready = true; };
struct AdsOutcome { AdOutcome outcome = AdOutcome::Watch; };
struct AdsRewardOrder { bool before = true; };
struct AdsLoadFail { AdFormat format = AdFormat::Rewarded; int count = 0; };
struct AdsDuration { double seconds = 0; };
struct AdsAppOpenFail { std::vector<int> tiers; };
struct Remote { std::string key, value; };
struct RemoteActive { std::string key, value; };
struct RemoteFetch { RemoteOutcome outcome = RemoteOutcome::Ok; };
struct Start { std::string scene; };
struct Wait { double seconds = 0; };
struct Frames { int count = 0; };
struct Until { Comparison comparison; double timeout = 30; };
struct Tap { std::string object; };
struct Call { Member target; std::vector<CallArg> args; };
struct Touch { std::string target, other; };
struct Show { std::string object; bool active = true; };  // show / hide
struct Set { Member target; std::string value; bool quoted = false; };
struct Stick { float x = 0, y = 0; };
struct StickRest {};
struct Release {};
// The primary pointer at a point of the reference screen, as a finger or the mouse moves it.
struct Pointer {
  enum class Phase { Down, Move, Up };
  Phase phase = Phase::Down;
  float x = 0, y = 0;
};
struct Key { std::string name; };
struct TimeScale { double scale = 1; };
struct App { bool pause = true; };
struct Expect { Comparison comparison; };
struct Dump {};
}  // namespace cmd

using CommandBody =
    std::variant<cmd::Seed, cmd::Clock, cmd::Zone, cmd::SceneLoadDelay, cmd::PrefInt, cmd::PrefFloat,
                 cmd::PrefString, cmd::PrefDelete, cmd::PrefDeleteAll, cmd::AdsFill, cmd::AdsOutcome,
                 cmd::AdsRewardOrder, cmd::AdsLoadFail, cmd::AdsDuration, cmd::AdsAppOpenFail, cmd::Remote,
                 cmd::RemoteActive, cmd::RemoteFetch, cmd::Start, cmd::Wait, cmd::Frames, cmd::Until, cmd::Tap,
                 cmd::Call, cmd::Touch, cmd::Show, cmd::Set, cmd::Stick, cmd::StickRest, cmd::Release, cmd::Pointer,
                 cmd::Key, cmd::TimeScale, cmd::App, cmd::Expect, cmd::Dump>;

struct Command {
  int line = 0;
  std::string text;  // the line as written, for traces
  CommandBody body;

  template <class T>
  const T* as() const {
    return std::get_if<T>(&body);
  }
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
