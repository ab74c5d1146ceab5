/*
 * Runs a prize wheel as a chain of routines: RotateWheel draws a sector and turns to it,
 * waitEndSpin pays it, and DoFill raises and stores the bar and then gives the buttons back.
 * isRotate stays set from the first step to the last, which refuses new spins and stops update
 * from enabling the free button. start must come first, because it repairs the settings and
 * derives the sector angle the turn is computed from.
 */
#include "economy/spin.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "base/placements.h"
#include "base/pref_keys.h"
#include "economy/daily_reward_manager.h"
#include "economy/wheel_prizes.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/world.h"
#include "services/ads_controller.h"

namespace bf {

namespace {

void playReward(World& w) {
  if (WheelPrizes* prizes = WheelPrizes::of(w)) prizes->playRewardSound();
}

void show(const ObjectRef& panel) {
  if (GameObject* g = panel.get()) g->setActive(true);
}

void setInteractable(const Ref<Button>& b, bool on) {
  if (Button* button = b.get()) button->interactable = on;
}

bool freeSpinDue(World& w) {
  const DailyRewardManager* timer = DailyRewardManager::Instance(w);
  // Without the timer a free spin could never be counted: none is offered.
  return timer && timer->CanRewardNow();
}

}  // namespace

void Spin::reflect(ClassBuilder<Spin>& b) {
  b.field("numberOfGift", &Spin::numberOfGift)
      .field("angleOfOneGift", &Spin::angleOfOneGift)
      .field("timeRotate", &Spin::timeRotate)
      .field("numberCircleRotate", &Spin::numberCircleRotate)
      .field("currentTime", &Spin::currentTime)
      .field("indexGiftRandom", &Spin::indexGiftRandom)
      .field("free", &Spin::free)
      .field("ads", &Spin::ads)
      .field("BackButton", &Spin::BackButton)
      .field("isRotate", &Spin::isRotate)
      .field("dailyRewardText", &Spin::dailyRewardText)
      .field("reward_bar_on", &Spin::reward_bar_on)
      .field("percentEachSpin", &Spin::percentEachSpin)
      .field("latestRewardBarPercent", &Spin::latestRewardBarPercent)
      .field("RewardPanelCoin", &Spin::RewardPanelCoin)
      .field("RewardPanelSpin", &Spin::RewardPanelSpin)
      .field("RewardPanelSpin2", &Spin::RewardPanelSpin2)
      .op("RotateNow", &Spin::RotateNow)
      .op("AdsRotateNow", &Spin::AdsRotateNow)
      .op("DailyRewardBtn", &Spin::DailyRewardBtn)
      .op("RotateWheel", &Spin::RotateWheel)
      .op("waitEndSpin", &Spin::waitEndSpin)
      .op("DoFill", &Spin::DoFill);
}

// The first band whose bound reaches r wins, so the bounds must ascend; a band's chance is its
// bound minus the one before. A draw of 15 gives sector 5, and 16 gives sector 2.
int Spin::sectorFor(int r) {
  struct Band {
    int last, sector;
  };
  // 1 %, 2 %, 12 %, 5 %, 1 %, 29 %, 50 %.
  constexpr Band kOdds[] = {{1, 4}, {3, 6}, {15, 5}, {20, 2}, {21, 7}, {50, 3}, {100, 1}};
  // Without this test, 0 or a negative number would fall into the first band and give sector 4.
  if (r < 1) return 0;
  for (const Band& band : kOdds)
    if (r <= band.last) return band.sector;
  return 0;
}

std::string Spin::timeLeftText(TimeSpan left) {
  // Part seconds are dropped and a time already past reads as zero. For 93,784 seconds the text is
  // 26:03:04, as hours are not wrapped at 24.
  const std::int64_t total = std::max<std::int64_t>(left.ticks / TimeSpan::kTicksPerSecond, 0);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02d:%02d", static_cast<long long>(total / 3600),
                static_cast<int>(total / 60 % 60), static_cast<int>(total % 60));
  return buf;
}

void Spin::start() {
  if (numberOfGift < 1) {
    world().log().error("Spin: numberOfGift " + std::to_string(numberOfGift) + " is not a number of sectors; 6 used");
    numberOfGift = 6;
  }
  if (percentEachSpin < 1) {
    // A step of nothing would never fill the bar.
    world().log().error("Spin: percentEachSpin " + std::to_string(percentEachSpin) + " does not fill the bar; 20 used");
    percentEachSpin = 20;
  }
  angleOfOneGift = CIRCLE / static_cast<float>(numberOfGift);
  latestRewardBarPercent = world().prefs().getInt(keys::latestRewardBarPercent, 0);
  // A stored 100 is accepted: DoFill saves the full bar before its waits and clears it after them,
  // so a game closed in between leaves 100 behind. The next spin then goes past 100 and empties
  // the bar.
  if (latestRewardBarPercent < 0 || latestRewardBarPercent > kBarFull) {
    world().log().error("\"latestRewardBarPercent\" holds " + std::to_string(latestRewardBarPercent) +
                        ", outside 0 to 100; read as 0");
    latestRewardBarPercent = 0;
  }
  if (Image* bar = reward_bar_on.get()) bar->setFillAmount(static_cast<float>(latestRewardBarPercent) / kBarFull);
}

