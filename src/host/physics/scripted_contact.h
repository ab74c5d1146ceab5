#pragma once
// A trigger-begin contact made by hand: scripts test a contact rule without
// walking two bodies together. The next physics step that runs delivers it
// after its own contacts, as a real begin is delivered: to the components on
// each collider's own object, the earlier-created collider's first, once, and
// only while both colliders still take part (enabled, on active objects).
#include "platform/physics.h"
#include "platform/world.h"

namespace bf {

void addScriptedContact(World& world, Collider& target, Collider& other);

}  // namespace bf
