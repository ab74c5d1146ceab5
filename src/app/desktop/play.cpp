/*
 * Runs a desktop session in one of two ways. runPlay checks the options, opens the output files,
 * the window and the view in that order, then hands over to playScripted or playByHand. In a
 * scripted or benchmark run the script runner drives the frames, and drawing happens in a frame
 * hook that calls ScriptedView::frame. By hand, playByHand makes the world and its loop turns
 * elapsed time into fixed steps. Both ways attach sound and ad screens through the same helpers.
 * Hooks, overlays and callbacks keep bare pointers or references to locals here, so the order of
 * declarations matters.
 */
#include "app/desktop/play.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

#include "app/desktop/ads/ad_screen_painter.h"
#include "app/desktop/ads/ad_screens.h"
#include "app/desktop/desktop_input.h"
#include "app/desktop/frame_view.h"
#include "app/desktop/game_window.h"
#include "app/desktop/png_image.h"
#include "app/desktop/session_recorder.h"
#include "app/desktop/sound/sdl_audio_device.h"
#include "app/desktop/store_url_opener.h"
#include "app/game_world.h"
#include "app/script/json_text.h"
#include "app/script/script_runner.h"
#include "app/script/state_dump.h"
#include "content/game.h"
#include "host/services/desktop_url_opener.h"
#include "host/services/recording_url_opener.h"
#include "host/services/simulated_services.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/renderer.h"
#include "platform/world.h"

