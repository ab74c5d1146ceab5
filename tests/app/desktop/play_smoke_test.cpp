// Starts the real `brawlfield play` on SDL's offscreen driver (Mesa's software
// GL, no display needed) and looks at the screenshots it writes. No timing is
// asserted: only what the pictures hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/desktop/png_image.h"
#include "app/game_world.h"
#include "platform/joystick.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "support/brawlfield_process.h"
#include "support/test_world.h"

namespace bf::desktop {
namespace {

namespace fs = std::filesystem;

fs::path brawlfield() { return test::brawlfieldExecutable(); }
using test::TempDir;

// Runs brawlfield with these arguments; the exit status, and all it printed in
// `log`. Sound goes to SDL's dummy driver unless `audio` names other settings
// (e.g. the disk driver's).
int run(const std::vector<std::string>& args, const fs::path& log,
        const std::vector<std::string>& audio = {"SDL_AUDIODRIVER=dummy"}) {
  std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen"};
  env.insert(env.end(), audio.begin(), audio.end());
  const test::ProcessResult r = test::runBrawlfield(args, env);
  std::ofstream(log) << r.output;
  return r.status;
}

std::string text(const fs::path& file) {
  std::ifstream in(file);
  // g++ 12 at -O2 reports a null streambuf inside istreambuf_iterator, where
  // none can be (the stream's own buffer): silenced for this line only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
#pragma GCC diagnostic pop
}

int difference(const unsigned char* a, const unsigned char* b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// Pixels unlike the top-left one (the sky's or the bar's colour): a black or
// one-colour frame has none.
std::size_t drawnPixels(const RgbaImage& image) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < image.pixels.size(); i += 4)
    if (difference(&image.pixels[i], image.pixels.data()) > 30) ++n;
  return n;
}

std::size_t changedPixels(const RgbaImage& a, const RgbaImage& b) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); i += 4)
    if (difference(&a.pixels[i], &b.pixels[i]) > 30) ++n;
  return n;
}

RgbaImage load(const fs::path& file) {
  std::string error;
  RgbaImage image = readPng(file, error);
  EXPECT_GT(image.width, 0) << error;
  return image;
}

TEST(PlayWindow, ScreenshotsOfTheMenuAndOfALevelInPlayShowTheArena) {
  ASSERT_TRUE(fs::exists(brawlfield())) << brawlfield();
  TempDir dir;
  const fs::path log = dir.path / "log.txt";

  // The menu, played by hand (real time) with nobody touching it, once the
  // loading screen (7.5 s) has handed over.
  const fs::path menu = dir.path / "menu.png";
  ASSERT_EQ(run({"play", "--data-dir", (dir.path / "data").string(), "--seed", "3", "--screenshot", menu.string(),
                 "--at", "9"},
                log),
            0)
      << text(log);
  EXPECT_NE(text(log).find("video driver: offscreen"), std::string::npos) << text(log);

  // A level in play, from a script: play tapped, the role confirmed, 2 s of fight.
  const fs::path script = dir.path / "play.script";
  std::ofstream(script) << "start GameScene\nwait 1\ntap TapPLay\nframes 1\ntap DoneSelectRole\nwait 2\n";
  const fs::path play = dir.path / "play.png";
  ASSERT_EQ(run({"play", "--script", script.string(), "--window", "600x900", "--screenshot", play.string(), "--at",
                 "2.5"},
                log),
            0)
      << text(log);

  const RgbaImage m = load(menu), p = load(play);
  ASSERT_EQ(m.width, 540);
  ASSERT_EQ(m.height, 960);
  ASSERT_EQ(p.width, 600);
  ASSERT_EQ(p.height, 900);
  const double mPixels = static_cast<double>(m.width) * m.height;
  EXPECT_GT(static_cast<double>(drawnPixels(m)), 0.3 * mPixels);
  EXPECT_GT(static_cast<double>(drawnPixels(p)), 0.3 * static_cast<double>(p.width) * p.height);
  // The window of the scripted run is wider than 9:16: bars left and right,
  // each the clear colour from top to bottom.
  const auto at = [&](int x, int y) { return &p.pixels[(static_cast<std::size_t>(y) * 600 + x) * 4]; };
  EXPECT_EQ(difference(at(2, 0), at(2, 899)), 0);
  EXPECT_GT(difference(at(2, 450), at(300, 450)), 30);

  // The same picture size for a fair comparison: the play camera is elsewhere.
  const fs::path play540 = dir.path / "play540.png";
  ASSERT_EQ(run({"play", "--script", script.string(), "--screenshot", play540.string(), "--at", "2.5"}, log), 0)
      << text(log);
  EXPECT_GT(static_cast<double>(changedPixels(m, load(play540))), 0.1 * mPixels);
}

TEST(PlayWindow, TheOpenGlEsContextDrawsTheSamePicture) {
  TempDir dir;
  const fs::path log = dir.path / "log.txt";
  const fs::path script = dir.path / "menu.script";
  std::ofstream(script) << "start GameScene\nwait 1.5\n";
  const fs::path core = dir.path / "core.png", es = dir.path / "es.png";
  ASSERT_EQ(run({"play", "--script", script.string(), "--screenshot", core.string(), "--at", "1.4"}, log), 0)
      << text(log);
  ASSERT_EQ(run({"play", "--gles", "--script", script.string(), "--screenshot", es.string(), "--at", "1.4"}, log), 0)
      << text(log);
  EXPECT_NE(text(log).find("OpenGL ES"), std::string::npos) << text(log);
  const RgbaImage a = load(core), b = load(es);
  ASSERT_EQ(a.pixels.size(), b.pixels.size());
  EXPECT_GT(static_cast<double>(drawnPixels(a)), 0.3 * a.width * a.height);
  EXPECT_LT(changedPixels(a, b), static_cast<std::size_t>(a.width * a.height / 1000));
}

// Pixels within a few steps of this colour.
std::size_t pixelsNear(const RgbaImage& image, int r, int g, int b) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < image.pixels.size(); i += 4)
    if (std::abs(image.pixels[i] - r) + std::abs(image.pixels[i + 1] - g) + std::abs(image.pixels[i + 2] - b) < 12) ++n;
  return n;
}

