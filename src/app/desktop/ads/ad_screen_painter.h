#pragma once
// Paints the ad screens over the interface: a full-screen ad with its
// countdown ring and close button, and the banner strip.
#include "app/desktop/ads/ad_screens.h"

namespace bf {

class UiBatch;
class FontAtlas;

void paintAdScreens(const AdScreenView& view, UiBatch& batch, const FontAtlas& font);

}  // namespace bf
