#pragma once
// Starts the app-open ads once per launch (1 s of game clock, then the ad
// service, then the shared manager's first load) and asks for a show each time
// the app comes back from the background, unless a mediated full-screen ad
// sent it there. Lives on a persistent object.
//
// Its reflection also carries the shared manager's state, as class-wide values,
// so that scripts and the state dump can see a plain class that has no object.
#include "platform/component.h"
#include "platform/world.h"

namespace bf {

class AppOpenAdLauncher final : public Component {
 public:
  static constexpr const char* kClassName = "AppOpenAdLauncher";
  static void reflect(ClassBuilder<AppOpenAdLauncher>& b);

  static constexpr double kStartDelaySeconds = 1;  // game clock

  struct Shared {
    Ref<AppOpenAdLauncher> Instance;
  };
  static AppOpenAdLauncher* instanceIn(World& w) { return w.shared<AppOpenAdLauncher>().Instance.get(); }

  // ---- the record: read by nobody ----
  float time = 0;
  float timeDelay = 7;

  void awake() override;
  void start() override;
  void onApplicationPause(bool paused) override;

 private:
  void LoadAppOpen();
  Routine WaitThenStart();
};

}  // namespace bf
