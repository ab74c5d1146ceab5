// `brawlfield play --fullscreen`: what is drawn has the size of what is shown,
// whether the fullscreen request is carried out (SDL's offscreen driver) or
// goes unanswered (an X server with no window manager, SDL still reporting
// the screen's size).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/desktop/png_image.h"
#include "support/brawlfield_process.h"

namespace bf::desktop {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;
using test::runBrawlfield;

using test::TempDir;

RgbaImage load(const fs::path& file) {
  std::string error;
  RgbaImage image = readPng(file, error);
  EXPECT_GT(image.width, 0) << error;
  return image;
}

int difference(const unsigned char* a, const unsigned char* b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

const unsigned char* pixel(const RgbaImage& image, int x, int y) {
  return &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x) * 4];
}

std::size_t changedPixels(const RgbaImage& a, const RgbaImage& b) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); i += 4)
    if (difference(&a.pixels[i], &b.pixels[i]) > 30) ++n;
  return n;
}

// The menu a second and a half into a first launch.
fs::path menuScript(const TempDir& dir) {
  const fs::path script = dir.path / "menu.script";
  std::ofstream(script) << "start\nwait 1.5\n";
  return script;
}

// An X server of its own (no window manager) on a free display, stopped at the end.
class XServer {
 public:
  explicit XServer(const std::string& screen) {
    std::string path;
    for (const char* dir : {"/usr/bin", "/usr/local/bin"})
      if (access((std::string(dir) + "/Xvfb").c_str(), X_OK) == 0) path = std::string(dir) + "/Xvfb";
    if (path.empty()) return;
    int out[2];
    if (pipe(out) != 0) return;
    std::vector<std::string> argv = {path, "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"};
    std::vector<char*> a;
    for (auto& s : argv) a.push_back(s.data());
    a.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], 1);
    posix_spawn_file_actions_addclose(&files, out[0]);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, a[0], &files, nullptr, a.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&files);
    close(out[1]);
    // The server writes its display number once it takes connections.
    std::string number;
    pollfd p{out[0], POLLIN, 0};
    char c = 0;
    while (pid_ && poll(&p, 1, 10000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') number += c;
    close(out[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool installed() const { return pid_ > 0 || !display_.empty(); }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

TEST(Fullscreen, AGrantedRequestDrawsTheWholeScreenTheSizeSdlReports) {
  TempDir dir;
  const fs::path shot = dir.path / "full.png";
  const ProcessResult r =
      runBrawlfield({"play", "--fullscreen", "--script", menuScript(dir).string(), "--screenshot", shot.string(), "--at",
                     "1.4"},
                    {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
  ASSERT_EQ(r.status, 0) << r.output;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.output, m, std::regex("fullscreen: ([0-9]+)x([0-9]+) \\(the drawable SDL reports\\)")))
      << r.output;
  const int w = std::stoi(m[1]), h = std::stoi(m[2]);
  EXPECT_NE(w * 10000 + h, 540 * 10000 + 960) << "the window never left its own size";
  const RgbaImage image = load(shot);
  ASSERT_EQ(image.width, w);
  ASSERT_EQ(image.height, h);
  // The driver's screen is wider than 9:16: the reference screen sits between
  // bars, each the clear colour from top to bottom.
  ASSERT_GT(w * 16, h * 9) << "this check expects a landscape screen";
  EXPECT_EQ(difference(pixel(image, 2, 0), pixel(image, 2, h - 1)), 0);
  EXPECT_GT(difference(pixel(image, 2, h / 2), pixel(image, w / 2, h / 2)), 30);
}

TEST(Fullscreen, AnUnansweredRequestKeepsTheAskedWindowAndDrawsForIt) {
  XServer x("1280x1024x24");
  if (!x.installed()) GTEST_SKIP() << "no Xvfb here (apt-get install xvfb)";
  ASSERT_FALSE(x.display().empty()) << "Xvfb did not say its display";
  TempDir dir;
  const fs::path script = menuScript(dir);
  const fs::path full = dir.path / "full.png", windowed = dir.path / "windowed.png";
  const ProcessResult r = runBrawlfield(
      {"play", "--fullscreen", "--window", "600x900", "--script", script.string(), "--screenshot", full.string(),
       "--at", "1.4"},
      {"SDL_VIDEODRIVER=x11", "DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("video driver: x11"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("fullscreen: not granted (the window stayed 600x900, no window manager?); drawing the "
                          "600x900 window"),
            std::string::npos)
      << r.output;
  // The same picture as a plain 600x900 window, not a corner of a 1280x1024 one.
  const ProcessResult plain =
      runBrawlfield({"play", "--window", "600x900", "--script", script.string(), "--screenshot", windowed.string(),
                     "--at", "1.4"},
                    {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
  ASSERT_EQ(plain.status, 0) << plain.output;
  const RgbaImage a = load(full), b = load(windowed);
  ASSERT_EQ(a.width, 600);
  ASSERT_EQ(a.height, 900);
  EXPECT_LT(changedPixels(a, b), static_cast<std::size_t>(600 * 900 / 1000));
}

}  // namespace
}  // namespace bf::desktop