TEST(PlayWindow, TheWinScreenAndAnInterstitialInTheWindow) {
  TempDir dir;
  const fs::path log = dir.path / "log.txt";
  // A won level at shown level 4 (past the interstitials' lowest level): the
  // win screen at 1 s, its interstitial over it for 3 s of real time. No
  // app-open ad: its 3 s at first open would cover the taps on the menu.
  const fs::path script = dir.path / "win.script";
  std::ofstream(script) << "remote active TimeCheck 10\nads duration 3\nads appopen fail 1,2,3\n"
                           "pref int level 3\npref int levelNext 4\n"
                           "start GameScene\nwait 2\ntap TapPLay\nframes 1\ntap DoneSelectRole\n"
                           "set GameManager.isGamePause true\nwait 0.5\nset GameManager.enemy 0\nwait 6\n";
  const fs::path before = dir.path / "before.png", ad = dir.path / "ad.png", win = dir.path / "win.png";
  ASSERT_EQ(run({"play", "--script", script.string(), "--screenshot", before.string(), "--at", "2.9"}, log), 0)
      << text(log);
  ASSERT_EQ(run({"play", "--script", script.string(), "--screenshot", ad.string(), "--at", "4.5"}, log), 0)
      << text(log);
  ASSERT_EQ(run({"play", "--script", script.string(), "--screenshot", win.string(), "--at", "7.5"}, log), 0)
      << text(log);
  const RgbaImage b = load(before), a = load(ad), w = load(win);
  const std::size_t all = static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height);
  // The interstitial's backdrop covers most of the window; the game does not show through.
  EXPECT_GT(pixelsNear(a, 41, 26, 46), all / 3);
  EXPECT_LT(pixelsNear(b, 41, 26, 46), all / 100);
  EXPECT_LT(pixelsNear(w, 41, 26, 46), all / 100) << "the ad is gone after its 3 s";
  // The win screen lies over the fight: much of the picture changed.
  EXPECT_GT(changedPixels(b, w), all / 10);
}

fs::path screenshotFolder();

TEST(PlayWindow, TheFirstOpenAppOpenAdInTheWindow) {
  TempDir dir;
  const fs::path log = dir.path / "log.txt";
  // The app-open ad loads 1.2 s after launch and stays for 3 s of real time.
  const fs::path script = dir.path / "open.script";
  std::ofstream(script) << "ads duration 3\nstart\nwait 6\n";
  // The ad's picture is kept with the other screenshots.
  const fs::path before = dir.path / "before.png", ad = screenshotFolder() / "app_open_ad.png",
                 after = dir.path / "after.png";
  ASSERT_EQ(run({"play", "--script", script.string(), "--screenshot", before.string(), "--at", "1.0"}, log), 0)
      << text(log);
  ASSERT_EQ(run({"play", "--script", script.string(), "--screenshot", ad.string(), "--at", "2.5"}, log), 0)
      << text(log);
  ASSERT_EQ(run({"play", "--script", script.string(), "--screenshot", after.string(), "--at", "5.0"}, log), 0)
      << text(log);
  const RgbaImage b = load(before), a = load(ad), w = load(after);
  const std::size_t all = static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height);
  // The ad's backdrop covers most of the window while it is up, and only then.
  EXPECT_GT(pixelsNear(a, 41, 26, 46), all / 3);
  EXPECT_LT(pixelsNear(b, 41, 26, 46), all / 100) << "no ad before it has loaded";
  EXPECT_LT(pixelsNear(w, 41, 26, 46), all / 100) << "the ad is gone after its 3 s";
  // The game's own picture comes back in its place.
  EXPECT_GT(changedPixels(a, w), all / 2);
}

// Raw 16-bit PCM as SDL's disk driver writes it: the root mean square of its samples.
double rms(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t n = bytes.size() / 2;
  if (n == 0) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    std::int16_t v;
    std::memcpy(&v, &bytes[2 * i], 2);
    sum += static_cast<double>(v) * v;
  }
  return std::sqrt(sum / static_cast<double>(n)) / 32768.0;
}

TEST(PlayWindow, AFightInTheWindowIsHeardAndAMutedOneIsSilent) {
  TempDir dir;
  const fs::path log = dir.path / "log.txt";
  // Music from the confirm on, and two swings.
  const fs::path script = dir.path / "fight.script";
  std::ofstream(script) << "start GameScene\nwait 1\ntap TapPLay\nframes 1\ntap DoneSelectRole\nwait 1\n"
                           "stick 0 1\nwait 0.3\nrelease\nwait 0.8\nstick 1 0\nwait 0.3\nrelease\nwait 0.8\n";
  const fs::path loud = dir.path / "loud.pcm", muted = dir.path / "muted.pcm";
  ASSERT_EQ(run({"play", "--script", script.string()}, log,
                {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + loud.string()}),
            0)
      << text(log);
  ASSERT_EQ(run({"play", "--mute", "--script", script.string()}, log,
                {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + muted.string()}),
            0)
      << text(log);
  ASSERT_GT(fs::file_size(loud), 48000u) << "the disk driver wrote less than a quarter second";
  EXPECT_GT(rms(loud), 0.01);
  EXPECT_EQ(rms(muted), 0.0);
}

TEST(PlayWindow, AScreenshotLaterThanTheScriptIsAClearError) {
  TempDir dir;
  const fs::path log = dir.path / "log.txt";
  const fs::path script = dir.path / "short.script";
  std::ofstream(script) << "start\nwait 0.5\n";
  EXPECT_EQ(run({"play", "--script", script.string(), "--screenshot", (dir.path / "x.png").string(), "--at", "5"},
                log),
            2);
  EXPECT_NE(text(log).find("the script ended before"), std::string::npos) << text(log);
  EXPECT_FALSE(fs::exists(dir.path / "x.png"));
  EXPECT_EQ(run({"play", "--window", "big", "--screenshot", (dir.path / "y.png").string()}, log), 2);
  EXPECT_NE(text(log).find("--window wants"), std::string::npos) << text(log);
}

// ---- what a player sees, screen by screen ----

// Where things are on the reference screen: read from the game's own scene,
// built here as `play` builds it, so the layout can move without the test.
struct Layout {
  std::map<std::string, Rect, std::less<>> rects;
  Vec2 stickRest{0, 0};
  float stickRadius = 0;

  explicit Layout(const char* scene = "GameScene") {
    auto world = app::makeGameWorld({test::testConfig("layout"), {}, ServiceThreading::Lockstep});
    world->loadScene(scene);
    world->runFrames(2);
    for (GameObject* g : world->objects())
      if (const auto* rt = g->getComponent<RectTransform>(); rt && !rects.count(g->name()))
        rects.emplace(g->name(), rt->screenRect());
    for (Component* c : world->componentsOfClass(Joystick::kClassName)) {
      stickRest = static_cast<Joystick*>(c)->restingSpot;
      stickRadius = static_cast<Joystick*>(c)->radius;
    }
  }
  const Rect& operator[](const std::string& name) const {
    const auto it = rects.find(name);
    if (it == rects.end()) throw std::runtime_error("no interface object named " + name);
    return it->second;
  }
};

