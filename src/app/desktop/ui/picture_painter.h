#pragma once
// Draws the game's generated pictures from primitives, by picture id: buttons,
// bars, the revive ring, praise banners, the tutorial hand, weapons by role and
// variant, characters and pets in their looks, monsters, the wheel's prizes,
// icons, backdrops, cards and ribbons. An unknown id draws a plain panel, so
// new content still shows.
#include "app/desktop/ui/font_atlas.h"
#include "app/desktop/ui/panel_drawings.h"
#include "app/desktop/ui/ui_batch.h"
#include "platform/picture.h"

namespace bf {

// What the renderer must know about a picture beyond its drawing.
struct PictureTraits {
  // A button face that draws its own pressed and out-of-use looks (others are shaded).
  bool ownStates = false;
  // Draws a track or groove that shows even when its fill is empty.
  bool underFill = false;
  // A screen's backdrop: the buttons drawn before it are hidden, the rest dimmed.
  bool modal = false;
  // Breathes gently, to draw the eye (the call to play).
  bool breathes = false;
};

class PicturePainter {
 public:
  explicit PicturePainter(const FontAtlas& font) : font_(font) {}

  // Draws `picture` over `r` (reference pixels) with the batch's tint, clip and
  // fill. False for an id it does not know (drawn as a plain panel).
  bool paint(UiBatch& batch, const Picture& picture, const Rect& r, ButtonLook look = ButtonLook::Normal) const;

  // Nothing special for an unknown id.
  static PictureTraits traits(const Picture& picture);

 private:
  const FontAtlas& font_;
};

}  // namespace bf
