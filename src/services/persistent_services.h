#pragma once
// The services of one launch that outlive every scene: the remote
// configuration, the analytics controller, the ad facade with its mediation
// controller on one object, and the app-open ad launcher.
#include "services/ad_settings.h"

namespace bf {

class World;

// Once per launch, before the first scene load.
void startPersistentServices(World& world, const AdSettings& ads);

}  // namespace bf
