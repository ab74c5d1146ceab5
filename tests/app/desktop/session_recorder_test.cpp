// A session played by hand in the window (SDL events pushed into the real
// play loop, on the offscreen driver) is recorded as it goes, replayed
// headless, and the two ends are compared: the same state, to the byte.
#include "app/desktop/session_recorder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/desktop/play.h"
#include "app/game_world.h"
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

// Where two dumps part: the sections that differ, and the first difference
// of the ads' list (the moments of every ad request), for the failure message.
std::string differences(const std::string& a, const std::string& b) {
  const auto ja = nlohmann::json::parse(a, nullptr, false), jb = nlohmann::json::parse(b, nullptr, false);
  if (ja.is_discarded() || jb.is_discarded()) return "(not both JSON)";
  std::string out;
  for (const auto& [key, value] : ja.items())
    if (!jb.contains(key) || jb[key] != value) out += " " + key;
  const auto& adsA = ja["ads"];
  const auto& adsB = jb["ads"];
  for (std::size_t i = 0; i < std::max(adsA.size(), adsB.size()); ++i) {
    const std::string x = i < adsA.size() ? adsA[i].dump() : "(none)", y = i < adsB.size() ? adsB[i].dump() : "(none)";
    if (x != y) return out + "\nads." + std::to_string(i) + ": " + x + "\n   against " + y;
  }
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
  // What the person did is in it, as the language says it.
  for (const char* line : {"seed 11\n", "pref int coin 1234\n",
                           "pref float \"volume of \\\"all\\\"\" 0.30000001192092896\n",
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

// A recorder on a world of the game's, without a window or a launch: its
// lines as they reach the file, for what a replay can only take from them.
struct Recording {
  test::TempDir dir;
  std::unique_ptr<World> world;
  SessionRecorder recorder;
  std::ostringstream err;

  explicit Recording(const std::function<void(SqlitePrefStore&)>& stored = {}) {
    app::GameWorldOptions o;
    o.world = test::testConfig("recorded");
    o.world.dataDir = dir.path / "data";
    if (stored) stored(*SqlitePrefStore::open(o.world.dataDir / "prefs.sqlite", nullptr));
    world = app::makeGameWorld(o);
    std::string error;
    EXPECT_TRUE(recorder.open(dir.path / "r.script", error)) << error;
    recorder.begin(*world, false, err);
  }
  SimulatedServices& services() { return test::found(world->service<SimulatedServices>()); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world->runFrame();
      recorder.frameEnded();
    }
  }
  std::string file() { return text(dir.path / "r.script"); }
};

// Stored texts and keys of every awkward shape come back from the recording as they were.
TEST(SessionRecorder, StoredValuesReadBackFromTheScriptAsTheyWere) {
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"plain", "word"},          {"two words", "a b"},        {"#hash", "# not a comment"},
      {"ends\\", "ends in \\"}, {"\"quoted\"", "say \"hi\""}, {"empty", ""},
      {"tab\tkey", "tab\there"},  {"x\"y", "\\\""}};
  Recording r([&](SqlitePrefStore& s) {
    for (const auto& [k, v] : texts) s.setString(k, v);
    s.setInt("int", -2147483647 - 1);
    s.setFloat("float", 0.1f);
    s.setString("lines", "one\ntwo");
  });
  r.frames(1);
  r.recorder.finish();
  const std::string file = r.file();
  EXPECT_NE(r.err.str().find("leaves out the stored value 'lines'"), std::string::npos) << r.err.str();
  const script::Script script = script::parseScript(file, "r.script");
  std::map<std::string, std::string> readTexts;
  std::optional<int> readInt;
  std::optional<float> readFloat;
  for (const script::Command& c : script.commands) {
    if (const auto* p = c.as<script::cmd::PrefString>()) readTexts[p->key] = p->value;
    if (const auto* p = c.as<script::cmd::PrefInt>()) readInt = p->value;
    if (const auto* p = c.as<script::cmd::PrefFloat>()) readFloat = p->value;
  }
  EXPECT_EQ(readTexts, (std::map<std::string, std::string>(texts.begin(), texts.end()))) << file;
  EXPECT_EQ(readInt, -2147483647 - 1);
  EXPECT_EQ(readFloat, 0.1f);
}