using Pixel = std::function<bool(const unsigned char*)>;

// The share of a reference rectangle's pixels (a 540 x 960 picture: half
// scale, rows from the top) that match.
double share(const RgbaImage& image, const Rect& r, const Pixel& match) {
  const float sx = static_cast<float>(image.width) / kReferenceWidth;
  const float sy = static_cast<float>(image.height) / kReferenceHeight;
  const int x0 = std::max(0, static_cast<int>(std::lround(r.min.x * sx)));
  const int x1 = std::min(image.width, static_cast<int>(std::lround(r.max.x * sx)));
  const int y0 = std::max(0, static_cast<int>(std::lround((kReferenceHeight - r.max.y) * sy)));
  const int y1 = std::min(image.height, static_cast<int>(std::lround((kReferenceHeight - r.min.y) * sy)));
  int n = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++all)
      n += match(&image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4]);
  return all > 0 ? static_cast<double>(n) / all : 0;
}

double brightness(const RgbaImage& image, const Rect& r) {
  double sum = 0;
  for (int level = 0; level < 256; level += 8)
    sum += share(image, r, [level](const unsigned char* p) { return (p[0] + p[1] + p[2]) / 3 >= level; });
  return sum * 8;  // the mean, to within a step
}

Rect around(Vec2 c, float half) { return {c - Vec2{half, half}, c + Vec2{half, half}}; }
Rect inner(const Rect& r, float by) { return {r.min + Vec2{by, by}, r.max - Vec2{by, by}}; }

