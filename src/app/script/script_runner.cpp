/*
 * Runs a parsed script against a headless game world, one command after another, and turns the
 * outcome into an exit status. runScriptFile reads and parses the file, then hands the commands to
 * runScript, which picks a data directory, makes the world and ties it to a StateDump and a
 * Session. Commands act through that session, and a hook on the input step of a frame applies what
 * is pending in it. The loop ends at the first status other than passed. The world has to be gone
 * before its data directory is removed.
 */
#include "app/script/script_runner.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/game_world.h"
#include "app/script/commands.h"
#include "app/script/json_text.h"
#include "app/script/state_dump.h"
#include "platform/log.h"
#include "platform/world.h"

namespace bf::script {

namespace {

// A data directory of this run alone, removed with everything in it at the end.
class TempDataDir {
 public:
  TempDataDir() {
    // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a mutable
    // string and holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "brawlfield-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data directory");
    path_ = pattern;
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~TempDataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same directory a second time, perhaps while the first owner still uses
  // it.
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Appended piece by piece: g++ 12 at -O2 takes `":" + std::to_string(line)` for an
// overlapping copy (-Wrestrict) inside libstdc++.
std::string at(const Script& s, int line) {
  std::string where = s.file;
  if (line > 0) where.append(":").append(std::to_string(line));
  return where.append(": ");
}

}  // namespace

int runScript(const Script& script, const RunOptions& options, std::ostream& out, std::ostream& err) {
  // Declared before the world, so that on the early returns too the world is destroyed first and
  // the directory after it.
  std::optional<TempDataDir> temp;
  std::filesystem::path dataDir = options.dataDir;
  try {
    if (dataDir.empty()) dataDir = temp.emplace().path();
  } catch (const std::exception& e) {
    err << at(script, 0) << e.what() << "\n";
    return kRunError;
  }

  app::GameWorldOptions worldOptions;
  worldOptions.world.name = "script";
  // The option wins over the script's seed, and with neither the seed is 1, so a run without one
  // is still repeatable.
  worldOptions.world.seed = options.seed.value_or(script.seed.value_or(1));
  worldOptions.world.dataDir = dataDir;
  worldOptions.world.logToConsole = false;
  worldOptions.world.contentErrorsFatal = false;
  worldOptions.game.developerMode = options.developerMode;
  if (!options.levelsDir.empty()) worldOptions.game.levelsDir = options.levelsDir;

  std::unique_ptr<World> world;
  std::vector<std::string> launchLog;
  try {
    world = app::makeGameWorld(worldOptions);
    // Taken before prepareWorld runs, so what that callback logs is not echoed as a launch
    // message.
    launchLog = world->log().lines();
    if (options.prepareWorld) options.prepareWorld(*world);
  } catch (const std::exception& e) {
    err << at(script, 0) << "cannot start the game: " << e.what() << "\n";
    return kRunError;
  }

  StateDump state(*world);
  // The console log is off in a run: what the world said while it was made
  // (a damaged preference store moved aside) would otherwise reach no one.
  for (const std::string& line : launchLog) err << at(script, 0) << line << "\n";
  Session session{*world, state, out, false, {}, 0, std::move(launchLog)};
  // The hook keeps a reference to the session, which stays alive past world.reset() below.
  world->addFrameHook(FrameStep::Input, [&session] { applyPending(session); });
  int status = kRunPassed;
  // Content errors are the game's faults, reported at the line that ran into them.
  auto reportContentErrors = [&](int line) {
    const auto& errors = world->contentErrors();
    // The count lives in the session, so an error is printed once: with 2 reported and 3 present,
    // only errors[2] comes out.
    for (; session.reportedContentErrors < errors.size(); ++session.reportedContentErrors) {
      err << at(script, line) << "content error: " << errors[session.reportedContentErrors] << "\n";
      status = kRunError;
    }
  };
  reportContentErrors(0);
  for (const Command& command : script.commands) {
    if (status != kRunPassed) break;
    if (options.trace) {
      const Time& t = world->time();
      char when[64];
      std::snprintf(when, sizeof when, "frame %5llu  t=%7.2fs  ", static_cast<unsigned long long>(t.frameCount),
                    t.gameTime);
      out << when << command.text << "\n";
    }
    try {
      execute(command, session);
    } catch (const ExpectFailed& e) {
      err << at(script, e.line()) << e.what() << "\n";
      status = kRunExpectFailed;
    } catch (const ScriptError& e) {
      err << at(script, e.line()) << e.what() << "\n";
      status = kRunError;
    } catch (const std::exception& e) {
      err << at(script, command.line) << "error: " << e.what() << "\n";
      status = kRunError;
    }
    // Runs after a failed command as well, so content errors turn a failed expect from status 1
    // into 2.
    reportContentErrors(command.line);
  }
  if (options.dumpOnExit) out << jsonText(state.build()) << "\n";
  out.flush();
  world.reset();  // before its data directory goes
  return status;
}

int runScriptFile(const std::filesystem::path& file, const RunOptions& options, std::ostream& out, std::ostream& err) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    err << file.string() << ": cannot read the script\n";
    return kRunError;
  }
  std::stringstream text;
  text << in.rdbuf();
  Script script;
  try {
    script = parseScript(text.str(), file.string());
  } catch (const ScriptError& e) {
    err << file.string() << ":" << e.line() << ": " << e.what() << "\n";
    return kRunError;
  }
  return runScript(script, options, out, err);
}

}  // namespace bf::script
