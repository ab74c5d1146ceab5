// A session played by hand in the window (SDL events pushed into the real
// play loop, on the offscreen driver) is recorded as it goes, replayed
// headless, and the two ends are compared: the same state, to the byte.
#include "app/desktop/session_recorder.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/desktop/play.h"
#include "app/script/script.h"
#include "app/script/script_runner.h"
#include "host/services/simulated_services.h"
#include "host/sqlite_pref_store.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "support/brawlfield_process.h"
#include "support/test_world.h"

#include <SDL.h>

namespace bf::desktop {
namespace {

namespace fs = std::filesystem;

std::string text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reference pixels to the pixels of the 540 x 960 window: half scale, rows from the top.
Vec2 windowPoint(Vec2 reference) { return {reference.x / 2, (kReferenceHeight - reference.y) / 2}; }

void pushMouse(Uint32 type, Vec2 at) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = static_cast<int>(at.x), e.motion.y = static_cast<int>(at.y), e.motion.which = 0;
  } else {
    e.button.x = static_cast<int>(at.x), e.button.y = static_cast<int>(at.y), e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
  }
  SDL_PushEvent(&e);
}

void pushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

void pushFocus(bool gained) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
}

// The ad screens' close button, in window pixels.
const Vec2 kAdClose = windowPoint({kReferenceWidth - 115, kReferenceHeight - 115});

std::optional<Vec2> tappableCentre(World& w, const char* name) {
  GameObject* g = w.find(name);
  if (!g || Input::whyNotTappable(*g)) return std::nullopt;
  return windowPoint(test::componentOf<RectTransform>(*g).screenRect().center());
}

// A person at the window: steps taken in order, each once its moment has
// come, as SDL events pushed before the frame they act in. Like any viewer it
// closes an interstitial or an app-open ad once it can.
class Hand {
 public:
  struct Step {
    const char* what;
    std::function<bool(World&)> ready;  // besides `wait` frames after the step before
    std::function<void(World&)> act;
    int wait = 0;
    bool onAnAd = false;  // acts on a full-screen ad; every other step waits for the game to be in front
  };

  explicit Hand(std::vector<Step> steps) : steps_(std::move(steps)) {}

  bool operator()(World& w) {
    ++frame_;
    if (frame_ > kMaxFrames) return false;
    SimulatedServices& s = test::found(w.service<SimulatedServices>());
    const auto ad = s.ads.onScreen();
    const bool fullScreenUp = ad || s.appOpen.adOnScreen();
    if ((ad && ad->format == MediatedFormat::Interstitial && s.ads.viewerCanClose()) ||
        (s.appOpen.adOnScreen() && s.appOpen.secondsLeft().value_or(1) <= 0)) {
      pushMouse(SDL_MOUSEBUTTONDOWN, kAdClose);
      pushMouse(SDL_MOUSEBUTTONUP, kAdClose);
      ++adsClosed_;
      return true;
    }
    if (next_ == steps_.size()) return false;
    const Step& step = steps_[next_];
    if (frame_ - lastStep_ < step.wait || (fullScreenUp && !step.onAnAd) || (step.ready && !step.ready(w))) return true;
    step.act(w);
    lastStep_ = frame_;
    ++next_;
    return true;
  }

  bool finished() const { return next_ == steps_.size(); }
  const char* waitingFor() const { return finished() ? "nothing" : steps_[next_].what; }
  int adsClosed() const { return adsClosed_; }

  static constexpr int kMaxFrames = 5000;

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  int frame_ = 0;
  int lastStep_ = 0;
  int adsClosed_ = 0;
};

// Presses the named button when it can be pressed, and lifts the finger on it two frames later.
std::vector<Hand::Step> pressAndLift(const char* name) {
  auto at = std::make_shared<Vec2>();
  return {{name, [name, at](World& w) { return tappableCentre(w, name).has_value(); },
           [name, at](World& w) {
             *at = *tappableCentre(w, name);
             pushMouse(SDL_MOUSEBUTTONDOWN, *at);
           }},
          {name, nullptr, [at](World&) { pushMouse(SDL_MOUSEBUTTONUP, *at); }, 2}};
}