// An ad's outcome and length land before the frame that asked for it, even a
// frame with no line of its own (a `frames` line was just written): a video
// closed early or watched to its end, and an interstitial.
TEST(SessionRecorder, AnAdsOutcomeAndLengthGoBeforeTheFrameThatAskedForIt) {
  struct Case {
    MediatedFormat format;
    double length;  // of its countdown
    std::string lines;
  };
  const Case cases[] = {
      {MediatedFormat::Rewarded, 1.0,
       "# a rewarded video (offer), closed early after 0.17 s\nads rewarded outcome close\nads duration "},
      {MediatedFormat::Rewarded, 0.1,
       "# a rewarded video (offer), watched, closed after 0.17 s\nads rewarded outcome watch\nads duration "},
      {MediatedFormat::Interstitial, 0.1, "# an interstitial (offer), closed after 0.17 s\nads duration "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Recording r;
    SimAdMediation& ads = r.services().ads;
    const bool rewarded = c.format == MediatedFormat::Rewarded;
    ads.setViewerControlled(true);
    ads.setAdDuration(c.format, c.length);
    ads.initialize();
    r.frames(10);
    if (rewarded) ads.loadRewarded("unit");
    else ads.loadInterstitial("unit");
    r.frames(SessionRecorder::kIdleFramesPerLine - 10);  // the frames line is written here
    if (rewarded) ads.showRewarded("unit", "offer", std::nullopt);
    else ads.showInterstitial("unit", "offer", std::nullopt);
    r.frames(11);
    ASSERT_TRUE(ads.onScreen().has_value());
    ASSERT_TRUE(ads.closeByViewer());  // 10 frames after it came up
    r.frames(5);
    EXPECT_FALSE(ads.onScreen().has_value());
    r.recorder.finish();
    const std::string file = r.file();
    const std::string setUp = "\nframes 60\n" + c.lines;
    const auto at = file.find(setUp);
    ASSERT_NE(at, std::string::npos) << file;
    // Up from frame 61, gone in frame 72: half a frame short of 11 frames.
    const double length = std::stod(file.substr(at + setUp.size()));
    EXPECT_NEAR(length, 11.0 / 60 - 1.0 / 120, 1e-9) << file;
    EXPECT_NE(file.find("\nframes 16\ndump\n"), std::string::npos) << file;
  }
}

// Refused before a window opens: nothing is played that could not be kept.
TEST(PlayRecording, FilesThatCannotBeWrittenOrOptionsThatDoNotFitAreRefusedAtStart) {
  test::TempDir dir;
  const std::string script = (dir.path / "s.script").string();
  std::ofstream(script) << "start\nframes 1\n";
  const std::string kept = (dir.path / "kept.script").string();
  std::ofstream(kept) << "what was there\n";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"play", "--record", "/no-such-dir/x.script"}, "cannot write the recording /no-such-dir/x.script: "},
      {{"play", "--dump", "/no-such-dir/x.json"}, "cannot write the state dump /no-such-dir/x.json: "},
      {{"play", "--record", kept, "--script", script}, "--record and --dump are for a session played by hand"},
      {{"play", "--dump", kept, "--bench", "5"}, "--record and --dump are for a session played by hand"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args[2]);
    const test::ProcessResult r = test::runBrawlfield(c.args, {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("video driver:"), std::string::npos) << "a window opened: " << r.output;
  }
  EXPECT_EQ(text(kept), "what was there\n") << "a refused run emptied a file";
}

// Killed while it plays: what the file holds by then is a script that replays.
TEST(PlayRecording, ASessionKilledMidwayLeavesAScriptThatReplays) {
  test::TempDir dir;
  const fs::path file = dir.path / "killed.script";
  std::vector<std::string> args = {test::brawlfieldExecutable().string(), "play", "--record", file.string(),
                                   "--data-dir", (dir.path / "data").string(), "--seed", "4", "--mute"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("SDL_", 0) != 0 && std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) vars.emplace_back(*e);
  for (const char* v : {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"})
    vars.emplace_back(v);
  std::vector<char*> envp;
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&files);
  // A second of play is written down once it has run (the window plays in real time).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (text(file).find("\nframes ") == std::string::npos && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  ASSERT_TRUE(WIFSIGNALED(status)) << "it ended before the kill";

  const std::string recording = text(file);
  ASSERT_NE(recording.find("\nframes "), std::string::npos) << recording;
  EXPECT_EQ(recording.back(), '\n') << "a line cut short:\n" << recording;
  EXPECT_EQ(recording.find("\ndump\n"), std::string::npos) << "no end was written, yet it has one";
  script::RunOptions run;
  run.dumpOnExit = true;
  std::ostringstream out, err;
  ASSERT_EQ(script::runScriptFile(file, run, out, err), script::kRunPassed) << err.str() << recording;
  const auto state = nlohmann::json::parse(out.str());
  EXPECT_GE(state["frame"].get<int>(), SessionRecorder::kIdleFramesPerLine) << recording;
}

}  // namespace
}  // namespace bf::desktop
