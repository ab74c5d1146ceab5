#pragma once
// `brawlfield run --script FILE`: the real game, headless at fixed 1/60 s
// frames, driven by a scenario script. Exit status 0 when every expect held,
// 1 at the first failed expect, 2 for a fault of the script or the content.
// Messages name the script line; dumps go to `out`, messages to `err`.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

#include "app/script/script.h"

namespace bf {
class World;
}

namespace bf::script {

inline constexpr int kRunPassed = 0;
inline constexpr int kRunExpectFailed = 1;
inline constexpr int kRunError = 2;

struct RunOptions {
  // Where preferences and service files live; empty: a fresh temporary
  // directory, removed at the end, so a script never touches real progress.
  std::filesystem::path dataDir;
  bool developerMode = false;
  bool dumpOnExit = false;
  // Over the script's own `seed`.
  std::optional<std::uint64_t> seed;
  // Runs once the game world is made, before the first command: tests put
  // fixture content here (a scene registered again replaces the game's).
  std::function<void(World&)> prepareWorld;
};

int runScript(const Script& script, const RunOptions& options, std::ostream& out, std::ostream& err);
int runScriptFile(const std::filesystem::path& file, const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace bf::script
