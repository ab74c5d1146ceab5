// The bot's decisions on hand-made views: where it steers, when it swings,
// which button it presses.
#include <gtest/gtest.h>

#include <cmath>

#include "app/bot/bot_policy.h"

namespace bf::bot {
namespace {

// The level's x and z go into a two-part vector, so wherever a position, facing or stick shows y
// in these tests, it means the world's z.
SeenFighter at(float x, float z, bool alive = true, float radius = 0.5f) { return {{x, z}, radius, alive}; }

// The player at the origin facing +z, size 1: reach 1.5 ahead; an opponent of
// radius 0.5 is close within 2.5 of its centre.
BotView fight(std::vector<SeenFighter> opponents, Vec2 forward = {0, 1}) {
  BotView v;
  v.screen = Screen::Play;
  v.time = 10;
  v.hasPlayer = true;
  v.player = at(0, 0);
  v.playerForward = forward;
  v.playerScale = 1;
  v.opponents = std::move(opponents);
  return v;
}

// The button's enum value is the index into tappable. Player and opponents stay at their defaults,
// as the menu and end screens are decided from buttons and time.
BotView screen(Screen s, std::initializer_list<ButtonId> up, double time) {
  BotView v;
  v.screen = s;
  v.time = time;
  for (ButtonId b : up) v.tappable[static_cast<std::size_t>(b)] = true;
  return v;
}

// The app-open ad over the menu, whose play button is still up beneath it.
BotView appOpenAd(double time, bool closable) {
  BotView v = screen(Screen::AppOpenAd, {ButtonId::TapPLay}, time);
  v.adClosable = closable;
  return v;
}

// The cases below are laid out for a reach of 1.5 per unit of scale.
BotConfig reachOfOneAndAHalf() {
  // Set here so that the distances in the tables do not shift if the default in BotConfig changes.
  BotConfig c;
  c.reachPerScale = 1.5f;
  return c;
}

// One Brain stands for one sitting of the bot: memory and random state carry over from call to
// call, so the order of calls and the times in the views matter. A test that needs a clean start
// makes another Brain. The fixed seed keeps runs repeatable.
struct Brain {
  BotConfig config = reachOfOneAndAHalf();
  BotMemory memory;
  Random random{7};
  BotAction operator()(const BotView& v) { return decide(v, config, memory, random); }
};

// Turns radians into degrees, 180 / pi = 57.29578. The result jumps between 180 and -180 at due
// west, which matters when adding a case that points there.
float angleOf(Vec2 v) { return std::atan2(v.y, v.x) * 57.29578f; }

TEST(BotPolicy, HunterSteersTowardTheNearestLivingOpponentAndAwayFromTwoClose) {
  struct Case {
    const char* what;
    std::vector<SeenFighter> opponents;
    float expectedDegrees;  // of the stick, 0 = +x, 90 = +z
  };
  // Two opponents within 2.5 turn the bot from chasing to fleeing. (2, 0.5) is 2.06 away and
  // close, but (2.7, -0.5) is 2.75 away and not, so that case still chases, at atan(0.5 / 2) = 14
  // degrees. In the last case the close pair lies at 45 degrees on average, so away is -135, and
  // the far one in the west changes nothing.
  const Case cases[] = {
      {"one far to the north", {at(0, 20)}, 90},
      {"the nearer of two far apart", {at(30, 0), at(-10, 0)}, 180},
      {"a dead one nearer than the living", {at(0, 4, false), at(0, -12)}, -90},
      {"two close on the east: away, west", {at(2.0f, 0.5f), at(2.0f, -0.5f)}, 180},
      {"one close on the east: still toward it", {at(2.0f, 0.5f), at(2.7f, -0.5f)}, 14},
      {"two close north-east and one far west: away, south-west", {at(1.5f, 1.6f), at(1.6f, 1.5f), at(-30, 0)}, -135},
  };
  for (const Case& c : cases) {
    Brain brain;
    const BotAction a = brain(fight(c.opponents, {0, -1}));  // facing away: no swing
    ASSERT_EQ(a.kind, BotAction::Kind::Stick) << c.what;
    EXPECT_NEAR(std::hypot(a.stick.x, a.stick.y), 1.0f, 1e-4f) << c.what;
    EXPECT_NEAR(angleOf(a.stick), c.expectedDegrees, 3.0f) << c.what;
  }
}

TEST(BotPolicy, InReachNeedsDistanceAndFacing) {
  struct Case {
    const char* what;
    SeenFighter target;
    float scale;
    Vec2 forward;
    bool expected;
  };
  // The rule is distance minus the opponent's radius against 1.5 times the scale. At scale 2, 3.5
  // - 0.5 = 3.0 equals the reach, so the limit itself counts. The big opponent gives 3.0 - 1.6 =
  // 1.4, inside 1.5. Both angled targets are about 1 away, well in reach, so facing alone decides
  // them and its limit lies between 30 and 45 degrees.
  const Case cases[] = {
      {"just inside the reach ahead", at(0, 1.9f), 1, {0, 1}, true},     // 1.9 - 0.5 body <= 1.5
      {"just outside the reach ahead", at(0, 2.1f), 1, {0, 1}, false},
      {"a bigger character reaches further", at(0, 3.5f), 2, {0, 1}, true},
      {"a bigger opponent is reached sooner", at(0, 3.0f, true, 1.6f), 1, {0, 1}, true},
      {"at 30 degrees off the facing", at(0.5f, 0.87f), 1, {0, 1}, true},
      {"at 45 degrees off the facing", at(0.7f, 0.7f), 1, {0, 1}, false},
      {"right behind", at(0, -1), 1, {0, 1}, false},
      {"dead", at(0, 1, false), 1, {0, 1}, false},
  };
  for (const Case& c : cases) {
    BotView v = fight({c.target}, c.forward);
    v.playerScale = c.scale;
    EXPECT_EQ(inReach(v, c.target, reachOfOneAndAHalf()), c.expected) << c.what;
  }
}

TEST(BotPolicy, SwingsWhenInReachThenWaitsOutTheSwingAndTakesTheStickAgain) {
  Brain brain;
  BotView v = fight({at(0, 1.2f)});
  // Letting go of the stick is what swings, so Release is the attack here. The gap is 1.2 - 0.5 =
  // 0.7, well within 1.5.
  EXPECT_EQ(brain(v).kind, BotAction::Kind::Release);
  // Still in reach a moment later: the swing is not over, so it steers instead.
  v.time += 0.2;
  const BotAction during = brain(v);
  EXPECT_EQ(during.kind, BotAction::Kind::Stick);
  // Now 0.6 s after the first swing, so the bot may swing again; 0.2 s was too soon.
  v.time += 0.4;
  EXPECT_EQ(brain(v).kind, BotAction::Kind::Release);

  // In reach but behind: it turns toward it instead of swinging at air.
  Brain other;
  const BotAction turn = other(fight({at(0, -1.2f)}));
  ASSERT_EQ(turn.kind, BotAction::Kind::Stick);
  // For a stick of length one, y below -0.99 means within about 8 degrees of straight back.
  EXPECT_LT(turn.stick.y, -0.99f);
}

TEST(BotPolicy, HoldsTheStickUntilTheDirectionTurnsNoticeably) {
  Brain brain;
  BotView v = fight({at(0, 20)}, {1, 0});
  ASSERT_EQ(brain(v).kind, BotAction::Kind::Stick);
  v.time += 0.1;
  v.opponents[0].position = {1, 20};  // about 3 degrees
  // None leaves the stick where it was; it does not centre it. Small turns are swallowed so that
  // the thumb does not jitter.
  EXPECT_EQ(brain(v).kind, BotAction::Kind::None);
  v.time += 0.1;
  v.opponents[0].position = {5, 20};  // about 14 degrees
  EXPECT_EQ(brain(v).kind, BotAction::Kind::Stick);
  // Between two looks nothing new is decided.
  v.time += 0.01;
  v.opponents[0].position = {-20, 0};
  EXPECT_EQ(brain(v).kind, BotAction::Kind::None);
}

TEST(BotPolicy, CautiousPicksOnTheLoneOpponentAndBacksOffOtherwise) {
  Brain brain;
  brain.config.steering = Steering::Cautious;
  // A pair north, a loner far east: the loner.
  BotAction a = brain(fight({at(0, 10), at(0.5f, 10.5f), at(25, 0)}, {0, -1}));
  ASSERT_EQ(a.kind, BotAction::Kind::Stick);
  EXPECT_NEAR(angleOf(a.stick), 0, 3);
  // One of the pair comes close while the loner is far: back off, south.
  Brain b2;
  // Both views carry time 10, so the first brain would see no time pass between them. A fresh one
  // decides at once.
  b2.config.steering = Steering::Cautious;
  a = b2(fight({at(0, 2.0f), at(0.5f, 2.4f), at(25, 0)}, {0, -1}));
  ASSERT_EQ(a.kind, BotAction::Kind::Stick);
  // With a stick of length one this allows about 45 degrees either side of south, as the second
  // opponent stands slightly to the east.
  EXPECT_LT(a.stick.y, -0.7f);
}

TEST(BotPolicy, RandomWanderKeepsItsHeadingUntilItsTimeIsUp) {
  Brain brain;
  brain.config.steering = Steering::Random;
  // Equal limits make each heading last exactly 1 s: 0.5 s later it still holds, and each step of
  // 1.01 s below runs past it.
  brain.config.wanderMinSeconds = brain.config.wanderMaxSeconds = 1.0;
  BotView v = fight({at(0, 40)});
  const BotAction first = brain(v);
  ASSERT_EQ(first.kind, BotAction::Kind::Stick);
  EXPECT_NEAR(std::hypot(first.stick.x, first.stick.y), 1.0f, 1e-4f);
  v.time += 0.5;
  EXPECT_EQ(brain(v).kind, BotAction::Kind::None);  // same heading held
  int changes = 0;
  for (int i = 0; i < 5; ++i) {
    v.time += 1.01;
    // The comparison adds 1 when a new stick direction is sent and 0 when the old one is kept.
    changes += brain(v).kind == BotAction::Kind::Stick;
  }
  EXPECT_GE(changes, 4);  // a fresh heading each second (one may land within the hold tolerance)
}

TEST(BotPolicy, ButtonsOfTheMenusAndEndScreens) {
  using K = BotAction::Kind;
  struct Step {
    BotView view;
    K kind;
    // The default only fills rows that expect no tap; the button is compared just when both the
    // expected and the actual action are taps.
    ButtonId button = ButtonId::TapPLay;
  };
  struct Case {
    const char* what;
    bool revives, offers;
    std::vector<Step> steps;
  };
  const auto R = ButtonId::RevivePlayer;
  const auto N = ButtonId::Nothanks;
  // The times in each row count from the moment the screen came up. On the lose screen the revive
  // is tapped at 0.4; at 1.5 only 1.1 s have passed, so the bot still waits, and at 2.5, after 2.1
  // s, it gives up on the video and declines. A row repeated after a tap checks that the same
  // button is not pressed twice.
  const std::vector<Case> cases = {
      {"menu: looks first, then plays once",
       false, false,
       {{screen(Screen::Menu, {ButtonId::TapPLay}, 0), K::None},
        {screen(Screen::Menu, {ButtonId::TapPLay}, 0.5), K::None},
        {screen(Screen::Menu, {ButtonId::TapPLay}, 1.3), K::Tap, ButtonId::TapPLay},
        {screen(Screen::Menu, {ButtonId::TapPLay}, 1.4), K::None}}},
      {"role screen, offers declined: confirm",
       false, false,
       {{screen(Screen::RoleChoice, {ButtonId::S1, ButtonId::S2, ButtonId::S3, ButtonId::DoneSelectRole}, 0), K::None},
        {screen(Screen::RoleChoice, {ButtonId::S1, ButtonId::S2, ButtonId::S3, ButtonId::DoneSelectRole}, 0.4), K::Tap,
         ButtonId::DoneSelectRole}}},
      {"role screen, offers taken: an offer, then confirm once the video had its time",
       false, true,
       {{screen(Screen::RoleChoice, {ButtonId::S2, ButtonId::DoneSelectRole}, 0.4), K::Tap, ButtonId::S2},
        {screen(Screen::RoleChoice, {ButtonId::DoneSelectRole}, 1.0), K::None},
        {screen(Screen::RoleChoice, {ButtonId::DoneSelectRole}, 2.5), K::Tap, ButtonId::DoneSelectRole}}},
      {"lose screen, revives taken: revive, then decline when no video came",
       true, false,
       {{screen(Screen::Lost, {R, N}, 0), K::None},
        {screen(Screen::Lost, {R, N}, 0.4), K::Tap, R},
        {screen(Screen::Lost, {R, N}, 1.5), K::None},
        {screen(Screen::Lost, {R, N}, 2.5), K::Tap, N},
        {screen(Screen::Lost, {R, N}, 3.0), K::None}}},
      {"lose screen, revives declined", false, false, {{screen(Screen::Lost, {R, N}, 0.4), K::Tap, N}}},
      {"lose screen after a revive: no buttons, it waits for the reload",
       true, false,
       {{screen(Screen::Lost, {}, 0.4), K::None}, {screen(Screen::Lost, {}, 5), K::None}}},
      {"app-open ad: nothing under it is pressed; closed once its close button is up",
       false, false,
       {{appOpenAd(0, false), K::None},
        {appOpenAd(1.5, false), K::None},
        {appOpenAd(3.0, true), K::CloseAd},
        {appOpenAd(3.1, true), K::None}}},
      {"app-open ad: a close button at once still waits a reaction",
       false, false,
       {{appOpenAd(0.1, true), K::None}, {appOpenAd(0.4, true), K::CloseAd}}},
      {"win screen: next level once",
       true, false,
       {{screen(Screen::Won, {ButtonId::RetryLevel}, 0.4), K::Tap, ButtonId::RetryLevel},
        {screen(Screen::Won, {ButtonId::RetryLevel}, 0.6), K::None}}},
  };
  for (const Case& c : cases) {
    Brain brain;
    brain.config.takeRevives = c.revives;
    brain.config.takeRoleOffers = c.offers;
    // Without this the first view would count as a change of screen and start the reaction time
    // over, so the taps expected at 0.4 would not come.
    brain.memory.screen = c.steps.front().view.screen;  // the screen came up at time 0
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      const BotAction a = brain(s.view);
      EXPECT_EQ(a.kind, s.kind) << c.what << ", step " << i;
      if (a.kind == K::Tap && s.kind == K::Tap) {
        EXPECT_EQ(a.button, s.button) << c.what << ", step " << i;
      }
    }
  }
}

TEST(BotPolicy, LiftsTheThumbOffTheStickBeforeTappingAnEndScreen) {
  Brain brain;
  ASSERT_EQ(brain(fight({at(0, 20)})).kind, BotAction::Kind::Stick);
  const BotAction a = brain(screen(Screen::Won, {ButtonId::RetryLevel}, 10.5));
  // This Release ends the steering and is no swing. The new screen is first seen at 10.5, so at
  // 10.6 the bot is still reacting, and by 11.0 it may tap.
  EXPECT_EQ(a.kind, BotAction::Kind::Release);
  EXPECT_EQ(brain(screen(Screen::Won, {ButtonId::RetryLevel}, 10.6)).kind, BotAction::Kind::None);
  EXPECT_EQ(brain(screen(Screen::Won, {ButtonId::RetryLevel}, 11.0)).kind, BotAction::Kind::Tap);
}

// The win screen as the bot meets it, videos taken or declined.
TEST(BotPolicy, ClaimsTheLevelsRewardsAsAPlayerWould) {
  using K = BotAction::Kind;
  using B = ButtonId;
  // The coin amount is what the multiplier shows at that moment, so a row can set it high or low
  // to test the timing of the tap.
  auto won = [](std::initializer_list<ButtonId> up, double t, int coins = 0) {
    BotView v = screen(Screen::Won, up, t);
    v.multiplierCoins = coins;
    return v;
  };
  struct Step {
    BotView view;
    K kind;
    ButtonId button = ButtonId::TapPLay;
  };
  struct Case {
    const char* what;
    // One switch covers both the coin video and the skin video.
    bool videos;
    std::vector<Step> steps;
  };
  // In the sweep case the bot has seen 200, 600 and 400 by 2.1, so it lets the 400 pass and taps
  // at 2.4, when 600 is back. If its first look comes at 2.1, the sweep time is already over and
  // 600 is the best so far, so it taps at once. A video that does not come is given up after about
  // two seconds: tapped at 2.1 and still waiting at 3.0, the bot moves on at 4.2.
  const std::vector<Case> cases = {
      {"videos declined: the next level, without coins",
       false,
       {{won({B::RetryLevel, B::ClickAdsX}, 0.4, 600), K::Tap, B::RetryLevel}}},
      {"videos taken: watches a sweep, taps on the most it has seen, then claims",
       true,
       {{won({B::RetryLevel, B::ClickAdsX}, 0.4, 200), K::None},
        {won({B::RetryLevel, B::ClickAdsX}, 1.0, 600), K::None},
        {won({B::RetryLevel, B::ClickAdsX}, 2.1, 400), K::None},
        {won({B::RetryLevel, B::ClickAdsX}, 2.4, 600), K::Tap, B::ClickAdsX},
        {won({B::RetryLevel, B::ClickAdsX}, 2.6, 600), K::None},
        {won({B::ClickClaim}, 3.0, 600), K::Tap, B::ClickClaim},
        {won({B::ClickClaim}, 3.1, 600), K::None}}},
      {"videos taken, none came: the next level once the wait is over",
       true,
       {{won({B::RetryLevel, B::ClickAdsX}, 2.1, 600), K::Tap, B::ClickAdsX},
        {won({B::RetryLevel, B::ClickAdsX}, 3.0, 600), K::None},
        {won({B::RetryLevel, B::ClickAdsX}, 4.2, 600), K::Tap, B::RetryLevel}}},
      {"the blocker is up: nothing to press until it goes",
       true,
       {{won({}, 2.5, 600), K::None}, {won({B::RetryLevel, B::ClickAdsX}, 2.6, 600), K::Tap, B::ClickAdsX}}},
      {"skin offer, videos taken: takes it, then goes on to the coins",
       true,
       {{won({B::GetSkin, B::DeclineSkin}, 1.8, 600), K::Tap, B::GetSkin},
        {won({B::GetSkin, B::DeclineSkin}, 2.2, 600), K::None},
        {won({B::RetryLevel, B::ClickAdsX}, 2.4, 600), K::Tap, B::ClickAdsX}}},
      {"skin offer, the video did not come: declined after the wait",
       true,
       {{won({B::GetSkin, B::DeclineSkin}, 1.8, 600), K::Tap, B::GetSkin},
        {won({B::GetSkin, B::DeclineSkin}, 4.0, 600), K::Tap, B::DeclineSkin},
        {won({B::GetSkin, B::DeclineSkin}, 4.1, 600), K::None}}},
      {"skin offer, videos declined: declined, then the next level",
       false,
       {{won({B::GetSkin, B::DeclineSkin}, 1.8, 600), K::Tap, B::DeclineSkin},
        {won({B::RetryLevel, B::ClickAdsX}, 1.9, 600), K::Tap, B::RetryLevel}}},
  };
  for (const Case& c : cases) {
    // A new Brain for each case keeps the best amount seen and the buttons already pressed from
    // leaking into the next one.
    Brain brain;
    brain.config.takeRewardVideos = c.videos;
    brain.memory.screen = Screen::Won;  // the screen came up at time 0
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& st = c.steps[i];
      const BotAction a = brain(st.view);
      EXPECT_EQ(a.kind, st.kind) << c.what << ", step " << i;
      if (a.kind == K::Tap && st.kind == K::Tap) {
        EXPECT_EQ(a.button, st.button) << c.what << ", step " << i;
      }
    }
  }
}

}  // namespace
}  // namespace bf::bot