// Colours by hue, loose enough for shading and anti-aliasing.
const Pixel kGreen = [](const unsigned char* p) { return p[1] > p[0] + 50 && p[1] > p[2] + 50; };
const Pixel kBlueFace = [](const unsigned char* p) { return p[2] > p[0] + 80 && p[2] > p[1] + 40; };
const Pixel kPurpleFace = [](const unsigned char* p) { return p[2] > p[1] + 60 && p[0] > p[1] + 20; };
const Pixel kGold = [](const unsigned char* p) { return p[0] > 200 && p[1] > 140 && p[2] < 90; };
const Pixel kRed = [](const unsigned char* p) { return p[0] > 180 && p[1] < 100 && p[2] < 100; };
const Pixel kWhite = [](const unsigned char* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; };
const Pixel kWhitish = [](const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
// A bar's fill with its shine, against its dark track.
const Pixel kBarFill = [](const unsigned char* p) { return p[0] > 180 && p[2] < 150; };

// The share of a reference rectangle's pixels that differ between two pictures of one size.
double changedShare(const RgbaImage& a, const RgbaImage& b, const Rect& r) {
  const auto index = [&](const unsigned char* p) { return static_cast<std::size_t>(p - a.pixels.data()); };
  return share(a, r, [&](const unsigned char* p) { return difference(p, &b.pixels[index(p)]) > 30; });
}

// The screenshots a test run keeps, beside the executable under test.
fs::path screenshotFolder() {
  const fs::path folder = brawlfield().parent_path() / "screenshots";
  fs::create_directories(folder);
  return folder;
}

// Pictures of scripted window runs (`play --script` with `--screenshot` at a
// script time), each kept in the screenshot folder under its name; a run that
// fails says why in the test's output.
struct WindowShots {
  TempDir dir;
  fs::path log = dir.path / "log.txt", folder = screenshotFolder();

  RgbaImage operator()(const std::string& name, const std::string& script, double when) const {
    const fs::path file = dir.path / (name + ".script"), png = folder / (name + ".png");
    std::ofstream(file) << script;
    fs::remove(png);
    EXPECT_EQ(run({"play", "--script", file.string(), "--screenshot", png.string(), "--at", std::to_string(when)},
                  log),
              0)
        << name << ": " << text(log);
    return load(png);
  }
};

TEST(PlayWindow, ScreenshotsOfTheMenuTheFightAndItsEndsShowWhatAPlayerNeeds) {
  ASSERT_TRUE(fs::exists(brawlfield())) << brawlfield();
  const Layout at;
  WindowShots shoot;
  std::cout << "screenshots: " << shoot.folder.string() << std::endl;
  const std::string play = "start GameScene\nwait 1\ntap TapPLay\nframes 1\ntap DoneSelectRole\n";
  // The win and the loss share everything up to their last lines: the picture
  // before either is one picture.
  const std::string held = "ads interstitial unready\npref int level 4\npref int levelNext 5\n" + play +
                           "set GameManager.isGamePause true\nwait 4.5\n";

  const RgbaImage menu = shoot("menu", "pref int level 3\npref int levelNext 4\nstart GameScene\nwait 2\n", 1.9);
  const RgbaImage start = shoot(
      "fight_start", "pref int level 5\npref int levelNext 6\n" + play + "wait 0.5\nstick 0.7 0.7\nwait 1\n", 2.3);
  // Three rivals fall to the player, one each 0.4 s, while the rest hold still
  // (layout 4: four rivals, a slime and no boss).
  std::string kills = "pref int level 4\npref int levelNext 5\n" + play + "set GameManager.isGamePause true\nwait 4.5\n";
  for (int n = 1; n <= 3; ++n)
    kills += "call EnemyMovement#" + std::to_string(n) + ".DieByPlayer\ncall EnemyMovement#" + std::to_string(n) +
             ".VerticleDie\nwait 0.4\n";
  const RgbaImage three = shoot("three_kills", kills + "expect gm.enemy == 2\nwait 1\n", 6.9);
  // Level 50 in play; the rivals fight on but leave the player be.
  const RgbaImage late = shoot("level50", "pref int level 50\npref int levelNext 51\n" + play +
                                              "set GameManager.isInBoost1 true\nwait 3\nstick -0.5 0.8\nwait 1.5\n",
                               5.3);
  const RgbaImage before = shoot("before_the_end", held + "wait 1\n", 5.3);
  const RgbaImage won = shoot("win", held + "set GameManager.enemy 0\nwait 3\n", 7.3);
  const RgbaImage lost = shoot("lose", held + "call PlayerMovement.DieByEnemy\nwait 3\n", 7.3);
  for (const RgbaImage* i : {&menu, &start, &three, &late, &before, &won, &lost})
    ASSERT_EQ(i->width, 540) << "every screenshot was taken";

  {
    SCOPED_TRACE("the menu");
    // Play is the green one, its word in white; the menu buttons are blue,
    // each with its icon and name on it.
    EXPECT_GT(share(menu, inner(at["TapPLay"], 20), kGreen), 0.5);
    EXPECT_GT(share(menu, at["TapPLay"], kWhite), 0.04);
    for (const char* b : {"SpinButton", "ShopButton", "SkinButton"}) {
      EXPECT_GT(share(menu, at[b], kBlueFace), 0.3) << b;
      EXPECT_LT(share(menu, at[b], kGreen), 0.15) << b;
      EXPECT_GT(share(menu, at[std::string(b) + "Icon"], [](const unsigned char* p) { return !kBlueFace(p); }), 0.2)
          << b << "'s icon";
      EXPECT_GT(share(menu, at[b], kWhite), 0.03) << b << "'s name";
    }
  }
  {
    SCOPED_TRACE("the fight at its start");
    // The stick stands at its resting spot for a hold with no finger, the knob
    // pushed up and right.
    const Vec2 knob = at.stickRest + Vec2{0.7f, 0.7f} * at.stickRadius;
    EXPECT_GT(share(start, around(knob, 20), kWhite), 0.8) << "the knob";
    EXPECT_LT(share(start, around(at.stickRest, 20), kWhite), 0.2) << "the knob left the base's middle";
    EXPECT_GT(share(start, around(at.stickRest - Vec2{at.stickRadius * 0.95f, 0}, 6), kWhitish), 0.2)
        << "the base's rim";
    for (const char* b : {"Booster1", "Booster2", "Booster3"}) {
      EXPECT_GT(share(start, at[b], kPurpleFace), 0.3) << b;
      EXPECT_GT(share(start, at[std::string(b) + "Icon"], [](const unsigned char* p) { return !kPurpleFace(p); }),
                0.1)
          << b << "'s icon";
      EXPECT_GT(share(start, at[b], kWhite), 0.01) << b << "'s name";
    }
    EXPECT_GT(share(start, at["numberPlayerLeft"], kWhite), 0.02) << "the players left";
    EXPECT_GT(share(start, at["TimePause"], kWhite), 0.05) << "the pause button's bars";
  }
  {
    SCOPED_TRACE("three kills");
    // Three of five down: the bar three fifths red, its praise banner up,
    // neither over the other.
    const Rect bar = at["countEnemyLeftByImage"];
    const float w = bar.size().x;
    EXPECT_GT(share(three, {{bar.min.x + w * 0.05f, bar.min.y + 8}, {bar.min.x + w * 0.55f, bar.max.y - 8}}, kBarFill),
              0.8);
    EXPECT_LT(share(three, {{bar.min.x + w * 0.7f, bar.min.y + 8}, {bar.max.x - w * 0.05f, bar.max.y - 8}}, kBarFill),
              0.1);
    EXPECT_GT(share(three, at["Good"], kWhite), 0.02) << "a banner's words";
    EXPECT_GT(share(three, at["numberPlayerLeft"], kWhite), 0.02);
  }
  {
    SCOPED_TRACE("level 50");
    for (const char* b : {"Booster1", "Booster2", "Booster3"}) EXPECT_GT(share(late, at[b], kPurpleFace), 0.3) << b;
    EXPECT_GT(share(late, at["PlayerLeftT"], kWhite), 0.05) << "the players left";
    EXPECT_GT(share(late, around(at.stickRest + Vec2{-0.5f, 0.8f} * at.stickRadius, 20), kWhite), 0.8) << "the knob";
  }
  struct End {
    const char* name;
    const RgbaImage& image;
    const char* ribbon;
    const Pixel& ribbonColour;
    const char* button;
  };
  for (const End& end : {End{"the win screen", won, "GameWinTitleRibbon", kGold, "RetryLevel"},
                         End{"the lose screen", lost, "GameOverTitleRibbon", kRed, "RevivePlayer"}}) {
    SCOPED_TRACE(end.name);
    // The fight behind is darkened, not gone.
    const Rect corner{{30, 180}, {220, 700}};
    EXPECT_GT(brightness(before, corner), 40);
    EXPECT_LT(brightness(end.image, corner), 0.6 * brightness(before, corner));
    EXPECT_GT(brightness(end.image, corner), 8);
    // Its controls have left with it.
    for (const char* b : {"Booster1", "Booster2", "Booster3"}) {
      EXPECT_GT(share(before, at[b], kPurpleFace), 0.3) << b << " before";
      EXPECT_LT(share(end.image, at[b], kPurpleFace), 0.02) << b;
    }
    EXPECT_GT(share(before, at["TimePause"], kWhite), 0.05);
    EXPECT_EQ(share(end.image, at["TimePause"], kWhite), 0);
    // The title on its ribbon, clear of the counters; the way on is green.
    EXPECT_GT(share(end.image, inner(at[end.ribbon], 30), end.ribbonColour), 0.35);
    for (const char* counter : {"countEnemyLeftByImage", "PlayerLeftT", "PlayerLeftN"})
      EXPECT_LT(share(end.image, at[counter], end.ribbonColour), 0.02) << counter;
    EXPECT_GT(share(end.image, inner(at[end.button], 40), kGreen), 0.3);
  }
}

// The boss: a black giant in gold, far bigger than the fighters around it, and
// an arrow of its own colour at the screen's edge while it is out of view.
TEST(PlayWindow, ABossLevelShowsTheBossInBlackAndGoldAndItsOwnArrow) {
  WindowShots shots;
  const auto shoot = [&](const std::string& name, int level) {
    return shots(name,
                 "ads rewarded unready\npref int level " + std::to_string(level) + "\npref int levelNext " +
                     std::to_string(level + 1) +
                     "\nstart GameScene\nwait 1\ntap TapPLay\nframes 1\ntap DoneSelectRole\n"
                     "set GameManager.isInBoost1 true\nwait 2.5\n",
                 3.3);
  };
  // Layout 5 holds the boss at its far end, layout 1 neither a boss nor a slime
  // (whose orange would pass for gold); layout 50's boss stands beyond the top
  // of the screen at the start.
  const RgbaImage boss = shoot("boss_level", 5), none = shoot("no_boss_level", 1), far = shoot("boss_far", 50);
  for (const RgbaImage* i : {&boss, &none, &far}) ASSERT_EQ(i->width, 540) << "every screenshot was taken";
  // The whole screen: the interface over the arena is the same in both.
  const Rect arena = referenceScreen();
  const Pixel black = [](const unsigned char* p) { return std::max({p[0], p[1], p[2]}) < 45; };
  const Pixel bossArrow = [](const unsigned char* p) { return p[0] > 170 && p[1] < 90 && p[2] > 200; };
  const double blackWith = share(boss, arena, black), blackWithout = share(none, arena, black);
  const double goldWith = share(boss, arena, kGold), goldWithout = share(none, arena, kGold);
  // Arrows sit on the screen's edge; the top strip holds no fighter's body.
  const Rect top{{0, kReferenceHeight - 140}, {kReferenceWidth, kReferenceHeight}};
  std::cout << "black " << blackWith << " / " << blackWithout << ", gold " << goldWith << " / " << goldWithout
            << ", arrow " << share(far, top, bossArrow) << " / " << share(none, top, bossArrow) << std::endl;
  EXPECT_GT(blackWith, blackWithout + 0.02) << "a body bigger than any fighter's";
  EXPECT_GT(goldWith, goldWithout + 0.003) << "its crown, shoulders and belt";
  EXPECT_GT(share(far, top, bossArrow), 0.001) << "its arrow";
  EXPECT_EQ(share(none, top, bossArrow), 0) << "no boss, no such arrow";
}

// The win screen's multiplier bar with the arrow resting in its middle zone,
// and the coin panel the video opens, as a player sees them.
TEST(PlayWindow, TheMultiplierBarAndTheCoinPanelShowWhatAPlayerNeeds) {
  const Layout at;
  WindowShots shoot;
  // The arrow holds still at the bar's centre, in the x4 zone.
  const std::string won = "ads interstitial unready\nads duration 0.5\npref int coin 120\nstart GameScene\n"
                          "wait 1\ntap TapPLay\nframes 1\ntap DoneSelectRole\nset GameManager.isGamePause true\n"
                          "set ArrowSweep.speed 0\nwait 1\nset GameManager.enemy 0\nwait 3.5\n";
  const RgbaImage bar = shoot("win_multiplier", won + "expect objects.xText.text == \"+400\"\n", 5.4);
  const RgbaImage panel = shoot(
      "coin_panel", won + "tap clickAdsX\nwait 1.5\nexpect objects.CloseCoinPanelBtn.active == true\n", 6.9);
  for (const RgbaImage* i : {&bar, &panel}) ASSERT_EQ(i->width, 540) << "every screenshot was taken";
  {
    SCOPED_TRACE("the multiplier bar");
    EXPECT_GT(share(bar, inner(at["Zonex2"], 12), kBlueFace), 0.5) << "x2";
    EXPECT_GT(share(bar, inner(at["Zonex4"], 30), kPurpleFace), 0.3) << "x4, around the arrow";
    EXPECT_GT(share(bar, inner(at["Zonex6"], 12), kRed), 0.5) << "x6";
    for (const char* zone : {"Zonex2Label", "Zonex4Label", "Zonex6Label"})
      EXPECT_GT(share(bar, at[zone], kWhite), 0.03) << zone;
    // The arrow's needle stands in the middle zone.
    const Rect arrow = at["Arrow"];
    EXPECT_GT(share(bar, {{arrow.center().x - 3, arrow.min.y + 4}, {arrow.center().x + 3, at["Zonex4"].max.y}},
                    kWhite),
              0.7)
        << "the needle";
    EXPECT_GE(arrow.min.y, at["Zonex4Label"].min.y + 20) << "the needle stops above the zone's label";
    EXPECT_GT(share(bar, at["xText"], kWhite), 0.05) << "the +N";
    EXPECT_GT(share(bar, at["clickAdsX"], kWhite), 0.03) << "the video button's word";
    EXPECT_GT(share(bar, inner(at["RetryLevel"], 40), kGreen), 0.3) << "the way on";
    EXPECT_GT(share(bar, at["fillText"], kWhite), 0.03) << "the reward bar's percent";
  }
  {
    SCOPED_TRACE("the coin panel");
    EXPECT_GT(share(panel, at["CoinPanelText"], kWhite), 0.05) << "the amount";
    EXPECT_GT(share(panel, at["CoinPanelIcon"], kGold), 0.2) << "the coin";
    EXPECT_GT(share(panel, inner(at["CloseCoinPanelBtn"], 30), kGreen), 0.3) << "the claim";
    EXPECT_GT(share(panel, at["CoinPanelTitle"], kWhite), 0.05) << "its title";
    // The win screen lies dimmed beneath it.
    EXPECT_LT(brightness(panel, at["RetryLevel"]), 0.7 * brightness(bar, at["RetryLevel"]));
  }
}

// The lucky wheel as a player sees it: open and still, turned mid-spin with its
// buttons out of use and the pointer standing still over it, and stopped on the
// pet (seed 301's first spin) with the prize's panel below it.
TEST(PlayWindow, TheLuckyWheelMidSpinAndAfterAPrize) {
  const Layout at;
  WindowShots shoot;
  const std::string open = "seed 301\nclock 2026-06-01 10:00:00 +02:00\nads interstitial unready\n"
                           "pref int level 1\npref int levelNext 2\nstart GameScene\nwait 1\ntap SpinButton\n"
                           "frames 1\n";
  const RgbaImage still = shoot("wheel_still", open + "wait 1\n", 1.5);
  const RgbaImage mid = shoot("wheel_mid_spin", open + "tap free\nwait 2\n", 2.5);
  const RgbaImage prize = shoot(
      "wheel_prize", open + "tap free\nwait 7.5\nexpect objects.OtherRewardPanel.active == true\n", 8.5);
  for (const RgbaImage* i : {&still, &mid, &prize}) ASSERT_EQ(i->width, 540) << "every screenshot was taken";

  // Sector 4's purple, dimmed or not: unlike its neighbours' blue and green and
  // the pink of sector 7.
  const Pixel kSectorFour = [](const unsigned char* p) {
    return p[2] > p[0] + 25 && p[2] > p[1] + 40 && p[0] > p[1] + 10;
  };
  const Rect wheel = inner(at["Wheel"], 120);
  const Rect pointerBody = around(at["WheelPointer"].center() + Vec2{0, 10}, 6);
  // Inside sector 4's wedge just under the pointer, beside its coin and amount.
  const Vec2 underPointer{at["Wheel"].center().x + 85, at["Wheel"].max.y - 150};
  {
    SCOPED_TRACE("open and still");
    EXPECT_GT(share(still, inner(at["free"], 40), kGreen), 0.3) << "the free spin, due";
    EXPECT_GT(share(still, at["dailyRewardText"], kWhite), 0.05) << "FREE SPIN";
    EXPECT_GT(share(still, pointerBody, kRed), 0.9) << "the pointer";
    EXPECT_LT(share(still, around(underPointer, 8), kSectorFour), 0.1) << "sector 7 stands at the top";
  }
  {
    SCOPED_TRACE("mid-spin");
    EXPECT_GT(changedShare(still, mid, wheel), 0.3) << "the wheel has turned";
    EXPECT_LT(changedShare(still, mid, pointerBody), 0.05) << "the pointer stays";
    EXPECT_LT(share(mid, inner(at["free"], 40), kGreen), 0.05) << "the free button out of use";
    EXPECT_LT(changedShare(still, mid, at["SpinWheelTitle"]), 0.05) << "the title stays";
  }
  {
    SCOPED_TRACE("after the pet");
    EXPECT_GT(share(prize, around(underPointer, 8), kSectorFour), 0.8) << "sector 4 under the pointer";
    EXPECT_GT(share(prize, inner(at["OtherBigRewardSkinsImageIndex"], 60), kGold), 0.2) << "the pet";
    EXPECT_GT(share(prize, inner(at["OtherRewardPanelClose"], 40), kGreen), 0.3) << "its button";
    EXPECT_GT(share(prize, at["OtherRewardPanelTitle"], kWhite), 0.05) << "YOU WON!";
  }
}

// Level 42 holds six slimes among its rivals; two stand in view at the start of
// the fight. The same picture with every slime hidden shows what they add: blobs
// of their own teal and orange, not fighters' shapes.
TEST(PlayWindow, SlimesInTheFightAreBlobsOfTheirOwnColour) {
  WindowShots shoot;
  const std::string fight =
      "ads rewarded unready\npref int level 42\npref int levelNext 43\nstart GameScene\nwait 1\ntap TapPLay\n"
      "frames 1\ntap DoneSelectRole\nset GameManager.isInBoost1 true\nwait 1.5\n";
  std::string hidden = fight;
  for (const char* slime : {"SlimeMonster2", "SlimeMonster2#2", "SlimeMonster4", "SlimeMonster4#2", "SlimeMonster1",
                            "SlimeMonster3"})
    hidden += std::string("hide ") + slime + "\n";
  const RgbaImage with = shoot("slimes", fight + "expect actors.count == 19\nwait 1\n", 3.2);
  const RgbaImage without = shoot("slimes_hidden", hidden + "wait 1\n", 3.2);
  ASSERT_EQ(with.width, 540);
  ASSERT_EQ(without.width, 540);

  const Pixel teal = [](const unsigned char* p) { return p[1] > 120 && p[2] > 120 && p[0] + 60 < p[1] && std::abs(p[1] - p[2]) < 40; };
  const Pixel orange = [](const unsigned char* p) { return p[0] > 180 && p[0] > p[1] + 50 && p[1] > p[2] + 60; };
  const Rect arena{{0, 200}, {1080, 1720}};  // between the banner and the counters
  for (const auto& [name, colour] : {std::pair{"teal", teal}, std::pair{"orange", orange}}) {
    EXPECT_GT(share(with, arena, colour), 0.01) << name;
    EXPECT_LT(share(without, arena, colour), 0.3 * share(with, arena, colour)) << name << ": the slime's own colour";
  }
  EXPECT_GT(changedShare(with, without, arena), 0.03) << "the slimes are big enough to see";
}

TEST(PlayWindow, TheLoadingScreenAndTheSoundSwitchesShowWhatAPlayerNeeds) {
  const Layout loading("Loading"), at;
  WindowShots shoot;
  // A first launch 2.5 s in: 2 s into the bar's 7 s stage from 460 to 920.
  const RgbaImage first = shoot("loading", "start\nwait 3\n", 2.5);
  const std::string paused = "start GameScene\nwait 1\ntap TimePause\nframes 1\n";
  const RgbaImage on = shoot("sound_settings", paused + "wait 0.5\n", 1.4);
  const RgbaImage off = shoot("music_off", paused + "tap MusicTogger\nwait 0.5\n", 1.4);
  for (const RgbaImage* i : {&first, &on, &off}) ASSERT_EQ(i->width, 540) << "every screenshot was taken";

  {
    SCOPED_TRACE("the loading screen");
    EXPECT_GT(share(first, loading["GameName"], kWhite), 0.1) << "the game's name";
    EXPECT_GT(share(first, loading["LoadingText"], kWhite), 0.05);
    // The bar, green from the track's left end to about 590 of its 920, the
    // dark track after that; the icon stands over the bar's end, not where it began.
    const Rect track = loading["LoadingTrack"];
    const float x0 = track.min.x, y0 = track.min.y + 10, y1 = track.max.y - 10;
    const float barEnd = 460 + 460 * (2.5f - 0.53f) / 7;
    EXPECT_GT(share(first, {{x0 + 30, y0}, {x0 + barEnd - 60, y1}}, kGreen), 0.7);
    EXPECT_LT(share(first, {{x0 + barEnd + 60, y0}, {track.max.x - 30, y1}}, kGreen), 0.02);
    const float iconY = track.center().y + 96;
    EXPECT_GT(share(first, around({x0 + barEnd, iconY}, 30), kRed), 0.3) << "the icon at the bar's end";
    EXPECT_LT(share(first, around({x0 + 48, iconY}, 30), kRed), 0.02) << "the icon left its start";
  }
  {
    SCOPED_TRACE("the sound switches on the pause panel");
    for (const char* b : {"MusicTogger", "SFXTogger"}) {
      EXPECT_GT(share(on, at[b], kBlueFace), 0.3) << b;
      EXPECT_GT(share(on, at[std::string(b) + "Icon"], kWhite), 0.1) << b << "'s icon";
    }
    for (const char* label : {"Soundtext", "SFXtext"}) EXPECT_GT(share(on, at[label], kWhite), 0.03) << label;
    // Switching the music off rewrites its label and no other.
    EXPECT_GT(changedShare(on, off, at["Soundtext"]), 0.02);
    EXPECT_LT(changedShare(on, off, at["SFXtext"]), 0.001);
    EXPECT_LT(changedShare(on, off, at["TimeResume"]), 0.001);
  }
}

// The skin and pet screens as a player sees them: the fight and the menu gone
// under the screen's own ground, the coins still in view, the preview holding
// the item in use, and every card's state readable at a glance: a locked one
// shows its coin price (orange) beside its videos (purple), an owned one a
// green USE, the one in use a green IN USE tag over a dark REMOVE; the rarest
// cards wear a gold rim.
TEST(PlayWindow, TheSkinAndPetScreensShowEachCardsStateAtAGlance) {
  // Where each card's parts lie, from the game's own scene.
  auto world = app::makeGameWorld({test::testConfig("shop_layout"), {}, ServiceThreading::Lockstep});
  world->loadScene("GameScene");
  world->runFrames(2);
  const auto rectOf = [&](const std::string& card, const std::string& part = "") {
    GameObject* g = world->find(card);
    if (!g) throw std::runtime_error("no card named " + card);
    if (!part.empty()) {
      GameObject* found = nullptr;
      for (GameObject* c : g->children())
        if (c->name() == part) found = c;
      if (!found) throw std::runtime_error(card + " has no " + part);
      g = found;
    }
    return g->getComponent<RectTransform>()->screenRect();
  };
  const Layout at;
  WindowShots shoot;
  // Skin 9 owned and worn, skin 5 owned, skin 3 one video of two along, skin 30 owned.
  const std::string skins = "ads rewarded unready\npref int level 3\npref int coin 1250\npref int 9 1\n"
                            "pref int 5 1\npref int 30 1\npref int playerIndex 9\npref int characterVideosAds3 1\n"
                            "start GameScene\nwait 1\ntap SkinButton\nwait 1\n";
  const RgbaImage first = shoot("skin_screen", skins, 1.9);
  const RgbaImage last =
      shoot("skin_screen_last_page", skins + "tap SkinPageNext1\nframes 2\ntap SkinPageNext2\nwait 1\n", 2.9);
  // Pet 4 owned and chosen, pet 1 owned.
  const RgbaImage pets = shoot("pet_screen",
                               "ads rewarded unready\npref int level 3\npref int coin 700\npref int p1 1\n"
                               "pref int p4 1\npref int petIndex 5\nstart GameScene\nwait 1\ntap ShopButton\nwait 1\n",
                               1.9);
  for (const RgbaImage* i : {&first, &last, &pets}) ASSERT_EQ(i->width, 540) << "every screenshot was taken";

  const Pixel orange = [](const unsigned char* p) { return p[0] > 200 && p[1] > 110 && p[1] < 200 && p[2] < 90; };
  const Pixel ground = [](const unsigned char* p) {
    return p[2] > p[0] + 25 && p[2] > p[1] + 25 && std::max({p[0], p[1], p[2]}) < 150;
  };
  const Pixel dark = [](const unsigned char* p) { return std::max({p[0], p[1], p[2]}) < 70; };
  struct Card {
    const char* name;
    enum { Locked, Owned, InUse } state;
  };
  struct Shot {
    const char* what;
    const RgbaImage& image;
    const char* screen;
    std::vector<Card> cards;
  };
  for (const Shot& shot :
       {Shot{"the skin screen", first, "SkinShop",
             {{"SkinCard0", Card::Owned}, {"SkinCard1", Card::Locked}, {"SkinCard3", Card::Locked},
              {"SkinCard5", Card::Owned}, {"SkinCard9", Card::InUse}, {"SkinCard11", Card::Locked}}},
        Shot{"the skin screen's last page", last, "SkinShop",
             {{"SkinCard24", Card::Locked}, {"SkinCard30", Card::Owned}, {"SkinCard31", Card::Locked}}},
        Shot{"the pet screen", pets, "PetShop",
             {{"PetCard0", Card::Locked}, {"PetCard1", Card::Owned}, {"PetCard4", Card::InUse},
              {"PetCard7", Card::Locked}}}}) {
    SCOPED_TRACE(shot.what);
    const std::string screen = shot.screen;
    // Beside the preview lies only the screen's ground: the arena is covered.
    EXPECT_GT(share(shot.image, {{40, 1300}, {300, 1600}}, ground), 0.9) << "the ground";
    EXPECT_GT(share(shot.image, at["CoinBarIcon"], kGold), 0.2) << "the coins stay in view";
    EXPECT_GT(share(shot.image, at["coinText"], kWhite), 0.03) << "the balance";
    EXPECT_GT(share(shot.image, at[screen + "Title"], kWhite), 0.05) << "the title";
    EXPECT_GT(share(shot.image, at["Close" + screen], kWhite), 0.03) << "the way back";
    // The preview holds a figure, not an empty frame.
    const Rect preview = inner(at["CharParent"], 70);
    EXPECT_LT(share(shot.image, preview, ground), 0.6) << "the preview";
    for (const Card& card : shot.cards) {
      SCOPED_TRACE(card.name);
      const Rect buy = rectOf(card.name, "ButtonBuy"), ads = rectOf(card.name, "ButtonWatchAds");
      const Rect use = rectOf(card.name, "Use");
      const double orangeBuy = share(shot.image, inner(buy, 10), orange);
      const double purpleAds = share(shot.image, inner(ads, 10), kPurpleFace);
      const double greenUse = share(shot.image, inner(use, 14), kGreen);
      const double darkRemove = share(shot.image, inner(use, 14), dark);
      // The tag stands over the picture's top, 224 above the button's middle.
      const Vec2 tagAt = use.center() + Vec2{0, 224};
      const Rect tag{tagAt - Vec2{70, 14}, tagAt + Vec2{70, 14}};
      const double greenTag = share(shot.image, tag, kGreen);
      switch (card.state) {
        case Card::Locked:
          EXPECT_GT(orangeBuy, 0.4) << "its price";
          EXPECT_GT(purpleAds, 0.4) << "its videos";
          EXPECT_GT(share(shot.image, buy, kWhite), 0.02) << "the price's figures";
          EXPECT_GT(share(shot.image, ads, kWhite), 0.02) << "the videos' figures";
          EXPECT_GT(share(shot.image, buy, kGold), 0.02) << "a coin by the price";
          break;
        case Card::Owned:
          EXPECT_LT(orangeBuy, 0.05);
          EXPECT_GT(greenUse, 0.5) << "USE";
          EXPECT_GT(share(shot.image, use, kWhite), 0.02) << "its word";
          EXPECT_LT(greenTag, 0.1) << "not in use";
          break;
        case Card::InUse:
          EXPECT_LT(orangeBuy, 0.05);
          EXPECT_LT(greenUse, 0.05);
          EXPECT_GT(darkRemove, 0.4) << "REMOVE";
          EXPECT_GT(greenTag, 0.4) << "the IN USE tag";
          break;
      }
    }
  }
  // The rim says the rarity: the legendary card's is gold, a common one's is not.
  const auto rim = [&](const RgbaImage& image, const std::string& card) {
    const Rect r = rectOf(card);
    return share(image, {{r.min.x + 1, r.center().y - 40}, {r.min.x + 7, r.center().y + 40}}, kGold);
  };
  EXPECT_GT(rim(last, "SkinCard24"), 0.5);
  EXPECT_LT(rim(first, "SkinCard1"), 0.1);
}

// Layout 4's fourth rival brings pet 4 (cyan): in the fight it trots beside
// its rival, drawn like the player's own pet; the same picture with the pet
// hidden shows what it adds.
TEST(PlayWindow, ARivalsPetIsDrawnInTheFight) {
  WindowShots shots;
  const auto shoot = [&](const std::string& name, const std::string& script) { return shots(name, script, 2.8); };
  const std::string fight = "ads rewarded unready\npref int level 4\npref int levelNext 5\nstart GameScene\nwait 1\n"
                            "tap TapPLay\nframes 1\ntap DoneSelectRole\nset GameManager.isInBoost1 true\n";
  const RgbaImage with = shoot("rival_pet", fight + "expect objects.Pet4.parent == \"Level4\"\nwait 2\n");
  const RgbaImage without = shoot("rival_pet_hidden", fight + "hide Pet4\nwait 2\n");
  ASSERT_EQ(with.width, 540);
  ASSERT_EQ(without.width, 540);
  const Pixel cyan = [](const unsigned char* p) { return p[2] > 150 && p[1] > 150 && p[0] + 80 < p[1]; };
  const Rect arena{{0, 200}, {1080, 1720}};
  // The level's teleport pads shine a similar blue: the pet adds its own colour to theirs.
  EXPECT_GT(share(with, arena, cyan), share(without, arena, cyan) + 0.003) << "the pet's own colour";
  EXPECT_GT(changedShare(with, without, arena), 0.003) << "big enough to see";
}

// The arena's own objects and the boosters, as a player sees them: pads of blue
// light, wooden crates, coins, the boosters' buttons saying what they do, the
// ice the freeze puts round every opponent, the lightning's strikes and the
// trapper's thrown jaws.
TEST(PlayWindow, TheArenaObjectsAndTheBoostersShowWhatAPlayerNeeds) {
  const Layout at;
  WindowShots shoot;
  // Nobody strikes the player: the pictures are of the arena, not of a fight.
  const auto level = [](int n) {
    return "seed 3\nads rewarded ready\nads interstitial unready\npref int level " + std::to_string(n) +
           "\npref int levelNext " + std::to_string(n + 1) +
           "\nstart GameScene\nwait 1\ntap TapPLay\nframes 1\ntap DoneSelectRole\n"
           "set GameManager.isInBoost1 true\nwait 1.5\n";
  };
  const RgbaImage plain = shoot("arena_tutorial", level(0) + "wait 0.6\n", 2.9);
  const RgbaImage objects = shoot("arena_objects", level(20) + "wait 0.6\n", 2.9);
  const RgbaImage frozen = shoot("booster_freeze", level(20) + "tap Booster2\nwait 0.6\n", 2.9);
  const RgbaImage struck = shoot("booster_lightning", level(20) + "tap Booster3\nwait 0.6\n", 2.9);
  const RgbaImage trap = shoot("trap_thrown", level(20) + "call PlayerMovement.TrapOut\nwait 0.6\n", 2.9);
  // Layout 7 is a timed bonus level: its clock in the pill, in place of the players left.
  const RgbaImage bonus = shoot("bonus_level", level(7), 2.4);
  for (const RgbaImage* i : {&plain, &objects, &frozen, &struck, &trap, &bonus}) ASSERT_EQ(i->width, 540);
  EXPECT_GT(share(bonus, at["T"], kWhite), 0.05) << "the bonus clock";
  // Beside the clock, where the count of players left stands on other levels: empty.
  const Rect besideClock{{at["T"].max.x + 4, at["T"].min.y}, {at["PlayerLeftN"].max.x, at["T"].max.y}};
  EXPECT_GT(share(objects, besideClock, kWhite), 0.02) << "the count on a level without a clock";
  EXPECT_LT(share(bonus, besideClock, kWhite), 0.005) << "no count beside the clock";

  const Rect arena = referenceScreen();
  const Pixel padLight = [](const unsigned char* p) { return p[2] > 200 && p[1] > 150 && p[0] < 130; };
  const Pixel wood = [](const unsigned char* p) {
    return p[0] > 90 && p[0] > p[1] + 30 && p[1] > p[2] + 25 && p[2] < 90;
  };
  // See-through ice over the sand floor; a bolt of lemon yellow (the coins' gold is redder).
  const Pixel ice = [](const unsigned char* p) { return p[2] > 170 && p[2] > p[1] + 5 && p[1] > p[0] + 25; };
  const Pixel strike = [](const unsigned char* p) {
    return p[0] > 150 && p[1] > 140 && p[2] < 110 && p[0] < p[1] + 25 && p[1] > p[2] + 60;
  };
  std::cout << "pads " << share(objects, arena, padLight) << " / " << share(plain, arena, padLight) << ", wood "
            << share(objects, arena, wood) << " / " << share(plain, arena, wood) << ", ice "
            << share(frozen, arena, ice) << " / " << share(objects, arena, ice) << ", strikes "
            << share(struck, arena, strike) << " / " << share(objects, arena, strike) << std::endl;
  // Layout 20 has two pairs of pads and four props; the tutorial neither.
  EXPECT_GT(share(objects, arena, padLight), share(plain, arena, padLight) + 0.003) << "the pads' blue light";
  EXPECT_GT(share(objects, arena, wood), share(plain, arena, wood) + 0.002) << "the crates";
  EXPECT_GT(share(objects, arena, kGold), 0.002) << "coins";
  EXPECT_GT(share(frozen, arena, ice), share(objects, arena, ice) + 0.01) << "ice round the frozen";
  EXPECT_GT(share(struck, arena, strike), share(objects, arena, strike) + 0.002) << "the strikes";
  // The same frames up to the throw: what changed round the player is the trap.
  EXPECT_GT(changedShare(trap, objects, around({kReferenceWidth / 2, kReferenceHeight / 2}, 300)), 0.005);

  // Each booster's button: its own picture over its name, and used, it goes grey.
  const Pixel ghostSheet = kWhitish;
  const Pixel iceBlue = [](const unsigned char* p) { return p[2] > 220 && p[1] > 180 && p[0] < 190; };
  EXPECT_GT(share(objects, at["Booster1Icon"], ghostSheet), 0.2) << "the ghost";
  EXPECT_GT(share(objects, at["Booster2Icon"], iceBlue), 0.1) << "the snowflake";
  EXPECT_GT(share(objects, at["Booster3Icon"], kGold), 0.1) << "the bolt";
  for (const char* label : {"Booster1Label", "Booster2Label", "Booster3Label"})
    EXPECT_GT(share(objects, at[label], kWhite), 0.05) << label;
  EXPECT_GT(share(objects, at["Booster2"], kPurpleFace), 0.3);
  EXPECT_LT(share(frozen, at["Booster2"], kPurpleFace), 0.05) << "spent";
  EXPECT_GT(share(frozen, at["Booster1"], kPurpleFace), 0.3) << "the others still to buy";
}

}  // namespace
}  // namespace bf::desktop
