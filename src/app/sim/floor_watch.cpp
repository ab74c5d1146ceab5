/*
 * Tests whether the player and the living opponents stand over the box collider of the level's
 * floor, counts the frames where one does not, and describes the first case in words. The collider
 * is kept between checks and looked up by name when the scene load count changes.
 */
#include "app/sim/floor_watch.h"

#include <cmath>
#include <cstdio>

#include "content/level_builder.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf::sim {

FloorWatch::FloorWatch(World& world) : world_(world) {}

bool FloorWatch::onFloor(const BoxCollider& box, Vec2 ground) {
  const Transform& t = box.gameObject().transform();
  // Into the floor's own frame, at its height: over the top face within its edges.
  const Vec3 at{ground.x, t.position().y, ground.y};
  // Undoing position, rotation and scale gives a point in the units of the box's size and centre.
  // On a floor of size 10 at scale 2, a point 9 from the middle becomes 4.5, within the half of 5.
  const Vec3 local = glm::inverse(t.rotation()) * (at - t.position()) / glm::abs(t.lossyScale());
  const Vec3 half = glm::abs(box.size()) * 0.5f;
  return std::abs(local.x - box.center().x) <= half.x && std::abs(local.z - box.center().z) <= half.z;
}

void FloorWatch::report(const BoxCollider& box, const char* who, int index, Vec2 ground, int level) {
  // The first description stays; later calls return before any formatting.
  if (!firstOff_.empty()) return;
  const Vec3 c = box.gameObject().transform().position();
  std::string name = who;
  // A negative index means the name stands alone, as for the player.
  if (index >= 0) name.append(" ").append(std::to_string(index));
  char line[240];
  std::snprintf(line, sizeof line, "level %d, frame %llu: %s at (%.2f, %.2f), off the floor of %.0f by %.0f about (%.2f, %.2f)",
                level, static_cast<unsigned long long>(world_.time().frameCount), name.c_str(),
                static_cast<double>(ground.x), static_cast<double>(ground.y), static_cast<double>(box.size().x),
                static_cast<double>(box.size().z), static_cast<double>(c.x), static_cast<double>(c.z));
  firstOff_ = line;
}

void FloorWatch::check(const bot::BotView& view, int level) {
  // The search is repeated while no floor is held, as it may appear some frames after the load.
  if (world_.sceneLoads() != scannedLoads_ || !floor_) {
    scannedLoads_ = world_.sceneLoads();
    GameObject* g = world_.find(kFloorName);
    floor_ = g ? g->getComponent<BoxCollider>() : nullptr;
  }
  const BoxCollider* floor = floor_.get();
  if (!floor) return;  // no level in this scene (yet)
  bool off = false;
  if (view.hasPlayer && !onFloor(*floor, view.player.position)) {
    off = true;
    report(*floor, "the player", -1, view.player.position, level);
  }
  for (std::size_t i = 0; i < view.opponents.size(); ++i) {
    const bot::SeenFighter& o = view.opponents[i];
    // The dead are skipped but still counted in the index, so the number reported is the place in
    // the view's list.
    if (!o.alive || onFloor(*floor, o.position)) continue;
    off = true;
    report(*floor, "opponent", static_cast<int>(i), o.position, level);
  }
  // One frame adds 1, however many fighters are off.
  framesOff_ += off ? 1 : 0;
}

}  // namespace bf::sim
