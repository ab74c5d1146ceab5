// What the play camera shows, frame by frame, in levels played by the bot on
// every layout, from the confirmed role on: the player's figure wholly on screen
// (during the blend from the role screen's view too), at a readable size
// (between 8 % and 25 % of the screen's height when the fight's view is reached,
// never a speck nor most of the screen later), with the ground around it in view. No GL: the
// figure's bounds are projected with the pose the camera rig leaves each frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "app/bot/bot.h"
#include "app/game_world.h"
#include "base/pref_keys.h"
#include "content/figure_parts.h"
#include "content/game.h"
#include "flow/game_manager.h"
#include "host/camera/camera_rig.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace bf {
namespace {

struct Projected {
  bool inFront = true;
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  void add(glm::vec4 clip) {
    if (clip.w <= 1e-4f) {
      inFront = false;
      return;
    }
    minX = std::min(minX, clip.x / clip.w);
    maxX = std::max(maxX, clip.x / clip.w);
    minY = std::min(minY, clip.y / clip.w);
    maxY = std::max(maxY, clip.y / clip.w);
  }
  bool onScreen() const { return inFront && minX >= -1 && maxX <= 1 && minY >= -1 && maxY <= 1; }
  float heightShare() const { return (maxY - minY) / 2; }
};

glm::mat4 viewProjection(const CameraPose& p) {
  const glm::vec3 forward = p.rotation * glm::vec3(0, 0, 1);
  const glm::vec3 up = p.rotation * glm::vec3(0, 1, 0);
  const glm::mat4 view = glm::lookAt(p.position, p.position + forward, up);
  return glm::perspective(glm::radians(p.verticalFovDegrees), p.aspect, 0.1f, 600.0f) * view;
}

// The player's figure: its body's footprint, from the feet to the top of the head.
Projected figureOnScreen(const glm::mat4& vp, const GameObject& player) {
  const Transform& t = player.transform();
  const float scale = t.lossyScale().y;
  float radius = 0.35f * figure::kUnit * scale;
  if (const auto* capsule = player.getComponent<CapsuleCollider>()) radius = capsule->radius() * scale;
  const glm::vec3 feet = t.position();
  Projected out;
  for (float y : {0.0f, figure::kHeight * scale})
    for (float x : {-radius, radius})
      for (float z : {-radius, radius}) out.add(vp * glm::vec4(feet + glm::vec3(x, y, z), 1));
  return out;
}

// Ground this far around the player's feet to both sides and behind, and twice
// as far ahead (up the screen), where most of what comes is seen coming.
bool groundAroundInView(const glm::mat4& vp, const GameObject& player, float reach) {
  const glm::vec3 feet = player.transform().position();
  for (glm::vec3 d :
       {glm::vec3(reach, 0, 0), glm::vec3(-reach, 0, 0), glm::vec3(0, 0, 2 * reach), glm::vec3(0, 0, -reach)}) {
    Projected p;
    p.add(vp * glm::vec4(feet.x + d.x, 0, feet.z + d.z, 1));
    if (!p.onScreen()) return false;
  }
  return true;
}

struct Framing {
  bool started = false;
  float startShare = 0;
  float minShare = 1, maxShare = 0;
  int framesSeen = 0, offScreen = 0, groundHidden = 0;
  double seconds = 0;
};

Framing followLevel(int layout, std::uint64_t seed, double seconds) {
  app::GameWorldOptions o;
  o.world.name = "framing";
  o.world.seed = seed;
  o.world.logToConsole = false;
  o.world.contentErrorsFatal = true;
  auto world = app::makeGameWorld(o);
  world->prefs().setInt(std::string(keys::level), layout);
  world->prefs().setInt(std::string(keys::levelNext), layout + 1);
  launchGame(*world, "GameScene");
  bot::Bot bot(*world, bot::BotConfig{}, seed);
  CameraRig& rig = CameraRig::of(*world);

  Framing f;
  double playSince = -1;
  for (int frame = 0; frame < 60 * 300; ++frame) {
    bot.step();
    world->runFrame();
    const GameManager* gm = GameManager::instanceIn(*world);
    if (!gm) continue;
    // Deaths, revives and retries are followed on; a win moves to another layout.
    if (gm->isGameWin) break;
    const bool playing = !gm->isGamePause && rig.activeCamera() == gm->cinemachineVirtualCamera.get();
    if (!playing) continue;
    const GameObject* player = world->findWithTag("Player");
    if (!player) continue;
    if (playSince < 0) playSince = world->time().gameTime;
    const CameraPose& pose = world->service<CameraOutput>()->pose;
    const glm::mat4 vp = viewProjection(pose);
    const Projected p = figureOnScreen(vp, *player);
    const float share = p.heightShare();
    ++f.framesSeen;
    f.offScreen += !p.onScreen();
    f.minShare = std::min(f.minShare, share);
    f.maxShare = std::max(f.maxShare, share);
    // The swing from the role screen's view to the play camera keeps the player
    // in view; the fight's own view starts when it ends.
    if (rig.blending()) continue;
    if (!f.started) {
      f.started = true;
      f.startShare = share;
    }
    const float height = figure::kHeight * player->transform().lossyScale().y;
    f.groundHidden += !groundAroundInView(vp, *player, std::max(3.0f, height));
    f.seconds = world->time().gameTime - playSince;
    if (f.seconds >= seconds) break;
  }
  return f;
}

TEST(FramingOfPlay, ThePlayerIsWhollyInViewAtAReadableSizeOnEveryLayout) {
  for (int layout = 0; layout <= 50; ++layout) {
    SCOPED_TRACE("layout " + std::to_string(layout));
    const Framing f = followLevel(layout, 11 + static_cast<std::uint64_t>(layout), 30);
    ASSERT_TRUE(f.started) << "the fight never came into view";
    EXPECT_GE(f.startShare, 0.08f);
    EXPECT_LE(f.startShare, 0.25f);
    EXPECT_EQ(f.offScreen, 0) << "of " << f.framesSeen << " frames";
    EXPECT_GE(f.minShare, 0.05f);
    EXPECT_LE(f.maxShare, 0.35f);
    EXPECT_EQ(f.groundHidden, 0) << "of " << f.framesSeen << " frames";
    std::printf("layout %2d: %5.1f s followed, height share %.3f at the start, %.3f..%.3f\n", layout, f.seconds,
                static_cast<double>(f.startShare), static_cast<double>(f.minShare), static_cast<double>(f.maxShare));
  }
}

}  // namespace
}  // namespace bf
