#include "app/sim/player_run.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

#include "app/bot/bot.h"
#include "app/game_world.h"
#include "app/sim/attempt_recorder.h"
#include "app/sim/floor_watch.h"
#include "base/pref_keys.h"
#include "content/game.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace bf::sim {

namespace {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brawlfield-sim-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data directory");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The first-open app-open ad stays up as long as the desktop game shows it,
// and then until the bot closes it.
constexpr double kAppOpenAdSeconds = 3;

// The bot's stream is its own, apart from the game's.
std::uint64_t botSeed(std::uint64_t seed) { return seed ^ 0x9e3779b97f4a7c15ULL; }

}  // namespace

PlayerResult runPlayer(const SimOptions& options, int player) {
  PlayerResult result;
  TempDir dir;
  const std::uint64_t seed = playerSeed(options.seed, player);
  app::GameWorldOptions wo;
  wo.world.name = "sim" + std::to_string(player);
  wo.world.seed = seed;
  wo.world.dataDir = dir.path();
  wo.world.logToConsole = false;
  wo.world.contentErrorsFatal = false;
  // Fixed frames drive both clocks and the services move in lockstep with
  // them: simulated ads load in simulated time, and a run never waits on the
  // wall clock.
  wo.serviceThreading = ServiceThreading::Lockstep;
  {
    auto world = app::makeGameWorld(wo);
    SimAppOpenAds& appOpen = world->service<SimulatedServices>()->appOpen;
    appOpen.setViewerControlled(true);
    appOpen.setAdDuration(kAppOpenAdSeconds);
    if (options.firstLevel > 1) {
      // What the win before it would have stored: the layout of the level shown, and the shown number.
      world->prefs().setInt(keys::level, options.firstLevel - 1);
      world->prefs().setInt(keys::levelNext, options.firstLevel);
    }
    launchGame(*world, "Loading");
    bot::Bot bot(*world, options.bot, botSeed(seed));
    AttemptRecorder recorder(*world);
    FloorWatch floorWatch(*world);
    bool launched = false;
    for (;;) {
      if (!launched && world->activeScene() == "GameScene") {
        launched = true;
        result.launchFrames = world->time().frameCount;
        result.launchSeconds = world->time().realTime;
      }
      const bot::BotAction& action = bot.step();
      recorder.note(bot.view(), action);
      floorWatch.check(bot.view(), recorder.level());
      if (recorder.levelsWon() >= options.levels) break;
      if (!world->contentErrors().empty()) {
        result.unfinished = "content error: " + world->contentErrors().front();
        break;
      }
      if (recorder.attemptsAtCurrentLevel() >= options.attemptCap) {
        result.unfinished = "no win in " + std::to_string(options.attemptCap) + " attempts";
        break;
      }
      if (recorder.attemptAge() > options.attemptSeconds) {
        recorder.closeAttempt();
        result.unfinished = "an attempt did not end in " + std::to_string(static_cast<int>(options.attemptSeconds)) +
                            " s of game time";
        break;
      }
      world->runFrame();
    }
    // Levels come in order from a first launch: the one it was on is the next after its wins.
    if (!result.unfinished.empty()) result.stuckLevel = std::max(1, options.firstLevel) + recorder.levelsWon();
    result.levels = recorder.levels();
    result.levelsWon = recorder.levelsWon();
    if (!launched) {  // it never got past the loading screen: all of it was launch
      result.launchFrames = world->time().frameCount;
      result.launchSeconds = world->time().realTime;
    }
    result.frames = world->time().frameCount - result.launchFrames;
    result.offFloorFrames = floorWatch.framesOff();
    result.firstOffFloor = floorWatch.firstOff();
    result.simulatedSeconds = world->time().realTime - result.launchSeconds;
  }  // the world goes before its data directory
  return result;
}

}  // namespace bf::sim
