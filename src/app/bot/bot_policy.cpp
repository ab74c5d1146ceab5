#include "app/bot/bot_policy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bf::bot {

namespace {

constexpr float kDegrees = 57.29578f;
// A new stick direction is fed only when it turns this far from the held one:
// a thumb does not twitch every frame, and the input queue stays quiet.
constexpr float kStickTurnDegrees = 6.0f;

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
Vec2 unit(Vec2 v) {
  const float l = length(v);
  return l > 1e-6f ? v / l : Vec2{0, 0};
}
float angleBetween(Vec2 a, Vec2 b) {
  const float c = a.x * b.x + a.y * b.y;
  const float la = length(a), lb = length(b);
  if (la < 1e-6f || lb < 1e-6f) return 0;
  return std::acos(std::clamp(c / (la * lb), -1.0f, 1.0f)) * kDegrees;
}

float reachOf(const BotView& v, const BotConfig& c) { return c.reachPerScale * v.playerScale; }
// Distance from the player's centre to the opponent's body.
float gap(const BotView& v, const SeenFighter& o) { return length(o.position - v.player.position) - o.radius; }

BotAction steer(Vec2 direction, BotMemory& m) {
  const Vec2 d = unit(direction);
  if (length(d) == 0) return BotAction::none();
  if (m.stickHeld && angleBetween(d, m.heldStick) < kStickTurnDegrees) return BotAction::none();
  m.stickHeld = true;
  m.heldStick = d;
  return BotAction::hold(d);
}

float threat(const SeenFighter& o, const BotConfig& c) { return c.crowdReaches * c.opponentReachPerRadius * o.radius; }

// Near enough to the player's body that its swing is a danger soon.
bool isClose(const BotView& v, const SeenFighter& o, const BotConfig& c) {
  return o.alive && gap(v, o) - v.player.radius < threat(o, c);
}

// Away from every close opponent, the nearer ones weighing more.
Vec2 awayFromCrowd(const BotView& v, const BotConfig& c) {
  Vec2 away{0, 0};
  for (const SeenFighter& o : v.opponents)
    if (isClose(v, o, c)) away -= unit(o.position - v.player.position) / std::max(gap(v, o), 0.25f);
  return away;
}

// Other opponents near enough to join a fight with `who`.
int neighboursOf(const BotView& v, const SeenFighter& who, const BotConfig& c) {
  int n = 0;
  for (const SeenFighter& o : v.opponents)
    if (o.alive && &o != &who && length(o.position - who.position) - o.radius - who.radius < threat(who, c)) ++n;
  return n;
}

// The win screen as a player meets it: the skin offer first (it covers the
// rest), then the multiplier video once the arrow points at the most it pays,
// the coin panel's claim (which starts the next level), or the next level
// without coins when no video is wanted or none came.
BotAction decideWin(const BotView& v, const BotConfig& c, BotMemory& m) {
  if (m.tappedOnScreen) return BotAction::none();
  const double up = v.time - m.screenSince;
  if (v.canTap(ButtonId::GetSkin) || v.canTap(ButtonId::DeclineSkin)) {
    if (c.takeRewardVideos && !m.askedSkin && v.canTap(ButtonId::GetSkin)) {
      m.askedSkin = true;
      m.askedSkinAt = v.time;
      return BotAction::tap(ButtonId::GetSkin);
    }
    const bool waiting = m.askedSkin && v.time - m.askedSkinAt < c.videoPatienceSeconds;
    if (waiting || m.declinedSkin || !v.canTap(ButtonId::DeclineSkin)) return BotAction::none();
    m.declinedSkin = true;
    return BotAction::tap(ButtonId::DeclineSkin);
  }
  if (v.canTap(ButtonId::ClickClaim)) {
    if (m.claimed) return BotAction::none();
    m.claimed = true;
    m.tappedOnScreen = true;
    return BotAction::tap(ButtonId::ClickClaim);
  }
  if (c.takeRewardVideos && !m.askedVideo) {
    m.bestMultiplier = std::max(m.bestMultiplier, v.multiplierCoins);
    if (!v.canTap(ButtonId::ClickAdsX)) return BotAction::none();
    if (up < c.sweepWatchSeconds || v.multiplierCoins < m.bestMultiplier) return BotAction::none();
    m.askedVideo = true;
    m.askedAt = v.time;
    return BotAction::tap(ButtonId::ClickAdsX);
  }
  // The coin panel comes with the reward; without one the next level is the way on.
  if (m.askedVideo && v.time - m.askedAt < c.videoPatienceSeconds) return BotAction::none();
  if (!v.canTap(ButtonId::RetryLevel)) return BotAction::none();
  m.tappedOnScreen = true;
  return BotAction::tap(ButtonId::RetryLevel);
}

}  // namespace

std::optional<Steering> steeringFromName(std::string_view name) {
  if (name == "hunter") return Steering::Hunter;
  if (name == "cautious") return Steering::Cautious;
  if (name == "random") return Steering::Random;
  return std::nullopt;
}

const char* steeringName(Steering s) {
  switch (s) {
    case Steering::Hunter: return "hunter";
    case Steering::Cautious: return "cautious";
    case Steering::Random: return "random";
  }
  return "?";
}

bool inReach(const BotView& v, const SeenFighter& target, const BotConfig& c) {
  if (!target.alive || !v.hasPlayer) return false;
  const Vec2 d = target.position - v.player.position;
  if (length(d) - target.radius > reachOf(v, c)) return false;
  // Standing on top of it counts as in front.
  return length(d) < 1e-3f || angleBetween(v.playerForward, d) <= c.reachHalfAngle;
}

