#pragma once
// The interface's small icons, each drawn from primitives into the square
// centred in its rectangle: the menu's wheel, shop and skins, the boosters,
// the three upgradable stats, coins, the video badge, rating stars, pause, and
// the music note and the speaker of the sound settings.
#include "app/desktop/ui/ui_batch.h"

namespace bf::icons {

void wheel(UiBatch& b, const Rect& r);
void shop(UiBatch& b, const Rect& r);
void skins(UiBatch& b, const Rect& r);
void shield(UiBatch& b, const Rect& r);
void bolt(UiBatch& b, const Rect& r);
void giant(UiBatch& b, const Rect& r);
void ghost(UiBatch& b, const Rect& r);      // the booster that lets hits pass through
void snowflake(UiBatch& b, const Rect& r);  // the booster that freezes every opponent
void speed(UiBatch& b, const Rect& r);
void size(UiBatch& b, const Rect& r);
void attackSpeed(UiBatch& b, const Rect& r);
void coin(UiBatch& b, const Rect& r);
void video(UiBatch& b, const Rect& r);
void star(UiBatch& b, const Rect& r, bool lit);
void pause(UiBatch& b, const Rect& r);
void music(UiBatch& b, const Rect& r);
void sound(UiBatch& b, const Rect& r);

}  // namespace bf::icons
