/*
 * Checks that a level's music has one owner at a time. The instance found through instanceIn holds
 * the AudioSource of its own object, a second one added to the same world destroys itself as it is
 * added, and starting the level again puts a new instance in place of the old.
 */
#include "actors/bg_script.h"

#include <gtest/gtest.h>

#include "support/game_fixture.h"

namespace bf {
namespace {

using test::GameFixture;

TEST(BgScript, TakesTheSourceOnItsObjectAtLevelStart) {
  GameFixture f;
  f.startLevel();
  BgScript* bg = BgScript::instanceIn(*f.world);
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->Audio.get(), f.object("Audio").getComponent<AudioSource>());
  EXPECT_TRUE(bg->Audio->loop);
}

TEST(BgScript, ASecondMusicSourceRemovesItselfAndTheMusicPlaysOn) {
  GameFixture f;
  f.startLevel();
  BgScript& first = test::found(BgScript::instanceIn(*f.world), "BgScript");
  AudioSource& music = *first.Audio;
  music.clip = Audio::of(*f.world).clip("somemp2");
  music.play();

  GameObject& extra = f.world->createObject("Audio");
  auto& extraSource = extra.addComponent<AudioSource>();
  extraSource.clip = Audio::of(*f.world).clip("somemp1");
  extra.addComponent<BgScript>();
  EXPECT_TRUE(extra.isDestroyed());
  f.world->runFrames(30);

  EXPECT_EQ(BgScript::instanceIn(*f.world), &first);
  EXPECT_TRUE(music.isPlaying());
  for (const SoundPlay& p : Audio::of(*f.world).record()) EXPECT_NE(p.clip, "somemp1");
}

TEST(BgScript, TheNextScenesSourceTakesOver) {
  GameFixture f;
  f.startLevel();
  // A Ref reads as false once its target is gone, so it can be tested after the second startLevel.
  Ref<BgScript> old = BgScript::instanceIn(*f.world);
  f.startLevel();
  EXPECT_FALSE(old);
  BgScript* now = BgScript::instanceIn(*f.world);
  ASSERT_NE(now, nullptr);
  EXPECT_FALSE(now->gameObject().isDestroyed());
  EXPECT_NE(now->Audio.get(), nullptr);
}

}  // namespace
}  // namespace bf
