#pragma once
// A session played in the window, written down as it is played: a scenario
// script (SCRIPTS.md) that `brawlfield run --script` replays to the state the
// window ended in. First what the game starts from (the seed, the device
// clock, the stored preferences, the active remote values) and `start`; then
// what the window handed the game, each at the frame it did, with the frames
// between; the outcome and length of every full-screen ad; at the end the
// frames since the last line and a `dump`.
//
// A frame's lines reach the file, flushed, once that frame has run, so a
// session that is killed leaves a script that replays up to its last frames.
// An ad's outcome and length must stand before the frame that asked for the
// ad, and are known only when it goes: from that frame until the ad has gone,
// lines wait.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/desktop/desktop_input.h"

namespace bf {
class World;
class SimulatedServices;
}

namespace bf::desktop {

class SessionRecorder {
 public:
  // Frames without input are written down at least this often, so a killed
  // session loses at most this many idle frames.
  static constexpr int kIdleFramesPerLine = 60;
  // The length given to an ad still on screen when the session ended: it
  // stays up to the end of the replay.
  static constexpr double kAdStillUp = 86'400;

  // Creates or empties the file; false, with the reason, when it cannot be written.
  bool open(const std::filesystem::path& file, std::string& error);

  // Before the game launches, on a world made for this session: sets the
  // world's device clock to the system's local time (whole seconds, then
  // running with the world's real time) and writes the set-up and `start`.
  // What cannot be written down (a stored text over several lines) is said on `err`.
  void begin(World& world, bool developerMode, std::ostream& err);

  // What the window handed the game, between two frames.
  void fed(const FedInput& input);
  // After every frame the world ran.
  void frameEnded();
  // The window closed: whatever waits, the frames since the last line and a `dump`.
  void finish();

  // Why the recording stopped early (a write failed); empty while it goes on.
  const std::string& failure() const { return failure_; }

 private:
  // The lines that act in one frame: its `frames` line first (the frames since
  // the line before), then the ads' set-up, the calls, then the input.
  struct Group {
    std::vector<std::string> lines;
    std::size_t setupAt = 0;
    std::size_t callsAt = 0;
    int adsUnsettled = 0;  // ads asked for in this frame whose outcome is not known yet
  };
  enum class Service { Mediation, AppOpen };
  // A full-screen ad the game asked for.
  struct AdAsked {
    Service service;
    Group* group;
    std::uint64_t frame;
    bool shown = false;
  };
  // The ad of a service on screen now.
  struct AdUp {
    AdAsked* asked;  // null: no request of this session's is known for it
    double shownAt;
    double lastSeen;  // real time of the last frame it was up at the end of
    double length;    // its countdown, as the viewer sees it
    bool rewarded;
    std::string placement;
  };

  void add(std::string line);
  void addCall(std::string line);
  void openGroup();
  void followAds(SimulatedServices& services);
  void followAd(Service service, bool up, double shownAt, double length, bool rewarded, std::string placement);
  void settle(std::list<AdAsked>::iterator asked, std::vector<std::string> lines);
  void settleEnded(const AdUp& ad, double endedAt);
  void writeReady();

  World* world_ = nullptr;
  std::ostream* err_ = nullptr;
  std::filesystem::path file_;
  std::ofstream out_;
  bool recording_ = false;
  std::string failure_;
  Group current_;
  bool currentOpened_ = false;  // current_ has its frames line (or needs none)
  std::deque<Group> groups_;    // done, waiting for an ad's outcome; oldest first
  std::list<AdAsked> asked_;    // not yet settled, oldest first
  std::optional<AdUp> up_[2];   // by Service
  std::size_t adCallsSeen_ = 0;
  std::int64_t idleFrames_ = 0;  // frames run since the last `frames` line
  double frameTime_ = 1.0 / 60.0;
};

}  // namespace bf::desktop