namespace bf::desktop {

namespace {

using Clock = std::chrono::steady_clock;

// A real level in play, the largest layout: the benchmark's workload.
constexpr int kBenchLevel = 50;
constexpr double kBenchSettle = 1.0;  // seconds of play before frames count

// The preferences choose the level before the scene starts, and the two taps lead into play. For
// 300 frames the last line asks for 302: the first timed frame has no earlier one to measure from,
// so 300 intervals take at least 301 frames.
std::string benchScript(int frames) {
  return "pref int level " + std::to_string(kBenchLevel) + "\npref int levelNext " + std::to_string(kBenchLevel + 1) +
         "\nstart GameScene\nwait 1\ntap TapPLay\nframes 1\ntap DoneSelectRole\nwait " + std::to_string(kBenchSettle) +
         "\nframes " + std::to_string(frames + 2) + "\n";
}

// Nearest rank, without interpolation. `v` is a copy, so sorting leaves the caller's samples in
// the order they were taken. With four values, p = 0.5 gives 0.5 * 3 + 0.5 = 2, the third
// smallest; an empty list gives 0.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// Stand-ins for fighters in the benchmark: a body, a head, eyes and a blade each,
// in a grid around the arena's middle, so the draw load can be raised at will.
void addCrowd(World& world, int count) {
  GameObject& crowd = world.createObject("BenchCrowd");
  // The side of the smallest square grid that holds `count` figures. For 10 it is 4, so columns
  // run from -2 to 1 and x from -4 to 2. Figure 5 stands in column 1, row 1, at (-2, 0, -2). A
  // count of 0 gives side 0, but the loop that divides by it does not run.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  for (int i = 0; i < count; ++i) {
    GameObject& f = world.createObject("Figure" + std::to_string(i), &crowd);
    f.transform().setPosition({2.0f * static_cast<float>(i % side - side / 2), 0,
                               2.0f * static_cast<float>(i / side - side / 2)});
    const Color c{0.2f + 0.6f * static_cast<float>(i % 5) / 4.0f, 0.3f, 0.8f - 0.5f * static_cast<float>(i % 3) / 2.0f, 1};
    auto part = [&](const char* name, const char* mesh, Color colour, Vec3 at, Vec3 scale) {
      // The parts are children of the figure, so their offsets below are relative to its place in
      // the grid.
      GameObject& g = world.createObject(name, &f);
      g.transform().setLocalPosition(at);
      g.transform().setLocalScale(scale);
      g.addComponent<MeshRenderer>(mesh, Material{name, colour});
    };
    part("Body", "capsule", c, {0, 0.9f, 0}, {0.7f, 0.9f, 0.7f});
    part("Head", "sphere", c, {0, 1.6f, 0}, {0.6f, 0.6f, 0.6f});
    part("Eyes", "cube", Color::black(), {0, 1.65f, 0.3f}, {0.4f, 0.1f, 0.1f});
    part("Blade", "cube", Color::white(), {0.45f, 0.9f, 0.6f}, {0.12f, 0.12f, 0.9f});
  }
}

// Sound through the machine's speakers (a dummy device where there are none).
// The device outlives the world it serves: the caller declares it first.
void attachSound(World& world, const PlayOptions& options, std::optional<SdlAudioDevice>& sound) {
  SdlAudioOptions so;
  so.muted = options.mute;
  so.seed = world.config().seed;
  so.log = &world.log();
  // The device is built in the caller's optional because the world's audio is given its address.
  // Emptying or refilling that optional while the world plays would pull the device away from it.
  sound.emplace(so);
  Audio::of(world).setDevice(&*sound);
}

// The simulated ad network's screens over the interface; `viewer` lengths when
// a person closes them, none when a script's ads end on their own.
std::unique_ptr<AdScreens> attachAdScreens(World& world, FrameView& view, std::optional<AdScreenSettings> viewer) {
  // A world without the simulated services gets no ad screens and no overlay, so callers must
  // expect a null result.
  SimulatedServices* services = world.service<SimulatedServices>();
  if (!services) return nullptr;
  auto screens = std::make_unique<AdScreens>(*services, viewer);
  World* w = &world;
  AdScreens* s = screens.get();
  // The overlay holds bare pointers to the world and to the screens. The view may render only
  // while both exist, so the caller has to keep the returned pointer for as long as it draws.
  view.setOverlay([w, s](UiBatch& batch, const FontAtlas& font) { paintAdScreens(s->view(w->time().realTime), batch, font); });
  return screens;
}

struct Screenshot {
  std::filesystem::path file;
  double at = 0;
  bool taken = false;
};

bool takeScreenshot(GameWindow& window, Screenshot& shot, std::ostream& out, std::ostream& err, double now) {
  // The pixels are read before the window is swapped, since the back buffer's contents are
  // undefined after a swap. Both callers render first and come here next.
  RgbaImage image{window.drawableWidth(), window.drawableHeight(), window.readPixels()};
  std::string error;
  // Marked before the write, so a failed file is reported once and not tried again on the next
  // frame.
  shot.taken = true;
  if (!writePng(shot.file, image, error)) {
    err << "brawlfield: screenshot: " << error << "\n";
    return false;
  }
  out << "screenshot " << shot.file.string() << " at t=" << now << "s (" << image.width << "x" << image.height
      << ")\n";
  return true;
}

// Every frame of a scripted run, drawn; in a benchmark, timed.
struct ScriptedView {
  GameWindow& window;
  FrameView& view;
  std::optional<Screenshot> shot{};
  bool pace = true;
  bool drawing = true;
  bool screenshotFailed = false;
  Clock::time_point started = Clock::now();
  double startReal = -1;
  // Benchmark.
  int benchFrames = 0;
  int benchCrowd = 0;
  bool crowdAdded = false;
  double benchFrom = 0;
  std::vector<double> frameMs{}, drawMs{};
  Clock::time_point lastFrame{};
  std::size_t instances = 0;
  int drawCalls = 0;

