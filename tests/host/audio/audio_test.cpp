#include "platform/audio.h"

#include <gtest/gtest.h>

#include "platform/audio_device.h"
#include "support/test_world.h"

namespace bf {
namespace {

struct Fixture {
  std::unique_ptr<World> w = test::makeWorld();
  Audio& audio = Audio::of(*w);
  const AudioClip& click = audio.addClip("Click", 0.2);
  const AudioClip& music = audio.addClip("somemp1", 2.0);
  AudioSource& sfx = w->createObject("SFX").addComponent<AudioSource>();
  AudioSource& bg = w->createObject("Bg").addComponent<AudioSource>();
};

// A device that writes what it was told.
class FakeDevice final : public AudioDevice {
 public:
  std::vector<std::string> calls;
  void playOnce(std::uint64_t, const AudioClip& c, float v) override {
    calls.push_back("once " + c.name + " " + std::to_string(v).substr(0, 4));
  }
  void playMain(std::uint64_t, const AudioClip& c, float, bool loop) override {
    calls.push_back("main " + c.name + (loop ? " loop" : ""));
  }
  void pauseMain(std::uint64_t) override { calls.push_back("pause"); }
  void resumeMain(std::uint64_t) override { calls.push_back("resume"); }
  void stopMain(std::uint64_t) override { calls.push_back("stop"); }
  void setMuted(std::uint64_t, bool m) override { calls.push_back(m ? "mute" : "unmute"); }
  void clipAdded(const AudioClip& c) override { calls.push_back("clip " + c.name + " " + std::to_string(c.length).substr(0, 3)); }
};

TEST(Audio, OneShotsAreRecordedInOrderWithSourceAndVolume) {
  Fixture f;
  f.sfx.volume = 0.5f;
  f.sfx.playOneShot(f.click, 0.8f);
  f.sfx.setMute(true);
  f.sfx.playOneShot(*f.audio.clip("somemp1"));  // muted: started all the same, silent
  const auto& r = f.audio.record();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].clip, "Click");
  EXPECT_EQ(r[0].source, "SFX");
  EXPECT_FLOAT_EQ(r[0].volume, 0.4f);
  EXPECT_FALSE(r[0].muted);
  EXPECT_EQ(r[1].clip, "somemp1");
  EXPECT_TRUE(r[1].muted);
  EXPECT_FALSE(f.sfx.isPlaying()) << "one-shots do not make the main clip play";
}

TEST(Audio, UnknownClipIsAContentError) {
  Fixture f;
  EXPECT_THROW(f.audio.clip("SpinWheel"), ContentError);
  EXPECT_TRUE(f.audio.hasClip("Click"));
}

TEST(Audio, MainClipPlaysEndsPausesAndResumes) {
  Fixture f;
  f.bg.clip = &f.music;
  f.bg.play();
  EXPECT_TRUE(f.bg.isPlaying());
  f.w->runFor(1.0);
  f.bg.pause();
  EXPECT_FALSE(f.bg.isPlaying());
  f.w->runFor(5.0);  // paused: the clip does not run out meanwhile
  f.bg.play();
  EXPECT_TRUE(f.bg.isPlaying());
  f.w->runFor(0.9);
  EXPECT_TRUE(f.bg.isPlaying());
  f.w->runFor(0.2);
  EXPECT_FALSE(f.bg.isPlaying()) << "a clip that is not looping ends after its length";

  f.bg.loop = true;
  f.bg.play();
  f.w->setTimeScale(0);  // sound runs on real time
  f.w->runFor(10);
  EXPECT_TRUE(f.bg.isPlaying());
  f.bg.gameObject().setActive(false);
  EXPECT_FALSE(f.bg.isPlaying()) << "hiding a source stops it";
}

TEST(Audio, DeviceHearsWhatIsRecorded) {
  Fixture f;
  FakeDevice device;
  f.audio.setDevice(&device);
  device.calls.clear();  // the clips it heard of: DeviceHearsOfEveryClip
  f.bg.clip = &f.music;
  f.bg.loop = true;
  f.bg.play();
  f.bg.pause();
  f.bg.pause();  // not playing: nothing to pause
  f.bg.play();
  f.sfx.setMute(true);
  f.sfx.playOneShot(f.click, 0.5f);
  f.audio.setDevice(nullptr);
  f.bg.stop();
  EXPECT_EQ(device.calls, (std::vector<std::string>{"main somemp1 loop", "pause", "resume", "mute", "once Click 0.50"}));
  EXPECT_EQ(f.audio.record().size(), 5u);
}

// The menu's track paused, then the source given the fight track: play starts
// the new clip from the top, and playing the old one again starts it afresh too.
TEST(Audio, AClipChangedWhilePausedStartsFromTheTop) {
  Fixture f;
  FakeDevice device;
  f.audio.setDevice(&device);
  device.calls.clear();
  const AudioClip& menu = f.audio.addClip("menuTheme", 3.0);
  device.calls.clear();
  f.bg.loop = true;
  f.bg.clip = &menu;
  f.bg.play();
  f.w->runFor(1.0);
  f.bg.pause();
  f.bg.clip = &f.music;
  f.bg.play();
  EXPECT_TRUE(f.bg.isPlaying());
  f.w->runFor(0.5);
  f.bg.pause();
  f.bg.play();  // the same clip: it resumes
  f.audio.setDevice(nullptr);
  EXPECT_EQ(device.calls, (std::vector<std::string>{"main menuTheme loop", "pause", "main somemp1 loop", "pause",
                                                    "resume"}));
  EXPECT_EQ(f.audio.record()[2].kind, SoundPlay::Kind::Play);
  EXPECT_EQ(f.audio.record()[2].clip, "somemp1");
}

// A paused clip that is stopped (its object hidden or unloaded) sounded no
// stop, so the record has none, but the device lets go of its channel.
TEST(Audio, StoppingAPausedClipReleasesItOnTheDevice) {
  Fixture f;
  FakeDevice device;
  f.audio.setDevice(&device);
  device.calls.clear();
  f.bg.clip = &f.music;
  f.bg.loop = true;
  f.bg.play();
  f.bg.pause();
  f.bg.gameObject().setActive(false);
  f.bg.stop();  // already stopped: nothing more
  EXPECT_EQ(device.calls, (std::vector<std::string>{"main somemp1 loop", "pause", "stop"}));
  ASSERT_EQ(f.audio.record().size(), 2u);
  EXPECT_EQ(f.audio.record().back().kind, SoundPlay::Kind::Pause);
  f.audio.setDevice(nullptr);
}

// A device gets its sounds ready ahead of the first play: it hears of the clips
// there are when attached, of each one registered later, and of a new length.
TEST(Audio, DeviceHearsOfEveryClip) {
  Fixture f;
  FakeDevice device;
  f.audio.setDevice(&device);
  f.audio.addClip("HitSFX", 0.3);
  f.audio.addClip("HitSFX", 0.3);  // the same again: nothing new
  f.audio.addClip("HitSFX", 0.4);
  f.audio.setDevice(nullptr);
  f.audio.addClip("CoinPlus", 0.2);
  EXPECT_EQ(device.calls, (std::vector<std::string>{"clip Click 0.2", "clip somemp1 2.0", "clip HitSFX 0.3",
                                                    "clip HitSFX 0.4"}));
}

}  // namespace
}  // namespace bf
