#pragma once
// Draws the game's generated pictures from primitives, by picture id: buttons,
// bars, the revive ring, praise banners, the tutorial hand, weapons by role and
// variant, characters and pets in their looks, monsters, the wheel's prizes.
// An unknown id draws a plain panel, so new content still shows.
#include "app/desktop/ui/font_atlas.h"
#include "app/desktop/ui/ui_batch.h"
#include "platform/picture.h"

namespace bf {

// How a button's own picture looks.
enum class ButtonLook { Normal, Pressed, Disabled };

class PicturePainter {
 public:
  explicit PicturePainter(const FontAtlas& font) : font_(font) {}

  // Draws `picture` over `r` (reference pixels) with the batch's tint, clip and
  // fill. False for an id it does not know (drawn as a plain panel).
  bool paint(UiBatch& batch, const Picture& picture, const Rect& r, ButtonLook look = ButtonLook::Normal) const;

 private:
  const FontAtlas& font_;
};

}  // namespace bf