BotAction decideFight(const BotView& v, const BotConfig& c, BotMemory& m, Random& random) {
  if (v.time - m.lastThink < c.thinkSeconds) return BotAction::none();
  m.lastThink = v.time;
  if (!v.hasPlayer) return BotAction::none();

  const SeenFighter* nearest = nullptr;
  float nearestGap = std::numeric_limits<float>::max();
  int close = 0;
  bool swing = false;
  for (const SeenFighter& o : v.opponents) {
    if (!o.alive) continue;
    const float g = gap(v, o);
    if (g < nearestGap) nearestGap = g, nearest = &o;
    if (isClose(v, o, c)) ++close;
    swing = swing || inReach(v, o, c);
  }
  if (!nearest) return BotAction::none();  // nobody left: the win is on its way

  // Lifting the thumb is the swing; the next look puts it back on the stick.
  if (swing && v.time - m.lastSwing >= c.swingSeconds) {
    m.lastSwing = v.time;
    m.stickHeld = false;
    return BotAction::release();
  }

  const Vec2 toNearest = nearest->position - v.player.position;
  switch (c.steering) {
    case Steering::Hunter:
      return steer(close >= 2 ? awayFromCrowd(v, c) : toNearest, m);
    case Steering::Cautious: {
      // The most isolated opponent is the one to pick on; anyone else near is
      // a reason to back off.
      const SeenFighter* prey = nullptr;
      int fewest = std::numeric_limits<int>::max();
      float preyGap = 0;
      for (const SeenFighter& o : v.opponents) {
        if (!o.alive) continue;
        const int n = neighboursOf(v, o, c);
        const float g = gap(v, o);
        if (n < fewest || (n == fewest && g < preyGap)) fewest = n, prey = &o, preyGap = g;
      }
      const bool threatened = close >= 2 || (close == 1 && nearest != prey);
      return steer(threatened ? awayFromCrowd(v, c) : prey->position - v.player.position, m);
    }
    case Steering::Random:
      if (v.time >= m.nextWander) {
        const float a = random.floatInclusive(0.0f, 360.0f) / kDegrees;
        m.wander = {std::cos(a), std::sin(a)};
        m.nextWander = v.time + static_cast<double>(random.floatInclusive(static_cast<float>(c.wanderMinSeconds),
                                                                          static_cast<float>(c.wanderMaxSeconds)));
      }
      return steer(m.wander, m);
  }
  return BotAction::none();
}

BotAction decideScreens(const BotView& v, const BotConfig& c, BotMemory& m, Random& random) {
  // A thumb still on the stick comes off before it taps anything.
  if (m.stickHeld) {
    m.stickHeld = false;
    return BotAction::release();
  }
  const double up = v.time - m.screenSince;
  if (up < (v.screen == Screen::Menu ? c.menuSeconds : c.reactionSeconds)) return BotAction::none();
  const bool waitingForVideo = m.askedVideo && v.time - m.askedAt < c.videoPatienceSeconds;
  switch (v.screen) {
    case Screen::Loading:
    case Screen::Play: return BotAction::none();
    case Screen::AppOpenAd:
      // Closed once its close button is up, a reaction after the screen came.
      if (m.tappedOnScreen || !v.adClosable) return BotAction::none();
      m.tappedOnScreen = true;
      return BotAction::closeAd();
    case Screen::Menu:
      if (!m.tappedOnScreen && v.canTap(ButtonId::TapPLay)) {
        m.tappedOnScreen = true;
        return BotAction::tap(ButtonId::TapPLay);
      }
      return BotAction::none();
    case Screen::RoleChoice: {
      if (c.takeRoleOffers && !m.askedVideo) {
        ButtonId offers[3];
        int n = 0;
        for (ButtonId b : {ButtonId::S1, ButtonId::S2, ButtonId::S3})
          if (v.canTap(b)) offers[n++] = b;
        if (n > 0) {
          m.askedVideo = true;
          m.askedAt = v.time;
          return BotAction::tap(offers[random.intInclusive(0, n - 1)]);
        }
      }
      if (waitingForVideo || m.tappedOnScreen || !v.canTap(ButtonId::DoneSelectRole)) return BotAction::none();
      m.tappedOnScreen = true;
      return BotAction::tap(ButtonId::DoneSelectRole);
    }
    case Screen::Lost:
      if (m.tappedOnScreen) return BotAction::none();
      if (c.takeRevives && !m.askedVideo && v.canTap(ButtonId::RevivePlayer)) {
        m.askedVideo = true;
        m.askedAt = v.time;
        return BotAction::tap(ButtonId::RevivePlayer);
      }
      // No video came (none ready, or closed early): decline. After a second
      // death neither button is up and the level reloads by itself.
      if (waitingForVideo || !v.canTap(ButtonId::Nothanks)) return BotAction::none();
      m.tappedOnScreen = true;
      return BotAction::tap(ButtonId::Nothanks);
    case Screen::Won: return decideWin(v, c, m);
  }
  return BotAction::none();
}

BotAction decide(const BotView& v, const BotConfig& c, BotMemory& m, Random& random) {
  if (v.screen != m.screen) {
    m.screen = v.screen;
    m.screenSince = v.time;
    m.askedVideo = false;
    m.tappedOnScreen = false;
    m.askedSkin = m.declinedSkin = m.claimed = false;
    m.bestMultiplier = 0;
  }
  return v.screen == Screen::Play ? decideFight(v, c, m, random) : decideScreens(v, c, m, random);
}

}  // namespace bf::bot
