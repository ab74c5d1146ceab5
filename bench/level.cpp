// The real "GameScene" of one layout, played by the bot, one world on one core.
// Prints `level=<n> frames=<f> us_per_frame=<median> p99=<us>
// allocations_per_frame=<n> reload_ms=<median>`. Only frames of play are timed
// (the menu, the role screen and the end screens are not), each with the bot's
// look and input; the first second of each fight warms up untimed. A reload is
// the frame that loads the scene and the first frame of the new one.
//
// Heap allocations are counted by replacing the global operator new, in this
// executable only, on every thread: a service worker's allocation in a frame
// counts against that frame.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/bot/bot.h"
#include "app/game_world.h"
#include "base/pref_keys.h"
#include "content/game.h"
#include "flow/game_manager.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace {

std::atomic<std::size_t> gAllocations{0};

}  // namespace

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

int usage(const char* why) {
  std::fprintf(stderr, "level: %s\nusage: level --level N --frames F [--seed S] [--reloads R]\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int level = 0, frames = 3000, reloads = 30;
  std::uint64_t seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return usage(("missing value after " + a).c_str());
    const char* v = argv[++i];
    char* end = nullptr;
    const long long n = std::strtoll(v, &end, 10);
    if (*end != '\0' || n < 0) return usage(("not a number: " + std::string(v)).c_str());
    if (a == "--level") level = static_cast<int>(n);
    else if (a == "--frames") frames = static_cast<int>(n);
    else if (a == "--seed") seed = static_cast<std::uint64_t>(n);
    else if (a == "--reloads") reloads = static_cast<int>(n);
    else return usage(("unknown option " + a).c_str());
  }
  if (level > 50) return usage("layouts go from 0 to 50");
  if (frames < 1) return usage("--frames must be at least 1");

  std::string pattern = (std::filesystem::temp_directory_path() / "brawlfield-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return usage("cannot create a temporary directory");
  const std::filesystem::path dir = pattern;
  {
    bf::app::GameWorldOptions o;
    o.world.name = "bench";
    o.world.seed = seed;
    o.world.dataDir = dir;
    o.world.logToConsole = false;
    auto world = bf::app::makeGameWorld(o);
    // Stored progress that puts the player on this layout.
    world->prefs().setInt(std::string(bf::keys::level), level);
    world->prefs().setInt(std::string(bf::keys::levelNext), level + 1);
    bf::launchGame(*world, "GameScene");
    bf::bot::Bot bot(*world, bf::bot::BotConfig{}, seed);

    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(frames));
    std::size_t allocations = 0;
    double playSince = -1;
    const double warmUp = 1.0;
    long guard = 0;
    bool pending = false;
    double pendingUs = 0;
    std::size_t pendingAllocations = 0;
    bool pendingEnded = false;
    while (static_cast<int>(us.size()) < frames && ++guard < 50L * frames + 100000) {
      const std::size_t a0 = gAllocations.load(std::memory_order_relaxed);
      const auto t0 = Clock::now();
      bot.step();
      const bf::GameManager* before = bf::GameManager::instanceIn(*world);
      const bool endedBefore = before && before->isGameEnd;
      world->runFrame();
      const auto t1 = Clock::now();
      const bf::GameManager* after = bf::GameManager::instanceIn(*world);
      const bool endedNow = !endedBefore && after && after->isGameEnd;
      const std::size_t a1 = gAllocations.load(std::memory_order_relaxed);
      const bf::bot::BotView& v = bot.view();
      // The view is from before the frame: a frame counts once the next look
      // finds the fight still on. The frame that ends the level (the player's
      // death, or the last opponent's) starts the win or lose sequence and
      // sends the level's analytics: that is the level's end, not play.
      if (pending) {
        if (v.screen == bf::bot::Screen::Play && !pendingEnded) {
          us.push_back(pendingUs);
          allocations += pendingAllocations;
        }
        pending = false;
      }
      if (v.screen != bf::bot::Screen::Play) {
        playSince = -1;
        continue;
      }
      if (playSince < 0) playSince = v.time;
      if (v.time - playSince < warmUp) continue;
      pending = true;
      pendingUs = std::chrono::duration<double, std::micro>(t1 - t0).count();
      pendingAllocations = a1 - a0;
      pendingEnded = endedNow;
    }
    if (us.empty()) {
      std::fprintf(stderr, "level: the bot never got into play\n");
      return 1;
    }

    std::vector<double> reloadMs;
    for (int r = 0; r < reloads; ++r) {
      world->loadScene("GameScene");
      const auto t0 = Clock::now();
      world->runFrame();  // ends with the load
      world->runFrame();  // the level's set-up
      reloadMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::printf("level=%d frames=%zu us_per_frame=%.1f p99=%.1f allocations_per_frame=%.3f reload_ms=%.2f\n", level,
                us.size(), percentile(us, 0.5), percentile(us, 0.99),
                static_cast<double>(allocations) / static_cast<double>(us.size()), percentile(reloadMs, 0.5));
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
