#pragma once
// The services of one launch that outlive every scene: the ad facade with its
// mediation controller on one object, and the analytics controller.
#include "services/ad_settings.h"

namespace bf {

class World;

// Once per launch, before the first scene load.
void startPersistentServices(World& world, const AdSettings& ads);

}  // namespace bf
