// The sound settings on the real level scene: what the stored keys give at the
// scene's start, both switches there and back, the music switch going by what
// the music is doing, and music that stays off across levels and launches.
#include "shell/audio_manager.h"

#include <gtest/gtest.h>

#include <optional>

#include "actors/sfx_script.h"
#include "actors/shared_effects.h"
#include "app/game_world.h"
#include "content/game.h"
#include "base/pref_keys.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/ui_button.h"
#include "support/brawlfield_process.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

// Each accessor looks its object up again in the world, so it answers for the scene as it is at
// the time of the call, and a missing object throws instead of giving null. The world is held by
// reference and must outlive this struct.
struct Sound {
  World& w;
  AudioSource& music() { return test::found(shared_effects::musicSource(w), "the music source"); }
  AudioSource& effects() { return test::found(shared_effects::sfxSource(w), "the effects source"); }
  SfxScript& sfx() { return test::found(SfxScript::instanceIn(w), "SfxScript"); }
  AudioManager& manager() { return test::found(w.findComponent<AudioManager>(), "AudioManager"); }
  std::string label(const char* name) {
    return test::componentOf<Text>(test::found(w.find(name), name)).text;
  }
  // A missing key gives nullopt, not a default, so a test can tell a key that was never written
  // from a stored 0.
  std::optional<int> stored(std::string_view key) {
    if (!w.prefs().hasKey(key)) return std::nullopt;
    return w.prefs().getInt(key, -99);
  }
};

