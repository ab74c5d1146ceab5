#pragma once
// The bot's decisions: from what it sees (BotView) to what its thumb does next.
// Pure apart from its own memory and random stream, so each rule can be tested
// on a hand-made view.
#include <optional>
#include <string>
#include <string_view>

#include "app/bot/bot_view.h"
#include "content/figure_parts.h"
#include "platform/random.h"

namespace bf::bot {

// How the bot moves in a fight.
enum class Steering {
  Hunter,    // toward the nearest living opponent; away when two or more are close
  Cautious,  // only toward an opponent standing alone; backs off from anyone near
  Random,    // wanders on random headings; swings at whatever comes in reach
};
std::optional<Steering> steeringFromName(std::string_view name);
const char* steeringName(Steering s);

struct BotConfig {
  Steering steering = Steering::Hunter;
  bool takeRevives = true;   // watch the revive video when it is offered
  bool takeRoleOffers = false;  // watch a video for one of the three offered roles
  // On the win screen: watch the multiplier video for the level's coins, and
  // the video for the reward bar's skin. Declined, the bot goes on without them.
  bool takeRewardVideos = false;
  // The bot watches the arrow this long before it taps, then taps when the
  // "+N" shows the most it has seen.
  double sweepWatchSeconds = 2.0;
  // Seconds a screen has been up before the bot taps on it: a person's reaction.
  double reactionSeconds = 0.35;
  // On the level menu the bot looks a little longer before playing.
  double menuSeconds = 1.2;
  // Seconds between two looks at the fight (the stick is held in between).
  double thinkSeconds = 0.05;
  // A swing reaches this far in front, per unit of the character's scale: the
  // weapon's hit box reaches 1.5 model units ahead of the figure's origin...
  float reachPerScale = 1.5f * figure::kUnit;
  // ...across this half-angle of the facing, in degrees.
  float reachHalfAngle = 35.0f;
  // Seconds after a swing before the next one: a swing holds the player still.
  double swingSeconds = 0.5;
  // An opponent's swing reaches this many of its body radii past its body (the
  // same hit box as the player's, on a body half a size across)...
  float opponentReachPerRadius = 3.0f;
  // ...and one nearer than this many of its reaches to the player's body counts
  // as close (the hunter backs off from two of them, the cautious bot from one).
  float crowdReaches = 1.0f;
  // Seconds the bot waits for a video it asked for before it gives up on it.
  double videoPatienceSeconds = 2.0;
  // Random steering: seconds between heading changes, drawn from this range.
  double wanderMinSeconds = 0.4;
  double wanderMaxSeconds = 1.2;
};

struct BotAction {
  // CloseAd: the close button of the app-open ad on screen.
  enum class Kind { None, Tap, Stick, Release, CloseAd };
  Kind kind = Kind::None;
  ButtonId button = ButtonId::TapPLay;
  Vec2 stick{0, 0};

  static BotAction none() { return {}; }
  static BotAction tap(ButtonId b) { return {Kind::Tap, b, {0, 0}}; }
  static BotAction hold(Vec2 s) { return {Kind::Stick, ButtonId::TapPLay, s}; }
  static BotAction release() { return {Kind::Release, ButtonId::TapPLay, {0, 0}}; }
  static BotAction closeAd() { return {Kind::CloseAd, ButtonId::TapPLay, {0, 0}}; }
};

// What the bot remembers between looks.
struct BotMemory {
  Screen screen = Screen::Loading;
  double screenSince = 0;    // when the current screen came up
  bool askedVideo = false;   // on this screen: a revive or role video was asked for
  double askedAt = 0;
  bool tappedOnScreen = false;  // the one tap this screen needed is done
  // The win screen's steps: the skin offer, the multiplier video, the claim.
  bool askedSkin = false;
  double askedSkinAt = 0;
  bool declinedSkin = false;
  int bestMultiplier = 0;
  bool claimed = false;
  double lastSwing = -1e9;
  double lastThink = -1e9;
  double nextWander = 0;
  Vec2 wander{0, 1};
  bool stickHeld = false;
  Vec2 heldStick{0, 0};
};

// The fight, for one look: a swing, a stick direction, or nothing new.
BotAction decideFight(const BotView& view, const BotConfig& config, BotMemory& memory, Random& random);
// The buttons of the menus and of the win and lose screens.
BotAction decideScreens(const BotView& view, const BotConfig& config, BotMemory& memory, Random& random);
// Either of the above for this view, after noting a change of screen.
BotAction decide(const BotView& view, const BotConfig& config, BotMemory& memory, Random& random);

// Whether `target` is where a swing would hit it now.
bool inReach(const BotView& view, const SeenFighter& target, const BotConfig& config);

}  // namespace bf::bot
