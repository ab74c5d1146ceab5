#pragma once
// The pieces of the "GameScene" builder, each wiring its objects into the
// controller's record.
#include "content/ui_builder.h"
#include "flow/game_manager.h"
#include "platform/joystick.h"

namespace bf {

// Anchor points on a parent rectangle (0..1 of its width and height).
inline constexpr Vec2 kTop{0.5f, 1.0f};
inline constexpr Vec2 kCenter{0.5f, 0.5f};
inline constexpr Vec2 kBottom{0.5f, 0.0f};
inline constexpr Vec2 kTopLeft{0.0f, 1.0f};
inline constexpr Vec2 kTopRight{1.0f, 1.0f};

struct SceneBuild {
  World& world;
  GameManager& gm;
  GameObject& gmObject;
  UiBuilder ui;
  GameObject& canvas;
  GameObject* menu = nullptr;  // set by buildMenu
  Button* tapPlay = nullptr;
  Button* pause = nullptr;
  Joystick* stick = nullptr;  // the floating stick, made with the scene

  // A button that calls one operation of the controller, named after it.
  Button& gmButton(const std::string& operation, GameObject& parent, std::string label, Vec2 anchor, Vec2 pos,
                   Vec2 size, bool active = true, OpArg arg = {});
};

void buildMenu(SceneBuild& s);        // level menu, upgrade panel, settings, rate-us panel
void buildShopScreens(SceneBuild& s); // the skin and pet screens the menu opens
void buildRoleScreens(SceneBuild& s); // the role screen with its offers, and after an offer
void buildPlayScreens(SceneBuild& s); // in-play display, lose and win screens, banners
void buildRewardBits(SceneBuild& s);  // reward bar, coin panel, notices
void buildWheel(SceneBuild& s);       // the lucky wheel's panel, its prize panels and the free-spin timer
void buildPausePanel(SceneBuild& s);  // over every other screen, so built after them
void buildEffects(SceneBuild& s);     // effect pools, the sound-effect player and the music source

}  // namespace bf
