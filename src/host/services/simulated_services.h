#pragma once
// Installs the simulated outside services in a world: each under its platform
// interface, with their delivery hooked into the outside-services step, and
// this set of controls for the script runner, the desktop and tests (itself a
// service of the world: world.service<SimulatedServices>()).
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "host/services/ad_call_record.h"
#include "host/services/analytics_journal.h"
#include "host/services/main_thread_queue.h"
#include "host/services/service_worker.h"
#include "host/services/sim_ad_mediation.h"
#include "host/services/sim_app_open_ads.h"
#include "host/services/sim_remote_config.h"

namespace bf {

class World;

struct SimulatedServiceSettings {
  // Analytics file and activated remote values; empty: memory only.
  std::filesystem::path dataDir;
  // The remote server's document; empty: remote_config.json of the data folder.
  std::filesystem::path remoteConfigDocument;
  // The app-open units of tiers 1 to 3, so that failing tiers can be told by number.
  std::array<std::string, 3> appOpenTierUnits;
  ServiceThreading threading = ServiceThreading::Lockstep;
};

class SimulatedServices {
 public:
  // Once per world, on the main thread. Step 10 then runs: mediation events,
  // the app-open worker, the remote-config worker, then the main-thread queue.
  static SimulatedServices& install(World& world, SimulatedServiceSettings settings);

  SimAdMediation& ads;
  SimAppOpenAds& appOpen;
  SimRemoteConfig& remote;
  MainThreadQueue& mainThread;
  AdCallRecord& adCalls;
  AnalyticsJournal& analytics;  // analytics and attribution, in order

 private:
  SimulatedServices(SimAdMediation& a, SimAppOpenAds& o, SimRemoteConfig& r, MainThreadQueue& m,
                    std::shared_ptr<AdCallRecord> calls, std::shared_ptr<AnalyticsJournal> journal)
      : ads(a), appOpen(o), remote(r), mainThread(m), adCalls(*calls), analytics(*journal),
        calls_(std::move(calls)), journal_(std::move(journal)) {}
  std::shared_ptr<AdCallRecord> calls_;
  std::shared_ptr<AnalyticsJournal> journal_;
};

}  // namespace bf
