#pragma once
// `brawlfield play`: the desktop game in a portrait window. Played by hand at
// fixed 1/60 s frames paced by the monotonic clock, or driven by a scenario
// script (each frame drawn); optionally a screenshot at a moment of the world's
// clock, or a frame-time benchmark of a level in play. Played by hand, the
// session can be recorded as a script and its final state dumped.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace bf {
class World;
}

namespace bf::desktop {

struct PlayOptions {
  std::filesystem::path dataDir;  // empty: defaultDataDir() (a script: a temporary one)
  std::optional<std::uint64_t> seed;
  bool developerMode = false;
  int windowWidth = 540;
  int windowHeight = 960;
  bool fullscreen = false;
  bool mute = false;  // sound at volume zero
  // How long the simulated ad network's ads run before they may be closed
  // (a rewarded video: before it pays), when played by hand.
  double interstitialSeconds = 5;
  double rewardedSeconds = 10;
  double appOpenSeconds = 3;
  bool gles = false;  // an OpenGL ES 3.0 context instead of 3.3 core
  std::filesystem::path script;
  std::filesystem::path screenshot;
  double screenshotAt = 0;  // seconds of the world's clock
  int benchFrames = 0;      // > 0: run the benchmark level, print frame times, quit
  int benchCrowd = 0;       // figures of four meshes added to the benchmark level's view
  // Played by hand: the session written down as a script as it is played. The
  // world then runs as its replay will: services in lockstep, the device clock
  // set from the system's at launch and moving with the game's real time.
  std::filesystem::path record;
  // Played by hand: the state, as `run` dumps it, written when the window closes.
  std::filesystem::path dump;
  // A test's hand: called before each frame's window events are taken (it
  // pushes SDL events there); frames then run one a call, unpaced. False
  // closes the window.
  std::function<bool(World&)> driver;
};

// $XDG_DATA_HOME/brawlfield, else ~/.local/share/brawlfield.
std::filesystem::path defaultDataDir();
// "540x960" into width and height; false for anything else or sizes out of 64..8192.
bool parseWindowSize(std::string_view text, int& width, int& height);

// Exit status: 0 when closed or done; a script's own status; 2 for a fault
// (no window, a bad script, a screenshot that could not be taken).
int runPlay(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace bf::desktop
