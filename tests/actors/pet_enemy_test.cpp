/*
 * Puts a pet beside a rival and checks where the pet goes as the rival moves, the game pauses or
 * the rival is destroyed. The helper builds both objects and ties them only through CharParent, so
 * a test moves the rival, runs world frames and reads the pet's position. Each test clears
 * isGamePause first, because a paused pet does not move.
 */
#include "actors/pet_enemy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/anim_names.h"
#include "content/pet_templates.h"
#include "platform/animation.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

using test::GameFixture;

struct PetOfRival {
  GameObject* rival;
  PetEnemy* pet;
};

PetOfRival rivalWithPet(GameFixture& f, Vec3 at) {
  GameObject& rival = f.world->createObject("Rival");
  rival.transform().setPosition(at);
  GameObject& pet = f.world->instantiate(*petTemplates(*f.world).at(2));
  auto& pe = pet.addComponent<PetEnemy>();
  pe.CharParent = rival;
  return {&rival, &pe};
}

float distance(Vec3 a, Vec3 b) {
  const Vec3 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

TEST(PetEnemy, StartsAtItsOffsetAndKeepsUpWithTheRivalAtItsOwnPace) {
  GameFixture f;
  GameManager& gm = f.startLevel();
  gm.isGamePause = false;
  auto [rival, pet] = rivalWithPet(f, {5, 0, -3});
  f.world->runFrame();
  // The pet stands 2 units off on x and on z: 5 + 2 = 7 and -3 + 2 = -1.
  EXPECT_EQ(pet->transform().position(), (Vec3{7, 0, -1}));

  rival->transform().setPosition({25, 0, -3});
  // Re-aims once a second: within the second it may still hold the old point,
  // then it trots at 9 units a second, never faster.
  Vec3 last = pet->transform().position();
  // 240 frames are 4 seconds at 60 a second: the trip of 20 units takes about 2.2 at this pace,
  // after at most one of waiting.
  for (int i = 0; i < 240; ++i) {
    f.world->runFrame();
    const Vec3 now = pet->transform().position();
    EXPECT_LE(distance(now, last), 9.0f / 60 + 1e-4f) << i;
    last = now;
  }
  EXPECT_LT(distance(last, Vec3{27, 0, -1}), 1e-3f);
  EXPECT_TRUE(pet->PetAnim->getBool(anim::isRunning));
}

TEST(PetEnemy, StandsStillWhileTheGameIsPaused) {
  GameFixture f;
  GameManager& gm = f.startLevel();
  gm.isGamePause = false;
  auto [rival, pet] = rivalWithPet(f, {0, 0, 0});
  f.world->runFor(0.5);
  gm.isGamePause = true;
  rival->transform().setPosition({-20, 0, 10});
  const Vec3 held = pet->transform().position();
  f.world->runFor(3);
  EXPECT_EQ(pet->transform().position(), held);
  gm.isGamePause = false;
  f.world->runFor(5);
  // The target is -20 + 2 and 10 + 2, so the move made during the pause is caught up once play
  // resumes.
  EXPECT_LT(distance(pet->transform().position(), Vec3{-18, 0, 12}), 1e-3f);
}

TEST(PetEnemy, WithItsRivalGoneItStaysWhereItWas) {
  GameFixture f;
  GameManager& gm = f.startLevel();
  gm.isGamePause = false;
  auto [rival, pet] = rivalWithPet(f, {4, 0, 4});
  f.world->runFor(0.5);
  const Vec3 at = pet->transform().position();
  f.world->destroy(*rival);
  f.world->runFor(3);
  EXPECT_EQ(pet->transform().position(), at);
}

}  // namespace
}  // namespace bf
