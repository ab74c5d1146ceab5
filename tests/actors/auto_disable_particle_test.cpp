#include "actors/auto_disable_particle.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace bf {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct EffectFixture {
  // Built from a template, as content makes effects: `t` is set before the first showing starts its wait.
  explicit EffectFixture(float t) : world(test::makeWorld()) {
    world->registerTemplate("Spark", [t](GameObject& root) { root.addComponent<AutoDisableParticle>().t = t; });
    effect = world->instantiate("Spark");
  }
  void runSeconds(double s) { world->runFrames(static_cast<int>(s / kFrame + 0.5)); }
  std::unique_ptr<World> world;
  GameObject* effect = nullptr;
};

TEST(AutoDisableParticle, HidesItsObjectTSecondsAfterEachShowing) {
  for (double t : {0.25, 1.0, 3.0}) {
    EffectFixture f(static_cast<float>(t));  // created shown: the first wait starts now
    for (int showing = 0; showing < 2; ++showing) {
      f.runSeconds(t - 2 * kFrame);
      EXPECT_TRUE(f.effect->activeSelf()) << t << " showing " << showing;
      f.runSeconds(3 * kFrame);
      EXPECT_FALSE(f.effect->activeSelf()) << t << " showing " << showing;
      f.runSeconds(1);  // stays hidden until shown again
      EXPECT_FALSE(f.effect->activeSelf());
      f.effect->setActive(true);
    }
  }
}

TEST(AutoDisableParticle, RunsOnTheGameClock) {
  EffectFixture f(0.5f);
  f.runSeconds(0.25);
  f.world->setTimeScale(0);
  f.runSeconds(5);
  EXPECT_TRUE(f.effect->activeSelf());
  f.world->setTimeScale(1);
  f.runSeconds(0.25 - 2 * kFrame);
  EXPECT_TRUE(f.effect->activeSelf());
  f.runSeconds(3 * kFrame);
  EXPECT_FALSE(f.effect->activeSelf());
}

TEST(AutoDisableParticle, AnEarlierShowingsWaitDoesNotCutANewShowingShort) {
  EffectFixture f(0.5f);
  f.runSeconds(0.3);
  f.effect->setActive(false);  // hidden by someone else, then shown again at once
  f.effect->setActive(true);
  f.runSeconds(0.4);  // past where the first wait would have ended
  EXPECT_TRUE(f.effect->activeSelf());
  f.runSeconds(0.15);
  EXPECT_FALSE(f.effect->activeSelf());
}

}  // namespace
}  // namespace bf