void Spin::update() {
  // During a spin the label keeps its last text, and DoFill decides the buttons at the end.
  if (isRotate) {
    setInteractable(free, false);
    return;
  }
  const DailyRewardManager* timer = DailyRewardManager::Instance(world());
  // False both for a missing timer and for one still running; the label tells them apart, blank
  // for the first and a countdown for the second.
  const bool due = freeSpinDue(world());
  if (Text* label = dailyRewardText.get())
    label->text = due ? "FREE SPIN" : timer ? timeLeftText(timer->TimeUntilNextReward()) : "";
  setInteractable(free, due);
}

void Spin::setButtons(bool back, bool video, bool freeSpin) {
  setInteractable(BackButton, back);
  setInteractable(ads, video);
  setInteractable(free, freeSpin);
}

void Spin::RotateNow() {
  // One spin at a time: a second press in the same frame starts nothing.
  if (isRotate) return;
  setButtons(false, false, false);
  startRoutine(RotateWheel());
}

void Spin::AdsRotateNow() {
  if (isRotate) return;
  AdsController* ads_ = AdsController::Instance(world());
  if (!ads_) return;
  // Shared by the two callbacks below, which can outlive this call: the first records that the
  // reward was earned, the second reads it on closing. A video closed without a reward leaves it
  // false, and no spin starts.
  auto earned = std::make_shared<bool>(false);
  ads_->ShowVideoAds(
      Ref<Component>(this),
      [this, earned] {
        setInteractable(ads, false);
        setInteractable(free, false);
        *earned = true;
        setInteractable(BackButton, false);
      },
      [this, earned] {
        // Two videos closing back to back spin once.
        if (!*earned || isRotate) return;
        startRoutine(RotateWheel());
        if (WheelPrizes* prizes = WheelPrizes::of(world())) prizes->playSpinSound();
      },
      placements::spin);
}

// Resets the timer without spinning, and RotateNow spins without touching the timer.
void Spin::DailyRewardBtn() {
  if (DailyRewardManager* timer = DailyRewardManager::Instance(world())) timer->ResetNextRewardTime();
}

float Spin::wheelAngle() const { return math::eulerAngles(transform().localRotation()).z; }

void Spin::setWheelAngle(float degrees) { transform().setLocalRotation(math::euler(0, 0, degrees)); }

Routine Spin::RotateWheel() {
  isRotate = true;
  setInteractable(ads, false);
  setInteractable(free, false);
  const float from = wheelAngle();
  currentTime = 0;
  indexGiftRandom = sectorFor(world().random().intInclusive(1, 100));
  // Subtracting the starting angle makes the stop independent of it. From 30 degrees, with 5
  // turns, 60-degree sectors and sector 4, travel is 1800 + 240 - 30 = 2010, which ends at 2040,
  // or 240 on the wheel. The number of turns must be whole for this to hold.
  const float travel = numberCircleRotate * CIRCLE + angleOfOneGift * static_cast<float>(indexGiftRandom) - from;
  // A timeRotate of zero or less skips the loop, and with it the division; the wheel then jumps to
  // its stop.
  while (currentTime < timeRotate) {
    co_await waitEndOfFrame();
    currentTime += static_cast<float>(time().deltaTime);
    setWheelAngle(from + travel * Curve.evaluate(std::min(currentTime / timeRotate, 1.0f)));
  }
  // The stop the draw chose, exactly, whatever the curve's last key holds.
  setWheelAngle(from + travel);
  startRoutine(waitEndSpin());
}

Routine Spin::waitEndSpin() {
  co_await waitSeconds(0.2);
  if (WheelPrizes* prizes = WheelPrizes::of(world())) prizes->RewardPlayerSpin(indexGiftRandom);
  else world().log().error("Spin: no level controller to pay sector " + std::to_string(indexGiftRandom));
  playReward(world());
  startRoutine(DoFill());
}

Routine Spin::DoFill() {
  int shown = latestRewardBarPercent;
  latestRewardBarPercent += percentEachSpin;
  // Stored before the bar moves, so closing the game during the fill does not lose the step.
  world().prefs().setInt(keys::latestRewardBarPercent, latestRewardBarPercent);
  while (shown < latestRewardBarPercent) {
    ++shown;
    if (Image* bar = reward_bar_on.get()) bar->setFillAmount(static_cast<float>(shown) / kBarFull);
    co_await waitSeconds(0.05);
  }
  co_await waitSeconds(1);
  // The coin and first skin panels need an exact hit: steps of 20 meet both 20 and 60, while steps
  // of 30 meet 60 but pass over 20.
  if (latestRewardBarPercent == 20) {
    playReward(world());
    show(RewardPanelCoin);
  }
  if (latestRewardBarPercent == 60) {
    playReward(world());
    show(RewardPanelSpin);
  }
  // At 100 or past it: a step that misses 100 still empties the bar.
  if (latestRewardBarPercent >= kBarFull) {
    playReward(world());
    show(RewardPanelSpin2);
    co_await waitEndOfFrame();
    latestRewardBarPercent = 0;
    if (Image* bar = reward_bar_on.get()) bar->setFillAmount(0);
    world().prefs().setInt(keys::latestRewardBarPercent, 0);
  }
  // The timer is asked again here, since a free spin may have fallen due, or been used up, while
  // the wheel was turning.
  setButtons(true, true, freeSpinDue(world()));
  isRotate = false;
}

}  // namespace bf
