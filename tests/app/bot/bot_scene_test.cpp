// The bot on the real game: from the first launch through the menu and the
// role screen into the fight, where it closes in on a rival and swings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/bot/bot.h"
#include "app/game_world.h"
#include "content/game.h"
#include "platform/audio.h"
#include "platform/world.h"

namespace bf::bot {
namespace {

std::unique_ptr<World> gameWorld(std::uint64_t seed) {
  app::GameWorldOptions o;
  o.world.name = "bot";
  o.world.seed = seed;
  o.world.logToConsole = false;
  o.world.contentErrorsFatal = true;
  return app::makeGameWorld(o);
}

float nearestGap(const BotView& v) {
  float best = std::numeric_limits<float>::max();
  for (const SeenFighter& o : v.opponents)
    if (o.alive) best = std::min(best, std::hypot(o.position.x - v.player.position.x, o.position.y - v.player.position.y));
  return best;
}

int swingsHeard(World& w) {
  int n = 0;
  for (const auto& s : Audio::of(w).record()) n += s.clip == "HitSFX";
  return n;
}

TEST(BotScene, PlaysFromTheMenuIntoTheFightAndGoesForARival) {
  auto world = gameWorld(4);
  // The first-open ad stays up until someone closes it, as in front of a person.
  SimAppOpenAds& appOpen = world->service<SimulatedServices>()->appOpen;
  appOpen.setViewerControlled(true);
  appOpen.setAdDuration(2);
  launchGame(*world, "Loading");
  Bot bot(*world, BotConfig{}, 11);
  std::vector<Screen> seen;
  double playFrom = -1;
  float gapAtStart = 0, closest = std::numeric_limits<float>::max();
  for (int frame = 0; frame < 60 * 40; ++frame) {
    bot.step();
    const BotView& v = bot.view();
    if (seen.empty() || seen.back() != v.screen) seen.push_back(v.screen);
    if (v.screen == Screen::Play && v.hasPlayer) {
      if (playFrom < 0) {
        playFrom = v.time;
        gapAtStart = nearestGap(v);
      }
      closest = std::min(closest, nearestGap(v));
      if (v.time - playFrom > 6) break;
    }
    world->runFrame();
  }
  ASSERT_GE(seen.size(), 3u);
  // Through the loading screen first, which holds the menu back 7.5 s; the
  // app-open ad came over it at first open, and the bot closed it.
  EXPECT_EQ(seen.front(), Screen::Loading);
  EXPECT_GE(playFrom, 7.5);
  const auto ad = std::find(seen.begin(), seen.end(), Screen::AppOpenAd);
  ASSERT_NE(ad, seen.end()) << "no first-open app-open ad";
  EXPECT_FALSE(appOpen.adOnScreen());
  const auto menu = std::find(ad, seen.end(), Screen::Menu);
  ASSERT_NE(menu, seen.end());
  ASSERT_GE(std::distance(menu, seen.end()), 3);
  EXPECT_EQ(*(menu + 1), Screen::RoleChoice);
  EXPECT_EQ(*(menu + 2), Screen::Play);
  ASSERT_GE(playFrom, 0) << "never reached play";
  EXPECT_LT(closest, gapAtStart - 2) << "did not close in on a rival";
  EXPECT_GE(swingsHeard(*world), 1) << "never swung";
}

}  // namespace
}  // namespace bf::bot
