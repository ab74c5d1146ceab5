/*
 * Builds the simulated services around one shared ad-call record and one analytics journal, then
 * hands each service to the world under its platform interface. A per-frame hook drives four of
 * them through raw pointers. The caller gets back a control object, itself owned by the world,
 * that refers to the same instances.
 */
#include "host/services/simulated_services.h"

#include <cassert>

#include "host/services/sim_analytics.h"
#include "host/services/sim_attribution.h"
#include "platform/world.h"

namespace bf {

SimulatedServices& SimulatedServices::install(World& world, SimulatedServiceSettings settings) {
  assert(!world.service<SimulatedServices>() && "the simulated services are installed once per world");
  auto calls = std::make_shared<AdCallRecord>();
  auto journal = std::make_shared<AnalyticsJournal>(settings.dataDir, world.log());
  if (settings.remoteConfigDocument.empty())
    settings.remoteConfigDocument = std::filesystem::path(BF_DATA_DIR) / "remote_config.json";

  auto ads = std::make_unique<SimAdMediation>(world, calls);
  auto appOpen = std::make_unique<SimAppOpenAds>(world, calls, settings.threading, settings.appOpenTierUnits);
  auto remote = std::make_unique<SimRemoteConfig>(world, settings.threading, settings.remoteConfigDocument,
                                                  settings.dataDir);
  auto mainThread = std::make_unique<MainThreadQueue>();
  // Plain new because the constructor is private and make_unique could not reach it. The
  // references bound here outlast the moves below, since moving a unique_ptr leaves its object in
  // place.
  auto* controls = new SimulatedServices(*ads, *appOpen, *remote, *mainThread, calls, journal);

  // Taken before the moves below leave these unique_ptrs null.
  SimAdMediation* a = ads.get();
  SimAppOpenAds* o = appOpen.get();
  SimRemoteConfig* r = remote.get();
  MainThreadQueue* m = mainThread.get();
  world.addFrameHook(FrameStep::Services, [a, o, r, m] {
    a->deliver();
    o->step();
    r->step();
    // Last, so work the steps above put on the queue can run in the same frame.
    m->drain();
  });

  world.setService<AdMediation>(std::move(ads));
  world.setService<AppOpenAds>(std::move(appOpen));
  world.setService<RemoteConfig>(std::move(remote));
  world.setService<MainThread>(std::move(mainThread));
  world.setService<Analytics>(std::make_unique<SimAnalytics>(journal));
  world.setService<Attribution>(std::make_unique<SimAttribution>(journal));
  world.setService<SimulatedServices>(std::unique_ptr<SimulatedServices>(controls));
  return *controls;
}

}  // namespace bf
