// The desktop's sound end to end: a real fight in a game world, mixed by SDL's
// disk driver into a file of raw samples that the test then reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/desktop/sound/pcm_format.h"
#include "app/desktop/sound/sdl_audio_device.h"
#include "app/game_world.h"
#include "content/game.h"
#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/world.h"
#include "sound_test_support.h"

namespace bf {
namespace {

using test::RecordingLog;
using test::rmsOf;
using test::ScopedEnv;

std::filesystem::path recordingPath(const char* name) {
  return std::filesystem::temp_directory_path() /
         ("bf_sound_" + std::to_string(::getpid()) + "_" + name + ".raw");
}

// The first channel of the file, as floats.
std::vector<float> readRecording(const std::filesystem::path& file, const sound::PcmFormat& f) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto frame = static_cast<std::size_t>(f.bytesPerFrame());
  std::vector<float> out;
  for (std::size_t at = 0; at + frame <= bytes.size(); at += frame) out.push_back(sound::devicePcmSample(&bytes[at], f.format));
  return out;
}

// Frames run no faster than the wall clock, so the mixer hears each sound for
// as long as the game means it to last.
void runPaced(World& w, double seconds) {
  const auto wallStart = std::chrono::steady_clock::now();
  const double start = w.time().realTime;
  while (w.time().realTime < start + seconds) {
    w.runFrames(1);
    std::this_thread::sleep_until(wallStart + std::chrono::duration<double>(w.time().realTime - start));
  }
}

void tap(World& w, const char* name) {
  GameObject* button = w.find(name);
  ASSERT_NE(button, nullptr) << name;
  const auto refused = Input::of(w).tap(*button);
  ASSERT_FALSE(refused) << name << ": " << *refused;
}

struct FightHeard {
  std::vector<SoundPlay> plays;
  int voicesMidFight = 0;
  std::vector<std::string> contentErrors;
};

// Into a level as a player would: play, confirm the role, run, lift to swing.
FightHeard playAFight(SdlAudioDevice& device) {
  FightHeard heard;
  app::GameWorldOptions options;
  options.world.name = "sound";
  options.world.logToConsole = false;
  std::unique_ptr<World> world = app::makeGameWorld(options);
  Audio::of(*world).setDevice(&device);
  launchGame(*world);
  // The loading screen, as fast as it goes, then a moment of the menu.
  while (world->activeScene() != "GameScene" && world->time().realTime < 20) world->runFrame();
  world->runFor(1);
  tap(*world, "TapPLay");
  runPaced(*world, 0.5);
  tap(*world, "DoneSelectRole");
  Input::of(*world).holdStick(0, 1);
  runPaced(*world, 1.0);
  heard.voicesMidFight = device.voicesSounding();
  Input::of(*world).releaseStick();  // the swing, and its hit sound
  runPaced(*world, 0.8);
  heard.plays = Audio::of(*world).record();
  heard.contentErrors = world->contentErrors();
  world.reset();
  return heard;
}

bool played(const FightHeard& h, SoundPlay::Kind kind, std::string_view clipPrefix) {
  return std::any_of(h.plays.begin(), h.plays.end(), [&](const SoundPlay& p) {
    return p.kind == kind && p.clip.compare(0, clipPrefix.size(), clipPrefix) == 0;
  });
}

struct DiskRecording {
  explicit DiskRecording(const char* name) : file(recordingPath(name)) {}
  ~DiskRecording() { std::filesystem::remove(file); }
  std::filesystem::path file;
  ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
  ScopedEnv target{"SDL_DISKAUDIOFILE", file.string()};
};

TEST(FightRecording, TheFightIsHeard) {
  DiskRecording rec("heard");
  RecordingLog log;
  sound::PcmFormat format;
  FightHeard heard;
  {
    SdlAudioOptions o;
    o.log = &log;
    SdlAudioDevice device(o);
    ASSERT_TRUE(device.isOpen());
    ASSERT_EQ(device.driver(), "disk");
    EXPECT_EQ(log.lineCount(), 0u);
    format = device.format();
    heard = playAFight(device);
    EXPECT_GT(heard.voicesMidFight, 0);
  }  // closing the device writes out the file
  EXPECT_TRUE(heard.contentErrors.empty()) << heard.contentErrors.front();
  EXPECT_TRUE(played(heard, SoundPlay::Kind::Play, "somemp")) << "the fight music";
  EXPECT_TRUE(played(heard, SoundPlay::Kind::OneShot, "HitSFX")) << "the swing";

  const std::vector<float> pcm = readRecording(rec.file, format);
  ASSERT_GT(pcm.size(), static_cast<std::size_t>(format.rate)) << "a second or more was mixed";
  const double overall = rmsOf(pcm);
  double loudest = 0;
  const auto window = static_cast<std::size_t>(format.rate / 10);
  for (std::size_t at = 0; at + window <= pcm.size(); at += window) loudest = std::max(loudest, rmsOf(pcm, at, at + window));
  RecordProperty("rms", std::to_string(overall));
  EXPECT_GT(overall, 0.02);
  EXPECT_GT(loudest, 0.06);
}

TEST(FightRecording, AMutedDeviceWritesSilence) {
  DiskRecording rec("muted");
  sound::PcmFormat format;
  FightHeard heard;
  {
    SdlAudioOptions o;
    o.muted = true;
    SdlAudioDevice device(o);
    ASSERT_TRUE(device.isOpen());
    ASSERT_EQ(device.driver(), "disk");
    format = device.format();
    heard = playAFight(device);
    EXPECT_GT(heard.voicesMidFight, 0) << "the sounds run, silently";
  }
  EXPECT_TRUE(played(heard, SoundPlay::Kind::OneShot, "HitSFX"));
  const std::vector<float> pcm = readRecording(rec.file, format);
  ASSERT_GT(pcm.size(), static_cast<std::size_t>(format.rate));
  EXPECT_EQ(std::count_if(pcm.begin(), pcm.end(), [](float x) { return x != 0; }), 0);
}

}  // namespace
}  // namespace bf
