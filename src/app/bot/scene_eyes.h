#pragma once
// The bot's eyes on a running world: fills a BotView from the scene's public
// state alone (which screens are shown, which buttons take a press, where the
// fighters stand, how big they are, whether their screen arrow still shows).
// What it looks for is found once per scene load and held by handle, so a look
// in steady play touches no heap.
#include <array>
#include <vector>

#include "app/bot/bot_view.h"
#include "platform/handle.h"

namespace bf {
class World;
class GameObject;
class Button;
class Collider;
class OffScreenIndicator;
}  // namespace bf

namespace bf::bot {

class SceneEyes {
 public:
  explicit SceneEyes(World& world);

  void look(BotView& view);
  // The button to press for this operation now, if one takes a press.
  GameObject* button(ButtonId b) const;

 private:
  struct Opponent {
    Ref<GameObject> object;
    Ref<OffScreenIndicator> arrow;
    Ref<Collider> body;
    float radius = 0.5f;  // of the body, before scale
    // Whether it had them when found: a gone arrow or body reads as dead.
    bool hadArrow = false;
    bool hadBody = false;
  };
  void scanScene();
  void scanOpponents();
  void lookAtPlayer(BotView& view);
  void dropCoveredButtons(BotView& view) const;

  World& world_;
  int scannedLoads_ = -1;
  Screen lastScreen_ = Screen::Loading;
  Ref<GameObject> gamePlayUI_, gameWinUI_, gameOverUI_, xText_;
  std::array<std::vector<Ref<Button>>, kButtonCount> buttons_;
  std::vector<Opponent> opponents_;
  Ref<GameObject> player_;
  float playerRadius_ = 0.35f;
};

}  // namespace bf::bot