  // Called once at the end of each world frame by the hook set in playScripted. Once `drawing` is
  // false it returns at once, and the script goes on without events, drawing or pacing.
  void frame(World& world, std::ostream& out, std::ostream& err) {
    if (!drawing) return;
    if (!window.pumpEvents(nullptr)) {
      drawing = false;  // closed: the script runs on to its end without a window
      return;
    }
    const double now = world.time().realTime;
    // Pacing counts from the world time of the first drawn frame, which need not be zero.
    if (startReal < 0) startReal = now;
    const auto drawStart = Clock::now();
    view.render(world);
    // The small allowance catches a clock that adds up frame times and lands a hair below the
    // requested moment; without it the picture could come one frame late.
    if (shot && !shot->taken && now + 1e-9 >= shot->at) {
      screenshotFailed = !takeScreenshot(window, *shot, out, err, now);
      drawing = false;
      return;
    }
    window.swap();
    // The crowd arrives half a second before timing begins, so the cost of creating its objects
    // stays out of the samples. It is added after this frame's drawing and first shows in a later
    // one.
    if (benchFrames > 0 && !crowdAdded && benchCrowd > 0 && now >= benchFrom - 0.5) {
      addCrowd(world, benchCrowd);
      crowdAdded = true;
    }
    if (benchFrames > 0 && now >= benchFrom) {
      // Software GL queues the work: the frame is over when it is drawn.
      window.gl().Finish();
      const auto end = Clock::now();
      drawMs.push_back(std::chrono::duration<double, std::milli>(end - drawStart).count());
      // A frame's time runs from the end of the previous drawing to the end of this one, so it
      // includes the world's own work. The first timed frame gives a draw time only, which leaves
      // drawMs one entry longer than frameMs.
      if (lastFrame != Clock::time_point{})
        frameMs.push_back(std::chrono::duration<double, std::milli>(end - lastFrame).count());
      lastFrame = end;
      drawCalls = view.lastFrame().drawCalls;
      instances = view.lastFrame().instances;
      if (static_cast<int>(frameMs.size()) >= benchFrames) drawing = false;
    }
    // The deadline is counted from the start, not from the previous frame. After a slow frame the
    // next waits are shorter or absent until the picture has caught up, and small errors do not
    // add up.
    if (pace) std::this_thread::sleep_until(started + std::chrono::duration<double>(now - startReal));
  }
};

int playScripted(const PlayOptions& options, GameWindow& window, FrameView& view, std::ostream& out,
                 std::ostream& err) {
  std::optional<SdlAudioDevice> sound;
  std::unique_ptr<AdScreens> adScreens;
  ScriptedView scripted{window, view};
  if (!options.screenshot.empty()) scripted.shot = Screenshot{options.screenshot, options.screenshotAt};
  // Screenshots and benchmarks run as fast as the machine allows. The moment of a screenshot is
  // read from the world's clock, so it does not depend on pacing.
  scripted.pace = options.screenshot.empty() && options.benchFrames == 0;
  scripted.benchFrames = options.benchFrames;
  scripted.benchCrowd = options.benchCrowd;

  script::RunOptions run;
  run.dataDir = options.dataDir;  // empty: a temporary one, as for `run`
  run.developerMode = options.developerMode;
  run.seed = options.seed;
  // This runs once the script runner has a world to prepare. The lambda and the hook inside it
  // refer to locals of this function, which stay alive because the runner is called further down
  // in the same function.
  run.prepareWorld = [&](World& world) {
    attachSound(world, options, sound);
    adScreens = attachAdScreens(world, view, std::nullopt);
    World* w = &world;
    // At the end of the frame, which runs in the background too: a screen
    // that an ad covers is drawn all the same.
    world.addFrameHook(FrameStep::Cleanup, [&scripted, w, &out, &err] { scripted.frame(*w, out, err); });
  };

  int status = 0;
  // A benchmark goes first: if a script file was named as well, it is not read.
  if (options.benchFrames > 0) {
    // In play from the confirm (about 1 s in) plus the settling time.
    scripted.benchFrom = 1.0 + 2.0 / 60.0 + kBenchSettle;
    script::Script s;
    try {
      s = script::parseScript(benchScript(options.benchFrames), "(benchmark)");
    } catch (const std::exception& e) {
      err << "brawlfield: benchmark script: " << e.what() << "\n";
      return 2;
    }
    status = script::runScript(s, run, out, err);
    // Figures are printed only for a run that succeeded, as a script that stopped early may have
    // left few samples or none.
    if (status == 0) {
      out << "bench: level " << kBenchLevel << ", " << scripted.frameMs.size() << " frames, "
          << window.drawableWidth() << "x" << window.drawableHeight() << ", video " << window.videoDriver()
          << (options.mute ? ", sound off, " : ", sound on, ") << options.benchCrowd << " crowd figures\n";
      out << "bench: median_ms_per_frame=" << percentile(scripted.frameMs, 0.5)
          << " p90_ms_per_frame=" << percentile(scripted.frameMs, 0.9)
          << " median_draw_ms=" << percentile(scripted.drawMs, 0.5) << " draw_calls=" << scripted.drawCalls
          << " instances=" << scripted.instances << "\n";
    }
    return status;
  }
  status = script::runScriptFile(options.script, run, out, err);
  // A screenshot that failed or never came due outranks the script's own status, so the caller
  // sees 2 even when the script passed.
  if (scripted.screenshotFailed) return 2;
  if (scripted.shot && !scripted.shot->taken) {
    err << "brawlfield: the script ended before t=" << scripted.shot->at << "s: no screenshot taken\n";
    return 2;
  }
  return status;
}

int playByHand(const PlayOptions& options, GameWindow& window, FrameView& view, SessionRecorder* recorder,
               std::ofstream* dump, std::ostream& out, std::ostream& err) {
  app::GameWorldOptions worldOptions;
  worldOptions.world.name = "desktop";
  worldOptions.world.seed = options.seed ? *options.seed : std::random_device{}();
  worldOptions.world.dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
  worldOptions.game.developerMode = options.developerMode;
  // Played by hand nothing needs replaying, unless recorded: the services'
  // workers then hand over at fixed points, as in the replay.
  worldOptions.serviceThreading = recorder ? ServiceThreading::Lockstep : ServiceThreading::Free;
  std::error_code ec;
  // A directory that already exists is no error here; `ec` is set only when it cannot be made or
  // reached.
  std::filesystem::create_directories(worldOptions.world.dataDir, ec);
  if (ec) {
    err << "brawlfield: cannot create the data directory " << worldOptions.world.dataDir.string() << ": "
        << ec.message() << "\n";
    return 2;
  }
  std::optional<SdlAudioDevice> sound;  // outlives the world
  auto world = app::makeGameWorld(worldOptions);
  attachSound(*world, options, sound);
  Log* log = &world->log();
  // Remembered on the way, so the state dump lists them as a headless run does.
  world->setService<UrlOpener>(std::make_unique<RecordingUrlOpener>(std::make_unique<StoreUrlOpener>(
      std::make_unique<DesktopUrlOpener>(*log), [log](const std::string& m) { log->error(m); })));
  // The recorder and the state dump both take their starting point before launchGame, so what the
  // launch changes falls after it.
  if (recorder) recorder->begin(*world, options.developerMode, err);
  std::optional<script::StateDump> state;
  if (dump) state.emplace(*world).markStart();
  launchGame(*world);
  DesktopInput input(*world);
  if (recorder) input.setListener([recorder](const FedInput& fed) { recorder->fed(fed); });
  const std::unique_ptr<AdScreens> adScreens = attachAdScreens(
      *world, view, AdScreenSettings{options.interstitialSeconds, options.rewardedSeconds, options.appOpenSeconds});
  if (adScreens) {
    World* w = world.get();
    // Presses are offered to the ad screens with the world's real time. The raw pointer stays
    // valid through the loop, the last place where events are pumped into `input`.
    input.setPressTaker([w, s = adScreens.get()](Vec2 p) { return s->press(p, w->time().realTime); });
  }
  std::optional<Screenshot> shot;
  if (!options.screenshot.empty()) shot = Screenshot{options.screenshot, options.screenshotAt};

  // The loop keeps a debt of real time in `owed` and pays it in whole steps. With a step of 1/60 s
  // and 40 ms owed, two frames run and about 6.7 ms carry over to the next pass.
  const double step = world->config().fixedFrameTime;
  auto last = Clock::now();
  double owed = step;  // the first frame at once
  int status = 0;
  // The driver is asked first, so events it pushes are taken in the same pass. When it returns
  // false the loop ends without pumping again.
  while ((!options.driver || options.driver(*world)) && window.pumpEvents(&input)) {
    const auto now = Clock::now();
    // The cap keeps one long pause, such as a stopped process, from counting as play time in full.
    owed += std::min(std::chrono::duration<double>(now - last).count(), world->config().maxFrameTime);
    last = now;
    if (options.driver) owed = step;  // the driver sets the pace
    int ran = 0;
    // Catch up on real time, but a machine too slow for 60 frames drops the debt.
    for (; owed >= step && ran < 6; ++ran) {
      world->runFrame();
      if (recorder) recorder->frameEnded();
      owed -= step;
    }
    // Six frames in one pass is the limit. Whatever is still owed is forgotten, so the game slows
    // down instead of falling further behind with each pass.
    if (ran == 6) owed = 0;
    // No step is due yet, so the thread rests for a moment and goes back to the events without
    // drawing the same state again.
    if (ran == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    // However many frames ran, the world is drawn once, in its latest state.
    view.render(*world);
    if (shot && world->time().realTime + 1e-9 >= shot->at) {
      status = takeScreenshot(window, *shot, out, err, world->time().realTime) ? 0 : 2;
      // Leaving the loop this way still finishes the recording and writes the dump below.
      break;
    }
    window.swap();
  }
  // The recording is closed before its failure is read, so errors from the last writes count too.
  // A failure here replaces a good status with 2.
  if (recorder) {
    recorder->finish();
    if (recorder->failure().empty())
      out << "recorded the session: brawlfield run" << (options.developerMode ? " --dev" : "") << " --script "
          << options.record.string() << " replays it\n";
    else
      status = 2;
  }
  if (state) {
    *dump << script::jsonText(state->build()) << "\n";
    // Buffered text may fail only when it reaches the file, so it is flushed before the stream is
    // tested.
    dump->flush();
    if (!*dump) {
      err << "brawlfield: writing the state dump " << options.dump.string() << " failed\n";
      status = 2;
    }
  }
  return status;
}

}  // namespace

// A variable that is set but empty counts as missing. With neither of them, the data goes into a
// folder below the current directory.
std::filesystem::path defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "brawlfield";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "brawlfield";
  return std::filesystem::current_path() / "brawlfield-data";
}

