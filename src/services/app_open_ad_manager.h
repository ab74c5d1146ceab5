#pragma once
// The app-open ad launcher's class-wide state. For now only the flag that a
// full-screen ad of ours is up, so that coming back from it shows no app-open ad.
#include "platform/component.h"

namespace bf {

class AppOpenAdManager final : public Component {
 public:
  static constexpr const char* kClassName = "AppOpenAdManager";
  struct Shared {
    bool ResumeFromAds = false;
  };
  static void reflect(ClassBuilder<AppOpenAdManager>& b) {
    b.shared("ResumeFromAds", [](AppOpenAdManager& m) -> bool& { return m.world().shared<AppOpenAdManager>().ResumeFromAds; });
  }
};

}  // namespace bf
