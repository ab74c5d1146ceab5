// The simulator over every ordered layout, under whatever sanitizers the build
// carries (run as ./test asan -L soak): each player wins shown levels 1 to 51,
// which are layouts Level0 to Level50, with no stuck player and no fighter off
// its floor. About a minute under the sanitizers on four threads (11 s in dev),
// so it stays in the default run too.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "app/sim/simulator.h"
#include "base/scene_names.h"

namespace bf::sim {
namespace {

TEST(Soak, EveryLayoutIsWonByEveryPlayerWithNoneStuck) {
  SimOptions o;
  o.players = 4;
  o.levels = names::kLastOrderedLayout + 1;  // layouts 0 to 50, in order
  o.seed = 11;
  o.threads = 4;
  o.attemptSeconds = 300;  // an attempt takes well under a minute of game time
  // Declined, every death is a lost attempt: the lose screen and the retry are soaked too.
  o.bot.takeRevives = false;
  const auto started = std::chrono::steady_clock::now();
  const SimResult r = runSimulation(o);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  for (const StuckPlayer& s : r.stuck) ADD_FAILURE() << "player " << s.player << " at level " << s.level << ": " << s.reason;
  for (const OffFloorPlayer& f : r.offFloor)
    ADD_FAILURE() << "player " << f.player << ": " << f.frames << " frames off the floor, the first at " << f.first;
  EXPECT_EQ(r.offFloorFrames, 0);
  ASSERT_EQ(r.levels.size(), static_cast<std::size_t>(o.levels));
  int attempts = 0;
  for (std::size_t i = 0; i < r.levels.size(); ++i) {
    EXPECT_EQ(r.levels[i].wins, o.players) << "shown level " << i + 1;
    attempts += r.levels[i].attempts;
  }
  EXPECT_EQ(r.levelsWon, o.players * o.levels);
  std::printf("soak: %d levels won in %d attempts, %.0f game seconds, %llu frames, %.1f s of wall time\n", r.levelsWon,
              attempts, r.simulatedSeconds, static_cast<unsigned long long>(r.frames), wall);
}

}  // namespace
}  // namespace bf::sim
