/*
 * Runs a small arena of wandering fighters without a window and prints what they do. runEngineDemo
 * registers a template and a scene, loads the scene, and steps the world in two halves, with a
 * delayed call in the first and a destroyed fighter between them. The components print to the same
 * stream, so it has to outlive the world.
 */
#include "app/engine_demo.h"

#include <cstdio>
#include <iomanip>
#include <string>

#include "platform/log.h"
#include "platform/math.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace bf::app {

namespace {

// Wanders the arena floor, turning toward a fresh random heading every second.
class Wanderer final : public Component {
 public:
  static constexpr const char* kClassName = "Wanderer";
  static void reflect(ClassBuilder<Wanderer>& b) {
    b.field("steps", &Wanderer::steps).op("Rest", &Wanderer::Rest);
  }
  explicit Wanderer(std::ostream& o) : out(o) {}
  std::ostream& out;
  Vec3 heading{0, 0, 1};
  int steps = 0;
  // Stops the walking only: the turning routine does not look at it, so a resting fighter goes on
  // picking and printing headings.
  bool resting = false;

  void start() override { startRoutine(turnEverySecond()); }
  void update() override {
    if (resting) return;
    // Three units per second whatever the frame length: a frame of 0.02 s moves 0.06.
    transform().translate(heading * static_cast<float>(3.0 * time().deltaTime));
    ++steps;
  }
  void Rest() {
    resting = true;
    out << "  t=" << std::fixed << std::setprecision(2) << time().gameTime << "  " << gameObject().name()
        << " rests (a delayed call by name)\n";
  }
  // Waits before the first turn, so a fighter walks along +z for its first second.
  Routine turnEverySecond() {
    for (;;) {
      co_await waitSeconds(1);
      float a = world().random().floatInclusive(0, 360);
      heading = math::euler(0, a, 0) * Vec3(0, 0, 1);
      Vec3 p = transform().position();
      out << "  t=" << std::fixed << std::setprecision(2) << time().gameTime << "  " << gameObject().name()
          << " at (" << p.x << ", " << p.z << ") turns to " << std::setprecision(0) << a << " degrees\n";
    }
  }
};

}  // namespace

int runEngineDemo(const DemoOptions& options, std::ostream& out) {
  WorldConfig config;
  config.name = "demo";
  config.seed = options.seed;
  config.logToConsole = false;
  config.dataDir = options.dataDir;
  World world(config);

  int launches = world.prefs().getInt("demoLaunches") + 1;
  world.prefs().setInt("demoLaunches", launches);
  out << "Brawlfield engine demo: seed " << options.seed << ", launch " << launches
      << (options.dataDir.empty() ? " (preferences in memory)" : " (preferences in " + options.dataDir.string() + ")")
      << "\n";

  world.registerTemplate("Fighter", [&out](GameObject& root) {
    root.setTag("Enemy");
    root.addComponent<Wanderer>(out);
  });
  world.registerScene("Arena", [](World& w) {
    for (int i = 0; i < 3; ++i) {
      GameObject* f = w.instantiate("Fighter");
      f->setName("fighter" + std::to_string(i + 1));
      // Places the three at x -2, 0 and 2.
      f->transform().setPosition({static_cast<float>(i * 2 - 2), 0, 0});
    }
  });
  world.loadScene("Arena");
  world.runFrame();
  out << "scene '" << world.activeScene() << "' with " << world.findAllWithTag("Enemy").size() << " fighters\n";

  auto fighters = world.findAllWithTag("Enemy");
  fighters.front()->getComponent<Wanderer>()->invoke("Rest", options.seconds / 2);
  // The extra 0.1 s carries the run past the delayed call before a fighter is destroyed: with 3
  // seconds, Rest is due at 1.5 and this runs for 1.6.
  world.runFor(options.seconds / 2 + 0.1);
  out << "t=" << std::setprecision(2) << world.time().gameTime << "  fighter3 is destroyed\n";
  world.destroy(*fighters.back());
  world.runFor(options.seconds / 2);

  out << "after " << world.time().frameCount << " frames (" << std::setprecision(2) << world.time().realTime
      << " s): " << world.findAllWithTag("Enemy").size() << " fighters left, "
      << world.contentErrors().size() << " content errors\n";
  // Fits a process exit code: 0 without content errors, 1 otherwise.
  return world.contentErrors().empty() ? 0 : 1;
}

}  // namespace bf::app
