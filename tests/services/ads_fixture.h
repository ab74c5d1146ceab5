/*
 * Gives a test a launched game whose ads have had two seconds to load, and reads back what the
 * simulated services recorded. The accessors look their object up on each call, and the filters
 * copy matching records out in the order they were logged, so a test can compare counts before and
 * after an action.
 */
#pragma once
// A launched game (the persistent ad services and the level scene) over the
// simulated ad network, past the mediation start-up: both formats loaded.
#include <string>
#include <vector>

#include "host/services/simulated_services.h"
#include "platform/log.h"
#include "services/ads_controller.h"
#include "services/app_open_ad_manager.h"
#include "support/game_fixture.h"

namespace bf::test {

struct AdsFixture : GameFixture {
  AdsFixture() {
    launchGame(*world, "GameScene");
    world->runFor(2.0);
  }
  AdsController& ads() { return found(AdsController::Instance(*world), "AdsController"); }
  MaxAdsController& mediation() { return *ads().maxAds; }
  SimulatedServices& sim() { return *world->service<SimulatedServices>(); }
  // Returned by reference, so a test can set the flag as well as read it; it lives in state the
  // world shares, outside any manager instance.
  bool& resumeFromAds() { return world->shared<AppOpenAdManager>().ResumeFromAds; }

  std::vector<AnalyticsEntry> journal(AnalyticsEntry::Kind kind) {
    std::vector<AnalyticsEntry> out;
    for (auto& e : sim().analytics.entries())
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  std::vector<AdCall> shows(const std::string& format) {
    std::vector<AdCall> out;
    for (auto& c : sim().adCalls.calls())
      if (c.format == format && c.op == "show") out.push_back(c);
    return out;
  }
  bool logged(const std::string& part) {
    for (const std::string& l : world->log().lines())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace bf::test
