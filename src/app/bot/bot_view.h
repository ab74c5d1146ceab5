#pragma once
// What the bot sees at one moment, as a player would: which screen is up, which
// buttons take a press, and where the fighters stand on the arena floor. Built
// by SceneEyes from the scene; the bot's decisions read nothing else.
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace bf::bot {

// AppOpenAd: the app-open ad covers the game (at first open); nothing else can be pressed.
enum class Screen { Loading, Menu, RoleChoice, Play, Won, Lost, AppOpenAd };

// The buttons the bot knows, by the operation they are bound to.
// The win screen's: the multiplier video, the coin panel's claim, and the skin
// offer's take and decline.
enum class ButtonId {
  TapPLay,
  S1,
  S2,
  S3,
  DoneSelectRole,
  RevivePlayer,
  Nothanks,
  RetryLevel,
  ClickAdsX,
  ClickClaim,
  GetSkin,
  DeclineSkin
};
inline constexpr std::size_t kButtonCount = 12;
std::string_view buttonOperation(ButtonId b);

// A fighter on the floor: ground-plane point (x, z), body radius, and whether it
// still stands (a dead opponent stays as a corpse, without its screen arrow).
struct SeenFighter {
  Vec2 position{0, 0};
  float radius = 0.5f;
  bool alive = true;
};

struct BotView {
  Screen screen = Screen::Loading;
  double time = 0;  // the player's clock: real seconds since launch
  std::array<bool, kButtonCount> tappable{};
  bool adClosable = false;  // the app-open ad on screen shows its close button
  int multiplierCoins = 0;  // the "+N" beside the win screen's multiplier bar
  bool hasPlayer = false;
  SeenFighter player;
  Vec2 playerForward{0, 1};  // facing on the ground plane, unit length
  float playerScale = 1;     // the character's size on screen
  std::vector<SeenFighter> opponents;

  bool canTap(ButtonId b) const { return tappable[static_cast<std::size_t>(b)]; }
  std::size_t livingOpponents() const;
};

}  // namespace bf::bot
