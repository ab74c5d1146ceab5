#include "app/desktop/sound/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/audio.h"
#include "sound_test_support.h"
#include "support/test_world.h"

namespace bf {
namespace {

using test::RecordingLog;
using test::ScopedEnv;

// The dummy driver mixes in real time like a sound card and plays nothing.
struct DummyDevice {
  explicit DummyDevice(SdlAudioOptions o = {}) : device((o.log = &log, o)) {}
  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  RecordingLog log;
  SdlAudioDevice device;
};

AudioClip clip(const char* name, double seconds) { return AudioClip{name, seconds}; }

TEST(SdlAudioDevice, OpensAndMakesClipsInTheMixersFormatAndClosesCleanly) {
  {
    DummyDevice d;
    ASSERT_TRUE(d.device.isOpen());
    d.device.playMain(1, AudioClip{"somemp1", 30}, 1, true);
    d.device.playOnce(2, AudioClip{"HitSFX", 0.4}, 1);
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "closed with its sounds still playing";
  int unused = 0;
  EXPECT_EQ(Mix_QuerySpec(&unused, nullptr, nullptr), 0);

  DummyDevice d;
  ASSERT_TRUE(d.device.isOpen());
  EXPECT_FALSE(d.device.fellBack());
  EXPECT_EQ(d.device.driver(), "dummy");
  EXPECT_EQ(d.log.lineCount(), 0u);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  EXPECT_EQ(d.device.format().rate, rate);
  EXPECT_EQ(d.device.format().format, format);
  EXPECT_EQ(d.device.format().channels, channels);

  const AudioClip hit = clip("HitSFX", 0.4);
  d.device.prepare(hit);
  EXPECT_EQ(d.device.preparedFrames("HitSFX"), static_cast<std::size_t>(std::lround(0.4 * rate)));
  d.device.prepare(clip("HitSFX", 0.3));  // registered again, shorter: made again
  EXPECT_EQ(d.device.preparedFrames("HitSFX"), static_cast<std::size_t>(std::lround(0.3 * rate)));
}

// No sound card or a driver that is not there: one line, then silence on dummy.
// The override lasts for that start only: the next device tries the asked driver again.
TEST(SdlAudioDevice, FallsBackToDummyAfterOneLogLine) {
  for (const char* driver : {"no-such-driver", "alsa"}) {
    SCOPED_TRACE(driver);
    ScopedEnv env{"SDL_AUDIODRIVER", driver};
    for (int attempt = 0; attempt < 2; ++attempt) {
      RecordingLog log;
      SdlAudioOptions o;
      o.log = &log;
      SdlAudioDevice device(o);
      ASSERT_TRUE(device.isOpen());
      if (!device.fellBack() && device.driver() == driver) GTEST_SKIP() << "this machine has a sound card";
      EXPECT_TRUE(device.fellBack());
      EXPECT_EQ(device.driver(), "dummy");
      ASSERT_EQ(log.lineCount(), 1u);
      EXPECT_NE(log.lines()[0].find(driver), std::string::npos) << log.lines()[0];
      // It runs on all the same.
      const AudioClip c = clip("WinSFX", 2.5);
      device.playOnce(1, c, 1);
      EXPECT_EQ(device.voicesSounding(), 1);
    }
  }
}

// The mixer is the process's: a second device stays silent and says so,
// and the first plays on.
TEST(SdlAudioDevice, OneMixerAtATime) {
  DummyDevice first;
  RecordingLog log;
  SdlAudioOptions o;
  o.log = &log;
  SdlAudioDevice second(o);
  EXPECT_FALSE(second.isOpen());
  EXPECT_EQ(log.lineCount(), 1u);
  second.playMain(1, AudioClip{"somemp1", 30}, 1, true);
  second.playOnce(1, AudioClip{"HitSFX", 0.4}, 1);
  EXPECT_FALSE(second.mainSounding(1));
  EXPECT_EQ(second.preparedFrames("HitSFX"), 0u);
  first.device.playMain(1, AudioClip{"somemp1", 30}, 1, true);
  EXPECT_TRUE(first.device.mainSounding(1));
}

TEST(SdlAudioDevice, MainClipsPlayPauseResumeAndStopPerSource) {
  DummyDevice d;
  const AudioClip music = clip("somemp1", 20);
  const AudioClip steps = clip("footSFX", 0.5);
  d.device.playMain(1, music, 0.7f, true);
  d.device.playMain(2, steps, 1, true);
  EXPECT_TRUE(d.device.mainSounding(1));
  EXPECT_TRUE(d.device.mainSounding(2));
  EXPECT_NE(d.device.mainChannel(1), d.device.mainChannel(2));

  d.device.pauseMain(1);
  EXPECT_TRUE(d.device.mainPaused(1));
  EXPECT_FALSE(d.device.mainSounding(1));
  EXPECT_TRUE(d.device.mainSounding(2)) << "only that source pauses";
  // One-shots do not take a paused main clip's channel.
  const AudioClip coin = clip("CoinPlus", 0.2);
  const int paused = d.device.mainChannel(1);
  for (int i = 0; i < 40; ++i) d.device.playOnce(3, coin, 1);
  EXPECT_EQ(d.device.mainChannel(1), paused);
  d.device.resumeMain(1);
  EXPECT_TRUE(d.device.mainSounding(1));

  const int before = d.device.mainChannel(1);
  d.device.pauseMain(1);
  d.device.playMain(1, music, 0.7f, true);  // again: from the top, no second copy
  EXPECT_EQ(d.device.mainChannel(1), before);
  EXPECT_TRUE(d.device.mainSounding(1)) << "a new start is not paused";
  d.device.stopMain(1);
  EXPECT_FALSE(d.device.mainSounding(1));
  EXPECT_EQ(d.device.mainChannel(1), -1);
  d.device.pauseMain(1);  // stopped: nothing to pause, nothing breaks
  d.device.resumeMain(1);
  EXPECT_FALSE(d.device.mainSounding(1));
  EXPECT_TRUE(d.device.mainSounding(2));
}

// Content that gives a playing clip a new length does not cut the music off:
// the old sound plays on until its source stops, then it is freed.
TEST(SdlAudioDevice, AClipMadeAgainWhilePlayingPlaysOn) {
  DummyDevice d;
  d.device.playMain(1, clip("somemp1", 20), 1, true);
  const std::size_t before = d.device.preparedFrames("somemp1");
  d.device.prepare(clip("somemp1", 30));
  EXPECT_NE(d.device.preparedFrames("somemp1"), before);
  EXPECT_TRUE(d.device.mainSounding(1));
  EXPECT_EQ(d.device.retiredSounds(), 1u);
  d.device.stopMain(1);
  d.device.playOnce(2, clip("Click", 0.1), 1);
  EXPECT_EQ(d.device.retiredSounds(), 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  d.device.prepare(clip("Click", 0.2));  // over by then: simply replaced
  EXPECT_EQ(d.device.retiredSounds(), 0u);
}

// A main clip that is not looping ends with its clip; the device hears no stop.
TEST(SdlAudioDevice, MainClipPlayedOnceEndsWithItsLength) {
  DummyDevice d;
  const AudioClip jingle = clip("RewardSFX", 0.3);
  d.device.playMain(1, jingle, 1, false);
  EXPECT_TRUE(d.device.mainSounding(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  EXPECT_FALSE(d.device.mainSounding(1));
  EXPECT_EQ(d.device.mainChannel(1), -1);
}

// Both clips are made before the first one-shot starts, as the game makes them when
// they are registered: made on first use inside playMain, the music took 1.7 s under
// ThreadSanitizer (more on a loaded machine), and the 2 s one-shots had run out by then.
TEST(SdlAudioDevice, OneShotsGetMoreChannelsUpToTheLimitAndMusicKeepsOne) {
  SdlAudioOptions o;
  o.voices = 2;
  o.maxVoices = 4;
  DummyDevice d(o);
  const AudioClip hit = clip("HitSFX", 2.0);
  const AudioClip music = clip("somemp2", 20);
  d.device.prepare(hit);
  d.device.prepare(music);
  for (int i = 0; i < 5; ++i) d.device.playOnce(static_cast<std::uint64_t>(10 + i), hit, 1);
  EXPECT_EQ(d.device.voicesSounding(), 4);
  EXPECT_EQ(d.device.droppedOneShots(), 1u);
  d.device.playMain(1, music, 1, true);
  EXPECT_TRUE(d.device.mainSounding(1)) << "the music takes a one-shot's channel";
  EXPECT_EQ(d.device.voicesSounding(), 4);
}

// Muting a source silences what it has sounding and what it starts after,
// which still runs (started all the same, silent); other sources go on.
TEST(SdlAudioDevice, MutingASourceSilencesOnlyThatSource) {
  DummyDevice d;
  const AudioClip music = clip("somemp3", 20);
  const AudioClip steps = clip("footSFX", 0.5);
  d.device.playMain(1, music, 0.5f, true);
  d.device.playMain(2, steps, 1, true);
  const int musicChannel = d.device.mainChannel(1);
  const int stepChannel = d.device.mainChannel(2);
  EXPECT_EQ(Mix_Volume(musicChannel, -1), MIX_MAX_VOLUME / 2);

  d.device.setMuted(1, true);
  EXPECT_EQ(Mix_Volume(musicChannel, -1), 0);
  EXPECT_EQ(Mix_Volume(stepChannel, -1), MIX_MAX_VOLUME);
  const int sounding = d.device.voicesSounding();
  d.device.playOnce(1, clip("Click", 3), 1);
  EXPECT_EQ(d.device.voicesSounding(), sounding + 1);
  for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
    if (c != stepChannel && Mix_Playing(c)) {
      EXPECT_EQ(Mix_Volume(c, -1), 0) << "channel " << c;
    }

  d.device.setMuted(1, false);
  EXPECT_EQ(Mix_Volume(musicChannel, -1), MIX_MAX_VOLUME / 2);
  d.device.playMain(1, music, 0.5f, true);
  EXPECT_EQ(Mix_Volume(d.device.mainChannel(1), -1), MIX_MAX_VOLUME / 2);
}

// Attached to a world's audio, the device makes every registered clip at once
// and each one registered later as it comes; one it never heard of, on first use.
TEST(SdlAudioDevice, MakesEveryClipTheGameNames) {
  DummyDevice d;
  auto world = test::makeWorld();
  Audio& audio = Audio::of(*world);
  audio.addClip("WinSFX", 2.5);
  audio.setDevice(&d.device);
  EXPECT_GT(d.device.preparedFrames("WinSFX"), 0u);
  const AudioClip& late = audio.addClip("CoinPlus", 3);  // long enough to outlast the checks
  EXPECT_GT(d.device.preparedFrames("CoinPlus"), 0u);

  auto& source = world->createObject("SFX").addComponent<AudioSource>();
  source.playOneShot(late);
  EXPECT_EQ(d.device.voicesSounding(), 1);
  const AudioClip unheard = clip("kill_great", 3);
  EXPECT_EQ(d.device.preparedFrames("kill_great"), 0u);
  source.playOneShot(unheard);
  EXPECT_GT(d.device.preparedFrames("kill_great"), 0u);
  EXPECT_EQ(d.device.voicesSounding(), 2);
  audio.setDevice(nullptr);
}

TEST(SdlAudioDevice, MutedStartPlaysEverythingAtVolumeZero) {
  SdlAudioOptions o;
  o.muted = true;
  DummyDevice d(o);
  EXPECT_TRUE(d.device.muted());
  EXPECT_EQ(Mix_MasterVolume(-1), 0);
  d.device.playMain(1, clip("somemp1", 20), 1, true);
  EXPECT_TRUE(d.device.mainSounding(1));
}

}  // namespace
}  // namespace bf