bool parseWindowSize(std::string_view text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  auto number = [](std::string_view s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must use up its whole part: "540x960x2" splits at the first x, and "960x2" is
    // refused because reading stops at its x. An empty part is refused as well.
    return ec == std::errc() && p == s.data() + s.size() && v >= 64 && v <= 8192;
  };
  int w = 0, h = 0;
  if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
  // The results are written only after both halves pass, so a refused text leaves the caller's
  // sizes as they were.
  width = w;
  height = h;
  return true;
}

int runPlay(const PlayOptions& given, std::ostream& out, std::ostream& err) {
  PlayOptions options = given;
  std::string error;
  const bool byHand = options.script.empty() && options.benchFrames == 0;
  if (!byHand && (!options.record.empty() || !options.dump.empty())) {
    err << "brawlfield: --record and --dump are for a session played by hand, not with --script or --bench\n";
    return 2;
  }
  // Files that cannot be written are refused before anything is played.
  std::optional<SessionRecorder> recorder;
  // The recorder is created only when a file was asked for; otherwise the optional stays empty and
  // playByHand gets a null pointer.
  if (!options.record.empty() && !recorder.emplace().open(options.record, error)) {
    err << "brawlfield: " << error << "\n";
    return 2;
  }
  std::optional<std::ofstream> dump;
  if (!options.dump.empty()) {
    dump.emplace(options.dump, std::ios::binary | std::ios::trunc);
    if (!*dump) {
      err << "brawlfield: cannot write the state dump " << options.dump.string() << ": " << std::strerror(errno)
          << "\n";
      return 2;
    }
  }
  GameWindow window;
  WindowOptions wo;
  wo.width = options.windowWidth;
  wo.height = options.windowHeight;
  wo.fullscreen = options.fullscreen;
  wo.profile = options.gles ? GlProfile::Es30 : GlProfile::Core33;
  if (!window.open(wo, error)) {
    err << "brawlfield: " << error << "\n";
    return 2;
  }
  // With no display SDL quietly picks its offscreen driver: say which one it is.
  out << "video driver: " << window.videoDriver() << " (" << window.glDescription() << ")\n";
  if (!window.fullscreenNote().empty()) out << window.fullscreenNote() << "\n";
  // Declared after the window so that it is destroyed before the window it draws into.
  FrameView view(window);
  if (!view.init(error)) {
    err << "brawlfield: " << error << "\n";
    return 2;
  }
  if (!options.script.empty() || options.benchFrames > 0) return playScripted(options, window, view, out, err);
  // With a screenshot the run ends by itself at the given moment, so the warning is left out.
  if (window.videoDriver() == "offscreen" && options.screenshot.empty())
    err << "brawlfield: no display: the window is invisible and plays until stopped (Ctrl-C)\n";
  return playByHand(options, window, view, recorder ? &*recorder : nullptr, dump ? &*dump : nullptr, out, err);
}

}  // namespace bf::desktop
