#include "content/rival_template.h"

#include <string>

#include "actors/rival_info.h"
#include "flow/layers.h"
#include "flow/tags.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace bf {

void registerRivalTemplate(World& world) {
  if (world.findTemplate(kRivalTemplate)) return;
  world.registerTemplate(std::string(kRivalTemplate), [](GameObject& root) {
    root.setTag(std::string(tags::enemy));
    auto& body = root.addComponent<RigidBody>();
    body.setKinematic(true);
    body.setFreezeRotation(true);
    auto& capsule = root.addComponent<CapsuleCollider>(kRivalRadius, kRivalHeight);
    capsule.setCenter({0, kRivalHeight / 2, 0});
    capsule.setLayer(layers::fighterBody);
    root.addComponent<RivalInfo>();
  });
}

}  // namespace bf
