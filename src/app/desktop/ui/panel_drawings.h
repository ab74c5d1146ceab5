#pragma once
// The interface's surfaces, drawn from primitives: button faces in their
// states, the screens' dim backdrop, cards, title ribbons, pills and badges,
// the revive button, and the floating stick's base and knob.
#include "app/desktop/ui/font_atlas.h"
#include "app/desktop/ui/ui_batch.h"

namespace bf {

// How a button's own picture looks.
enum class ButtonLook { Normal, Pressed, Disabled };

namespace panels {

// A raised face on a darker lip; pressed it sits on the lip, out of use it is grey.
void button(UiBatch& b, const Rect& r, ButtonLook look, Color body, Color edge);
// The menu's call to play: bigger lip, a glow round it, brighter.
void playButton(UiBatch& b, const Rect& r, ButtonLook look);
// A round face (the revive offer); out of use it is stamped as run out.
void reviveButton(UiBatch& b, const FontAtlas& font, const Rect& r, ButtonLook look);
// Darkens everything under a screen that sits over the fight.
void backdrop(UiBatch& b, const Rect& r);
// A dialog's panel.
void card(UiBatch& b, const Rect& r);
// A ribbon a screen's title sits on.
void ribbon(UiBatch& b, const Rect& r, Color color);
// A translucent rounded strip that labels sit on over the arena.
void pill(UiBatch& b, const Rect& r);
// A small raised tag (the top level of a stat).
void badge(UiBatch& b, const Rect& r, Color color);
// The floating stick: the ring where the finger landed and the knob under it.
void stickBase(UiBatch& b, const Rect& r);
void stickKnob(UiBatch& b, const Rect& r);

}  // namespace panels
}  // namespace bf
