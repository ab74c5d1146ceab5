/*
 * Checks that a particle effect's playing state and its log agree over stops, restarts and
 * reactivation, and that materials and sky settings stay with their renderer and world.
 */
#include <gtest/gtest.h>

#include "platform/particle_system.h"
#include "platform/render_settings.h"
#include "platform/renderer.h"
#include "support/test_world.h"

namespace bf {
namespace {

TEST(ParticleSystem, PlaysForItsDurationStopsAndRestarts) {
  auto w = test::makeWorld();
  GameObject& fx = w->createObject("HitFx");
  auto& ps = fx.addComponent<ParticleSystem>();  // plays on awake
  ps.duration = 0.5;
  EXPECT_TRUE(ps.isPlaying());
  w->runFor(0.3);
  ps.stop();
  EXPECT_FALSE(ps.isPlaying());
  ps.play();
  // 0.3 s ran before the stop, so a resumed effect would pass its 0.5 s here.
  w->runFor(0.3);
  EXPECT_TRUE(ps.isPlaying()) << "a restart runs the whole duration again";
  w->runFor(0.3);
  EXPECT_FALSE(ps.isPlaying());
  fx.setActive(false);
  fx.setActive(true);  // a replayed effect plays again
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.plays(), 3);
  const auto& ev = ParticleLog::of(*w).events;
  // Play, stop, play, play: running out by itself logs nothing, nor does hiding the ended effect.
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_TRUE(ev[0].play);
  EXPECT_FALSE(ev[1].play);
  EXPECT_EQ(ev[1].object, "HitFx");
}

TEST(Rendering, MaterialsSwapAndTheSkyIsPerWorld) {
  auto w = test::makeWorld();
  auto& r = w->createObject("body").addComponent<MeshRenderer>("capsule", Material{"Skin3", Color{1, 0, 0, 1}});
  // A copy, not a reference, so it still holds the old material after the swap.
  const Material saved = r.material();
  r.setMaterial({"Translucent", Color{1, 1, 1, 0.4f}});
  EXPECT_EQ(r.material().name, "Translucent");
  r.setMaterial(saved);
  EXPECT_EQ(r.material(), (Material{"Skin3", Color{1, 0, 0, 1}}));

  RenderSettings::of(*w).sky = {"sky3", Color::black()};
  auto other = test::makeWorld();
  EXPECT_EQ(RenderSettings::of(*w).sky.name, "sky3");
  EXPECT_NE(RenderSettings::of(*other).sky.name, "sky3");
}

}  // namespace
}  // namespace bf
