#pragma once
// The loading screen the app opens with: the bar and its icon run in two timed
// stages while "GameScene" loads in the background, and the switch to it is
// held until the bar is full, so the screen shows for at least 7.5 s however
// fast the load, and longer only while the load takes longer.
#include <memory>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/world.h"

namespace bf {

class LoadOpening final : public Component {
 public:
  static constexpr const char* kClassName = "LoadOpening";
  static void reflect(ClassBuilder<LoadOpening>& b);

  // The stages: each element moves to these within its stage's seconds.
  static constexpr float kFirstWidth = 460, kFullWidth = 920, kBarHeight = 48;
  static constexpr double kFirstSeconds = 0.5, kSecondSeconds = 7;

  bool canLoad = false;           // cleared at start; nothing reads it
  ObjectRef iconLoading;          // its anchored x follows the bar's width
  ObjectRef loadingBar;           // an image whose size is animated
  std::shared_ptr<SceneLoad> asyncOperation;  // kept for the scene's sake; unused

  void start() override;

 private:
  Routine LoadScene();
};

}  // namespace bf
