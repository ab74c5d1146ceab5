/*
 * Checks that a character carrying the follower becomes the target of the play camera, both the
 * one spawned at level start and one that replaces it later. The last test builds a bare world
 * whose tagged camera is hidden, where the follower must leave both sides unset and log a line
 * instead of failing.
 */
#include "actors/cinemachine_follow_this.h"

#include <gtest/gtest.h>

#include "base/tags.h"
#include "platform/log.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

using test::GameFixture;

VirtualCamera& playCamera(GameFixture& f) {
  return *f.object("cinemachineVirtualCamera").getComponent<VirtualCamera>();
}

TEST(CinemachineFollowThis, ThePlayCameraFollowsTheSpawnedCharacter) {
  GameFixture f;
  GameManager& gm = f.startLevel();
  GameObject* player = gm.PlayerObject.get();
  ASSERT_NE(player, nullptr);
  VirtualCamera& cam = playCamera(f);
  EXPECT_EQ(cam.follow.get(), player);
  auto* follower = player->getComponent<CinemachineFollowThis>();
  ASSERT_NE(follower, nullptr);
  EXPECT_EQ(follower->vcam.get(), &cam);

  // The view moves with the character.
  const Vec3 before = cam.rawPose().position;
  player->transform().translate({3, 0, -2});
  // No frame runs between the two readings, so rawPose has to work from the target's position at
  // the moment it is asked.
  const Vec3 moved = cam.rawPose().position - before;
  EXPECT_NEAR(moved.x, 3, 1e-4);
  EXPECT_NEAR(moved.z, -2, 1e-4);
}

TEST(CinemachineFollowThis, ACharacterSpawnedLaterTakesTheCamera) {
  // Every character template carries the follower, monsters included.
  for (const char* name : {"HunterCharacter7", "MommyChar"}) {
    GameFixture f;
    GameManager& gm = f.startLevel();
    f.world->destroy(*gm.PlayerObject);
    GameObject* next = f.world->instantiate(name, gm.PlayerInitiate.get());
    ASSERT_NE(next, nullptr);
    // The new character takes over the camera when it starts, which happens in this frame and not
    // inside instantiate.
    f.world->runFrame();
    EXPECT_EQ(playCamera(f).follow.get(), next) << name;
  }
}

TEST(CinemachineFollowThis, WithoutAPlayCameraItOnlyWarns) {
  auto world = test::makeWorld();
  GameObject& hidden = world->createObject("cinemachineVirtualCamera");
  hidden.setTag(std::string(tags::vcam));
  hidden.addComponent<VirtualCamera>();
  hidden.setActive(false);  // tag searches see shown objects only
  GameObject& character = world->createObject("Character");
  auto& follower = character.addComponent<CinemachineFollowThis>();
  world->runFrame();
  // Neither side may be linked: the follower has no camera, and the hidden camera has no target.
  EXPECT_FALSE(follower.vcam);
  EXPECT_FALSE(test::componentOf<VirtualCamera>(hidden).follow);
  const auto lines = world->log().lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("no virtual camera tagged VCam") != std::string::npos; }));
}

}  // namespace
}  // namespace bf