std::vector<Hand::Step> session() {
  std::vector<Hand::Step> steps;
  auto add = [&](std::vector<Hand::Step> more) { steps.insert(steps.end(), more.begin(), more.end()); };
  auto then = [&](const char* what, int wait, std::function<void(World&)> act) {
    steps.push_back({what, nullptr, std::move(act), wait});
  };
  add(pressAndLift("TapPLay"));
  // A role offered for a video: the video is closed early, so the role stays.
  add(pressAndLift("S1"));
  steps.push_back({"the rewarded video, closed early",
                   [](World& w) {
                     const auto ad = test::found(w.service<SimulatedServices>()).ads.onScreen();
                     return ad && ad->format == MediatedFormat::Rewarded && w.time().realTime - ad->shownAt > 0.3;
                   },
                   [](World&) {
                     pushMouse(SDL_MOUSEBUTTONDOWN, kAdClose);
                     pushMouse(SDL_MOUSEBUTTONUP, kAdClose);
                   },
                   0, true});
  add(pressAndLift("DoneSelectRole"));
  // A drag on the joystick, low on the screen, then a swing as the finger lifts.
  const Vec2 base{270, 780};
  then("the joystick's press", 30, [=](World&) { pushMouse(SDL_MOUSEBUTTONDOWN, base); });
  for (int i = 1; i <= 4; ++i)
    then("the joystick's drag", 3, [=](World&) {
      pushMouse(SDL_MOUSEMOTION, {base.x + 9.0f * static_cast<float>(i), base.y - 4.0f * static_cast<float>(i)});
      pushMouse(SDL_MOUSEMOTION, {base.x + 10.0f * static_cast<float>(i), base.y - 5.0f * static_cast<float>(i)});
    });
  then("the joystick's lift", 40, [=](World&) { pushMouse(SDL_MOUSEBUTTONUP, {base.x + 40, base.y - 20}); });
  // The keys: steering, a swing, pausing and resuming.
  then("W down", 10, [](World&) { pushKey(SDL_KEYDOWN, SDLK_w); });
  then("D down", 10, [](World&) { pushKey(SDL_KEYDOWN, SDLK_d); });
  then("W and D up", 20, [](World&) {
    pushKey(SDL_KEYUP, SDLK_w);
    pushKey(SDL_KEYUP, SDLK_d);
  });
  then("Space", 5, [](World&) {
    pushKey(SDL_KEYDOWN, SDLK_SPACE);
    pushKey(SDL_KEYUP, SDLK_SPACE);
  });
  then("Escape: pause", 10, [](World&) { pushKey(SDL_KEYDOWN, SDLK_ESCAPE); });
  then("Escape: resume", 20, [](World&) {
    pushKey(SDL_KEYUP, SDLK_ESCAPE);
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  });
  then("Escape up", 1, [](World&) { pushKey(SDL_KEYUP, SDLK_ESCAPE); });
  // The window loses the focus and gets it back.
  then("focus lost", 10, [](World&) { pushFocus(false); });
  then("focus back", 15, [](World&) { pushFocus(true); });
  then("the end", 40, [](World&) {});
  return steps;
}

// The top-level sections in which two dumps differ, for the failure message.
std::string differences(const std::string& a, const std::string& b) {
  const auto ja = nlohmann::json::parse(a, nullptr, false), jb = nlohmann::json::parse(b, nullptr, false);
  if (ja.is_discarded() || jb.is_discarded()) return "(not both JSON)";
  std::string out;
  for (const auto& [key, value] : ja.items())
    if (!jb.contains(key) || jb[key] != value) out += " " + key;
  return out.empty() ? "(none by section)" : out;
}

TEST(DesktopUi, ASessionRecordedInTheWindowReplaysHeadlessToTheSameState) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::TempDir dir;
  const fs::path data = dir.path / "data";
  // Progress from earlier play, and a remote value fetched then: the
  // recording starts from them, the replay's fresh data directory holds none.
  {
    auto store = SqlitePrefStore::open(data / "prefs.sqlite", nullptr);
    store->setInt("coin", 1234);
    store->setFloat("volume of \"all\"", 0.3f);
    store->setString("# note", "said \"hi\"\\ then left");
  }
  std::ofstream(data / "remote_config_active.json") << R"({"values": {"TimeCheck": "40"}})";

  PlayOptions options;
  options.dataDir = data;
  options.seed = 11;
  options.mute = true;
  options.rewardedSeconds = 2;  // closed after 0.3 s: early
  options.interstitialSeconds = 0.5;
  options.appOpenSeconds = 0.5;
  options.record = dir.path / "session.script";
  options.dump = dir.path / "window.json";
  Hand hand(session());
  options.driver = [&hand](World& w) { return hand(w); };
  std::ostringstream out, err;
  ASSERT_EQ(runPlay(options, out, err), 0) << err.str();
  ASSERT_TRUE(hand.finished()) << "the session stopped waiting for " << hand.waitingFor();
  EXPECT_GE(hand.adsClosed(), 1) << "the first launch's app-open ad";

  const std::string recording = text(options.record);
  if (std::getenv("BF_KEEP_RECORDING")) std::ofstream(std::getenv("BF_KEEP_RECORDING")) << recording;
  // What the person did is in it, as the language says it.
  for (const char* line : {"seed 11\n", "pref int coin 1234\n", "pref float \"volume of \\\"all\\\"\" 0.30000001192092896\n",
                           "pref string \"# note\" \"said \\\"hi\\\"\\\\ then left\"\n",
                           "remote active TimeCheck \"40\"\n", "\nstart\n", "# TapPLay\n", "# S1\n",
                           "ads rewarded outcome close\n", "\npointer move ", "\npointer up ", "\nstick 0 1\n",
                           "\nstick 0.7071067690849304 0.7071067690849304\n", "\nstick rest\n", "\nkey Space\n",
                           "\nrelease\n", "\ntap TimePause\n", "\ntap TimeResume\n", "\napp pause\n", "\napp resume\n",
                           "\ndump\n"})
    EXPECT_NE(recording.find(line), std::string::npos) << "no '" << line << "' in\n" << recording;
  EXPECT_NE(recording.find("# an app-open ad, closed after"), std::string::npos) << recording;

  const std::string window = text(options.dump);
  std::ostringstream replayed, replayErr;
  ASSERT_EQ(script::runScriptFile(options.record, {}, replayed, replayErr), script::kRunPassed) << replayErr.str();
  EXPECT_EQ(replayed.str(), window) << "differs in" << differences(replayed.str(), window) << "\n" << recording;

  // The session did what it set out to: a level in play, the video shown and
  // closed early (no reward: the role is the one the level started with).
  const auto state = nlohmann::json::parse(window);
  EXPECT_GT(state["frame"].get<int>(), 600);
  bool rewardedShown = false;
  for (const auto& call : state["ads"])
    rewardedShown = rewardedShown || (call["format"] == "rewarded" && call["op"] == "show");
  EXPECT_TRUE(rewardedShown);
  EXPECT_EQ(state["objects"]["GamePlayUI"]["active"], true);
}

}  // namespace
}  // namespace bf::desktop
