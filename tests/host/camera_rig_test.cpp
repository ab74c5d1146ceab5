/*
 * Drives a world frame by frame and checks the camera pose that comes out of it. Cameras are scene
 * components; on a frame the rig picks one of those shown, blends from the previous view or cuts,
 * and leaves the result in the world's CameraOutput, which the tests read. A change to a camera,
 * its target or its noise therefore shows only after another frame has run. The later tests cover
 * following, framing by size, and the noise, which is expected to depend on nothing but its gain
 * and the world's seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "host/camera/camera_json.h"
#include "host/camera/camera_rig.h"
#include "platform/camera.h"
#include "support/test_world.h"

namespace bf {
namespace {

struct Cams {
  std::unique_ptr<World> world = test::makeWorld();

  VirtualCamera& add(const char* name, int priority, Vec3 at, float fov = 60) {
    GameObject& g = world->createObject(name);
    g.transform().setPosition(at);
    auto& c = g.addComponent<VirtualCamera>();
    // Priority and field of view are set once the component is already live, which is early enough
    // because the choice is made when a frame runs.
    c.priority = priority;
    c.verticalFovDegrees = fov;
    return c;
  }
  CameraRig& rig() { return CameraRig::of(*world); }
  // Dereferences the service unchecked, so call it only once the output exists; adding a camera is
  // enough, even before the first frame.
  const CameraPose& shown() { return world->service<CameraOutput>()->pose; }
};

TEST(CameraRig, HighestPriorityShownCameraIsActive) {
  Cams s;
  // Without blend time a switch is complete in one frame, so positions can be compared exactly.
  s.rig().setBlendSeconds(0);
  VirtualCamera& play = s.add("PlayCam", 10, {0, 0, 0});
  VirtualCamera& start = s.add("StartCam", 20, {10, 0, 0});
  s.world->runFrame();
  EXPECT_EQ(s.rig().activeCamera(), &start);
  EXPECT_EQ(s.shown().position, Vec3(10, 0, 0));

  start.gameObject().setActive(false);
  s.world->runFrame();
  EXPECT_EQ(s.rig().activeCamera(), &play);
  EXPECT_EQ(s.shown().position, Vec3(0, 0, 0));

  // A hidden parent hides the camera too; a disabled component does not count.
  GameObject& holder = s.world->createObject("Holder");
  VirtualCamera& child = s.add("ChildCam", 30, {5, 0, 0});
  child.transform().setParent(&holder.transform());
  s.world->runFrame();
  EXPECT_EQ(s.rig().activeCamera(), &child);
  holder.setActive(false);
  s.world->runFrame();
  EXPECT_EQ(s.rig().activeCamera(), &play);
  play.setEnabled(false);
  start.gameObject().setActive(true);
  s.world->runFrame();
  EXPECT_EQ(s.rig().activeCamera(), &start);

  // Equal priority: the one shown last wins.
  play.setEnabled(true);
  // Both now have 20, and this camera was enabled after the other was activated, so the tie goes
  // to it.
  play.priority = 20;
  s.world->runFrame();
  EXPECT_EQ(s.rig().activeCamera(), &play);
  // Off and on again with no frame in between still counts as being shown anew, which turns the
  // tie around.
  start.gameObject().setActive(false);
  start.gameObject().setActive(true);
  s.world->runFrame();
  EXPECT_EQ(s.rig().activeCamera(), &start);
}

TEST(CameraRig, FirstCameraCutsInAndCreatesTheOutput) {
  Cams s;
  s.add("Only", 10, {1, 2, 3}, 45);
  ASSERT_NE(s.world->service<CameraOutput>(), nullptr);
  // Written before the first frame, so the check at the end would catch a pose that is replaced as
  // a whole, aspect included.
  s.world->service<CameraOutput>()->pose.aspect = 0.5f;
  s.world->runFrame();
  EXPECT_FALSE(s.rig().blending());
  EXPECT_EQ(s.shown().position, Vec3(1, 2, 3));
  EXPECT_EQ(s.shown().verticalFovDegrees, 45);
  EXPECT_EQ(s.shown().aspect, 0.5f) << "the screen's aspect is not the rig's to change";
}

TEST(CameraRig, CutsInsteadOfBlendingAfterASceneLoadOrAFrameWithNoCamera) {
  Cams s;
  s.world->registerScene("GameScene", [](World& w) {
    GameObject& g = w.createObject("StartCam");
    g.transform().setPosition({7, 0, 0});
    g.addComponent<VirtualCamera>();
  });
  s.add("Old", 10, {0, 0, 0});
  s.world->runFrame();
  s.world->loadScene("GameScene");
  s.world->runFrame();  // the load happens at the end of this frame
  s.world->runFrame();
  // The blend time is still the default here, so an ordinary switch from x 0 to x 7 would be
  // blending at this point.
  EXPECT_FALSE(s.rig().blending());
  EXPECT_EQ(s.shown().position, Vec3(7, 0, 0));

  GameObject* cam = s.world->find("StartCam");
  cam->setActive(false);
  // One frame with nothing to show is enough to break the link to the old view; the next camera
  // then cuts in although the pose itself was kept.
  s.world->runFrame();
  EXPECT_EQ(s.rig().activeCamera(), nullptr);
  EXPECT_EQ(s.shown().position, Vec3(7, 0, 0)) << "with no camera the view stays";
  s.add("Next", 10, {-3, 0, 0});
  s.world->runFrame();
  EXPECT_FALSE(s.rig().blending());
  EXPECT_EQ(s.shown().position, Vec3(-3, 0, 0));
}

TEST(CameraRig, HidingTheActiveCameraBlendsToTheNextWithEaseInOut) {
  Cams s;
  s.add("Play", 10, {0, 0, 0}, 40);
  VirtualCamera& start = s.add("Start", 20, {10, 0, 0}, 80);
  s.world->runFrame();
  start.gameObject().setActive(false);  // blend of the default 2 s

  struct Check {
    double at;        // seconds of blend
    double progress;  // share of the blend time
    float x;          // eased: slow at both ends
  };
  // The easing is 3t² - 2t³. At a quarter of the time it gives 0.1875 - 0.03125 = 0.15625, so x
  // has gone from 10 to 8.4375; at three quarters it gives 0.84375, which leaves 1.5625.
  const Check checks[] = {{0.5, 0.25, 10 - 10 * 0.15625f}, {1.0, 0.5, 5}, {1.5, 0.75, 10 * 0.15625f}};
  double gone = 0;
  for (const Check& c : checks) {
    // Runs only the difference to the previous check, since the blend carries on through the loop:
    // three steps of half a second.
    s.world->runFor(c.at - gone);
    gone = c.at;
    SCOPED_TRACE(c.at);
    EXPECT_TRUE(s.rig().blending());
    EXPECT_NEAR(s.rig().blendProgress(), c.progress, 1e-6);
    EXPECT_NEAR(s.shown().position.x, c.x, 1e-4f);
  }
  const auto json = cameraJson(s.rig());
  EXPECT_EQ(json["active"], "Play");
  EXPECT_EQ(json["blending"], true);
  EXPECT_NEAR(json["blendProgress"].get<double>(), 0.75, 1e-6);
  // The field of view follows the same eased share as the position: 80 - 40 * 0.84375 = 46.25 at
  // this moment.
  EXPECT_NEAR(s.shown().verticalFovDegrees, 80 - 40 * 0.84375f, 1e-3f);

  s.world->setTimeScale(0);  // a paused game holds the blend
  s.world->runFrames(30);
  EXPECT_NEAR(s.rig().blendProgress(), 0.75, 1e-6);
  s.world->setTimeScale(1);
  // The last quarter of two seconds. From here the values are exact, because a finished blend
  // shows the camera's own pose and not an interpolated one.
  s.world->runFor(0.5);
  EXPECT_FALSE(s.rig().blending());
  EXPECT_EQ(s.rig().blendProgress(), 1.0);
  EXPECT_EQ(s.shown().position, Vec3(0, 0, 0));
  EXPECT_EQ(s.shown().verticalFovDegrees, 40);
}

TEST(CameraRig, SwitchingBackMidBlendGoesOnFromTheShownView) {
  Cams s;
  s.add("Play", 10, {0, 0, 0});
  VirtualCamera& start = s.add("Start", 20, {10, 0, 0});
  s.world->runFrame();
  start.gameObject().setActive(false);
  s.world->runFor(1.0);
  const float before = s.shown().position.x;
  start.gameObject().setActive(true);
  // Half way, x is 5. The way back is a new blend from there, and its first frame is 1/120 of the
  // blend time, which eases to about 0.0002 and moves x by roughly 0.001, well inside the
  // tolerance.
  s.world->runFrame();
  EXPECT_EQ(s.rig().activeCamera(), &start);
  EXPECT_TRUE(s.rig().blending());
  EXPECT_NEAR(s.shown().position.x, before, 0.01f) << "no jump when a blend is interrupted";
  // The reversed blend takes its full two seconds again, not just the one second that had passed.
  s.world->runFor(2.0);
  EXPECT_EQ(s.shown().position, Vec3(10, 0, 0));
}

TEST(CameraRig, FollowsItsTargetAtTheFramingDistance) {
  Cams s;
  VirtualCamera& cam = s.add("VCam", 10, {0, 0, 0});
  const Vec3 forward = math::normalize(Vec3(0, -1, 1));
  cam.transform().setRotation(math::lookRotation(forward));
  GameObject& player = s.world->createObject("Player");
  player.transform().setPosition({3, 0, 5});
  cam.follow = &player;
  cam.followOffset = {0, 1, 0};
  cam.cameraDistance = 10;
  s.world->runFrame();
  // The target's position plus the follow offset. The view looks 45 degrees down, so ten units
  // back along it puts the camera near (3, 8.07, -2.07).
  const Vec3 framed = Vec3(3, 1, 5);
  EXPECT_NEAR(math::distance(s.shown().position, framed - forward * 10.0f), 0, 1e-4f);
  EXPECT_NEAR(math::angle(s.shown().rotation, cam.transform().rotation()), 0, 1e-3f);

  player.transform().setPosition({-4, 0, 2});
  cam.cameraDistance += 5;  // as kills pull the camera back
  // A single frame is enough to reach the new place and distance; following has no lag that the
  // test would have to wait out.
  s.world->runFrame();
  EXPECT_NEAR(math::distance(s.shown().position, Vec3(-4, 1, 2) - forward * 15.0f), 0, 1e-4f);

  s.world->destroy(player);
  s.world->runFrame();
  // The pose falls back to the camera's own transform, still at the origin because following
  // changes the shown pose and not the transform.
  EXPECT_EQ(s.shown().position, Vec3(0, 0, 0)) << "with its target gone the camera stays where it is";
}

TEST(CameraRig, AGrownTargetIsFramedWholeFromFurtherBackAndAtItsMiddle) {
  Cams s;
  VirtualCamera& cam = s.add("VCam", 10, {0, 0, 0}, 60);
  const Vec3 forward = math::normalize(Vec3(0, -1, 1));
  cam.transform().setRotation(math::lookRotation(forward));
  GameObject& player = s.world->createObject("Player");
  player.transform().setLocalScale(Vec3(4));
  cam.follow = &player;
  cam.cameraDistance = 12;
  cam.targetHeightPerScale = 0.5f;  // 2 tall at scale 4
  cam.maxTargetShare = 0.25f;
  // Height h fills the share s of a 60-degree view from h / (2 s tan 30) away.
  const auto needed = [](float h) { return h / (2 * 0.25f * std::tan(glm::radians(30.0f))); };
  struct Case {
    float scale;
    float distance;  // from the figure's middle
  };
  // With a share of 0.25 the distance needed is about 3.46 times the height. Scale 4 is 2 tall and
  // needs 6.9, so 12 holds; scale 12 is 6 tall and needs about 20.8; scale 30 is 15 tall and needs
  // about 52.
  const Case cases[] = {
      {4, 12},                            // small enough: the framing distance holds
      {12, std::max(12.0f, needed(6))},   // 6 tall: still 12 (needs 10.4)
      {30, needed(15)},                   // 15 tall: backs off to 26
      {-1, 12},                           // a mirrored scale frames nothing
  };
  for (const Case& c : cases) {
    player.transform().setLocalScale(Vec3(c.scale));
    s.world->runFrame();
    // A scale that is not positive counts as no height, so the aim drops to the target's own
    // position and the plain distance applies.
    const float h = c.scale > 0 ? 0.5f * c.scale : 0;
    const Vec3 middle{0, h / 2, 0};
    EXPECT_NEAR(cam.framedDistance(), c.distance, 1e-3f) << "scale " << c.scale;
    EXPECT_NEAR(math::distance(s.shown().position, middle - forward * c.distance), 0, 1e-3f) << "scale " << c.scale;
  }
  EXPECT_FLOAT_EQ(cam.cameraDistance, 12) << "the framing distance itself is left to its owner";
}

TEST(CameraRig, ABlendBetweenTwoFramedViewsKeepsAWalkingTargetInTheMiddle) {
  Cams s;
  // A fixed view in front of the target's start, framing it from 7 away...
  VirtualCamera& front = s.add("Front", 20, {0, 1, 7});
  front.transform().setRotation(math::lookRotation({0, 0, -1}));
  // Seven units ahead of (0, 1, 7) along -z lies (0, 1, 0), exactly where the target starts.
  front.pivotDistance = 7;
  // ...and a follow camera behind and above it.
  VirtualCamera& play = s.add("Play", 10, {0, 0, 0});
  const Vec3 forward = math::normalize(Vec3(0, -1, 1));
  play.transform().setRotation(math::lookRotation(forward));
  play.cameraDistance = 12;
  GameObject& player = s.world->createObject("Player");
  player.transform().setPosition({0, 1, 0});
  play.follow = &player;
  // This frame makes the front view the one shown. Without it the follow camera would be the first
  // ever and would cut in with no blend to test.
  s.world->runFrame();
  front.gameObject().setActive(false);  // the role is confirmed
  int blendFrames = 0;
  // Sixty frames are the first second of the default two-second blend, and the target walks 9
  // units in it.
  for (int i = 0; i < 60; ++i) {
    player.transform().setPosition(player.transform().position() + Vec3(0.15f, 0, 0));  // 9 units a second
    s.world->runFrame();
    if (!s.rig().blending()) break;
    ++blendFrames;
    const CameraPose& view = s.shown();
    const Vec3 toPlayer = player.transform().position() - view.position;
    const Vec3 look = view.rotation * Vec3(0, 0, 1);
    EXPECT_GT(glm::dot(math::normalize(toPlayer), look), 0.999f) << "frame " << i;  // within 2.5 degrees
    // The pivot distance has to stay between those of the two views, 7 and 12, with a little room
    // for rounding.
    EXPECT_GT(view.pivotDistance, 6.99f);
    EXPECT_LT(view.pivotDistance, 12.01f);
  }
  EXPECT_GT(blendFrames, 30) << "the two-second blend ran";
}

// Runs a world of its own and returns the shown position after each frame. The camera sits at the
// origin and follows nothing, so each position is the shake offset itself. The seed must be in the
// config before the world is built from it.
std::vector<Vec3> shake(std::uint64_t seed, float gain, int frames) {
  WorldConfig c = test::testConfig();
  c.seed = seed;
  World w(c);
  GameObject& g = w.createObject("VCam");
  g.addComponent<VirtualCamera>();
  g.addComponent<CameraNoise>().amplitudeGain = gain;
  std::vector<Vec3> out;
  for (int i = 0; i < frames; ++i) {
    w.runFrame();
    out.push_back(w.service<CameraOutput>()->pose.position);
  }
  return out;
}

TEST(CameraNoise, GainZeroIsStillAndAboveZeroShakesDeterministically) {
  for (const Vec3& p : shake(1, 0, 60)) EXPECT_EQ(p, Vec3(0, 0, 0));

  const auto a = shake(1, 2, 120);
  int moved = 0;
  float largest = 0;
  // Starts at 1 because each frame is compared with the one before: 119 pairs, of which 110 must
  // differ.
  for (std::size_t i = 1; i < a.size(); ++i) {
    if (a[i] != a[i - 1]) ++moved;
    largest = std::max(largest, math::magnitude(a[i]));
  }
  EXPECT_GE(moved, 110);
  EXPECT_GT(largest, 0.02f);
  // The vector has length 0.15, so at gain 2 no offset may exceed 0.3.
  EXPECT_LE(largest, 2 * math::magnitude(Vec3(0.1f, 0.1f, 0.05f)) + 1e-5f) << "bounded by gain times the profile";
  EXPECT_EQ(a, shake(1, 2, 120)) << "same seed, same shake";
  EXPECT_NE(a, shake(2, 2, 120));
}

// Each thread builds its own world from the same seed. Noise drawn from state shared between
// worlds would be consumed by both and differ from the run made alone.
TEST(CameraNoise, WorldsOnTwoThreadsShakeAsEachWouldAlone) {
  const auto alone = shake(7, 1, 200);
  std::vector<Vec3> a, b;
  std::thread ta([&] { a = shake(7, 1, 200); });
  std::thread tb([&] { b = shake(7, 1, 200); });
  ta.join();
  tb.join();
  EXPECT_EQ(a, alone);
  EXPECT_EQ(b, alone);
}

TEST(CameraNoise, GainSetBackToZeroStopsTheShakeAtOnce) {
  Cams s;
  VirtualCamera& cam = s.add("VCam", 10, {0, 5, 0});
  CameraNoise& noise = cam.gameObject().addComponent<CameraNoise>();
  noise.amplitudeGain = 2;  // ShakeCamera(2, 0.1)
  s.world->runFrames(3);
  EXPECT_NE(s.shown().position, Vec3(0, 5, 0));
  // The shake turns the view as well as moving it; Quat takes w first, so (1, 0, 0, 0) is no
  // rotation.
  EXPECT_GT(math::angle(s.shown().rotation, Quat(1, 0, 0, 0)), 0.0f);
  noise.amplitudeGain = 0;
  s.world->runFrame();
  // Exact equality, since an offset that faded out or had been added into the transform would
  // still show here.
  EXPECT_EQ(s.shown().position, Vec3(0, 5, 0));
  EXPECT_EQ(s.shown().rotation, Quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace bf