// Each case runs in its own fixture, so no key carries over from the one before. With {1, 0} the
// music is stopped under "MUSIC OFF" while the effects stay unmuted under "SOUND ON"; with {2, -1}
// both stay on, as neither value is 1.
TEST(AudioManager, TheStoredKeysSetBothSwitchesWhenTheSceneStarts) {
  struct Case {
    std::optional<int> mute, sfxMute;  // stored before the scene starts; none: missing
    bool musicOff, effectsOff;
  };
  // Only 1 counts as set.
  const Case cases[] = {
      {std::nullopt, std::nullopt, false, false}, {0, 0, false, false}, {1, 0, true, false},
      {0, 1, false, true},                        {1, 1, true, true},   {2, -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mute " << c.mute.value_or(-100) << ", SFXmute " << c.sfxMute.value_or(-100));
    test::GameFixture f;
    // The keys must be written before startLevel, because the scene takes its switches from them
    // as it starts. A nullopt leaves its key unwritten.
    if (c.mute) f.prefs().setInt(keys::mute, *c.mute);
    if (c.sfxMute) f.prefs().setInt(keys::sfxMute, *c.sfxMute);
    f.startLevel();
    Sound s{*f.world};
    EXPECT_EQ(AudioManager::musicMuted(*f.world), c.musicOff);
    EXPECT_EQ(s.music().isPlaying(), !c.musicOff);
    EXPECT_EQ(s.label("Soundtext"), c.musicOff ? "MUSIC OFF" : "MUSIC ON");
    EXPECT_EQ(s.sfx().SFXmute, c.effectsOff);
    EXPECT_EQ(s.effects().mute(), c.effectsOff);
    EXPECT_EQ(s.label("SFXtext"), c.effectsOff ? "SOUND OFF" : "SOUND ON");
    // Reading stores nothing.
    EXPECT_EQ(s.stored(keys::mute), c.mute);
    EXPECT_EQ(s.stored(keys::sfxMute), c.sfxMute);
  }
}

// No key is stored at first, so the switches start on. The first press stores 1 and the second 0:
// the key ends up written, not missing again.
TEST(AudioManager, EachSwitchTwiceComesBackToWhereItStartedAndStoresEveryStep) {
  test::GameFixture f;
  f.startLevel();
  Sound s{*f.world};
  AudioManager& a = s.manager();
  a.MusicTogger();
  EXPECT_FALSE(s.music().isPlaying());
  EXPECT_TRUE(AudioManager::musicMuted(*f.world));
  EXPECT_EQ(s.label("Soundtext"), "MUSIC OFF");
  EXPECT_EQ(s.stored(keys::mute), 1);
  a.MusicTogger();
  EXPECT_TRUE(s.music().isPlaying());
  EXPECT_FALSE(AudioManager::musicMuted(*f.world));
  EXPECT_EQ(s.label("Soundtext"), "MUSIC ON");
  EXPECT_EQ(s.stored(keys::mute), 0);

  a.SFXTogger();
  EXPECT_TRUE(s.sfx().SFXmute);
  EXPECT_TRUE(s.effects().mute());
  EXPECT_EQ(s.label("SFXtext"), "SOUND OFF");
  EXPECT_EQ(s.stored(keys::sfxMute), 1);
  // Muted effects still start, silent.
  s.sfx().ClickSound();
  // Stops the test here if nothing was recorded, since back() on an empty record is undefined.
  ASSERT_FALSE(Audio::of(*f.world).record().empty());
  EXPECT_EQ(Audio::of(*f.world).record().back().clip, "Click");
  EXPECT_TRUE(Audio::of(*f.world).record().back().muted);
  a.SFXTogger();
  EXPECT_FALSE(s.sfx().SFXmute);
  EXPECT_FALSE(s.effects().mute());
  EXPECT_EQ(s.label("SFXtext"), "SOUND ON");
  EXPECT_EQ(s.stored(keys::sfxMute), 0);
  // Neither switch touched the other.
  EXPECT_TRUE(s.music().isPlaying());
}

// Both halves put the stored setting at odds with the music. If the switch merely flipped the
// setting, the first half would store 1 and the second 0; going by isPlaying it stores 0 and 1.
TEST(AudioManager, TheMusicSwitchGoesByWhatTheMusicIsDoing) {
  test::GameFixture f;
  GameManager& gm = f.startLevel();
  Sound s{*f.world};
  // Play paused the music with the setting on: the switch starts it again.
  gm.TapPLay();
  ASSERT_FALSE(s.music().isPlaying());
  s.manager().MusicTogger();
  EXPECT_TRUE(s.music().isPlaying());
  EXPECT_EQ(s.label("Soundtext"), "MUSIC ON");
  EXPECT_EQ(s.stored(keys::mute), 0);
  EXPECT_FALSE(AudioManager::musicMuted(*f.world));

  // Stored off, yet something played the music: the switch pauses it.
  test::GameFixture g;
  g.prefs().setInt(keys::mute, 1);
  g.startLevel();
  Sound t{*g.world};
  // Playing the source directly goes round the manager, so the key still holds 1 when the switch
  // is pressed.
  t.music().play();
  t.manager().MusicTogger();
  EXPECT_FALSE(t.music().isPlaying());
  EXPECT_EQ(t.label("Soundtext"), "MUSIC OFF");
  EXPECT_EQ(t.stored(keys::mute), 1);
}

TEST(AudioManager, TheButtonsOnThePausePanelWorkTheSwitches) {
  test::GameFixture f;
  f.startLevel();
  Sound s{*f.world};
  Input& in = Input::of(*f.world);
  // The panel has to be opened first, and a frame run, before its buttons are tapped. The test
  // takes an empty result from tap as success.
  ASSERT_EQ(in.tap(f.object("TimePause")), std::nullopt);
  f.world->runFrame();
  ASSERT_TRUE(f.object("PausePanel").activeInHierarchy());
  for (const char* button : {"MusicTogger", "SFXTogger"}) {
    ASSERT_EQ(in.tap(f.object(button)), std::nullopt) << button;
    f.world->runFrame();
  }
  EXPECT_EQ(s.label("Soundtext"), "MUSIC OFF");
  EXPECT_EQ(s.label("SFXtext"), "SOUND OFF");
  EXPECT_EQ(s.stored(keys::mute), 1);
  EXPECT_EQ(s.stored(keys::sfxMute), 1);
}

// The level's start asks the class, not a live instance: with no AudioManager
// in the scene at all, music switched off stays off.
TEST(AudioManager, TheLevelsMusicFollowsTheClassWideSwitch) {
  for (bool off : {false, true}) {
    SCOPED_TRACE(off ? "music off" : "music on");
    test::GameFixture f;
    GameManager& gm = f.startLevel();
    Sound s{*f.world};
    // The manager goes only after the level has started, and a frame runs before the lookup that
    // must find none.
    f.world->destroy(s.manager().gameObject());
    f.world->runFrame();
    ASSERT_EQ(f.world->findComponent<AudioManager>(), nullptr);
    // Set on the world's shared state once the instance is gone, so only this value can decide
    // whether the fight track plays.
    f.world->shared<AudioManager>().mute = off;
    gm.TapPLay();
    gm.DoneSelectRole();
    ASSERT_NE(s.music().clip, nullptr);
    // rfind from position 0 matches only at the start of the name, so this checks the prefix and
    // leaves the rest of the track name open.
    EXPECT_EQ(s.music().clip->name.rfind("somemp", 0), 0u) << "the fight track";
    EXPECT_EQ(s.music().isPlaying(), !off);
  }
}

TEST(AudioManager, MusicSwitchedOffStaysOffAcrossLevelsAndLaunches) {
  // Declared before the worlds, so it is destroyed after them and the folder outlasts each world
  // that uses it.
  test::TempDir dir;
  // Every call builds a new world on the same data folder, so settings can pass from one launch to
  // the next only through what was saved there.
  const auto launch = [&] {
    app::GameWorldOptions o;
    o.world = test::testConfig("launch");
    o.world.dataDir = dir.path;
    auto w = app::makeGameWorld(o);
    launchGame(*w);
    while (w->activeScene() != "GameScene" && w->time().realTime < 20) w->runFrame();
    w->runFrames(2);
    return w;
  };
  {
    // This world is destroyed at the end of the block, before the second launch opens the folder.
    auto w = launch();
    Sound s{*w};
    ASSERT_EQ(s.label("Soundtext"), "MUSIC ON");
    s.manager().MusicTogger();
    s.manager().SFXTogger();
  }
  auto w = launch();
  Sound s{*w};
  EXPECT_EQ(s.label("Soundtext"), "MUSIC OFF");
  EXPECT_EQ(s.label("SFXtext"), "SOUND OFF");
  EXPECT_FALSE(s.music().isPlaying());
  EXPECT_TRUE(s.effects().mute());
  GameManager& gm = test::found(GameManager::instanceIn(*w), "GameManager");
  gm.TapPLay();
  gm.DoneSelectRole();
  EXPECT_FALSE(s.music().isPlaying()) << "no fight music";
  // The next level is a fresh load of the scene: still off.
  w->loadScene("GameScene");
  // The same two frames that startLevel runs after a load, so the new scene has started before its
  // labels are read.
  w->runFrames(2);
  Sound next{*w};
  EXPECT_EQ(next.label("Soundtext"), "MUSIC OFF");
  EXPECT_FALSE(next.music().isPlaying());
  EXPECT_TRUE(next.effects().mute());
  test::found(GameManager::instanceIn(*w), "GameManager").TapPLay();
  test::found(GameManager::instanceIn(*w), "GameManager").DoneSelectRole();
  EXPECT_FALSE(next.music().isPlaying());
}

}  // namespace
}  // namespace bf
