/*
 * Turns an AdScreenView into draw calls on the batch, keeping nothing between calls. The banner
 * goes down first and the full-screen ad after it, so the ad's opaque background hides the strip.
 * Positions are in reference-screen units with y growing upward.
 */
#include "app/desktop/ads/ad_screen_painter.h"

#include <numbers>
#include <string>

#include "app/desktop/ui/font_atlas.h"
#include "app/desktop/ui/ui_batch.h"

namespace bf {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

void paintFullScreen(const AdScreenView::FullScreen& ad, UiBatch& batch, const FontAtlas& font) {
  const bool rewarded = ad.kind == AdScreenView::Kind::Rewarded;
  // The whole screen is the ad's: the game behind it is hidden.
  batch.rect(referenceScreen(), rewarded ? Color{0.10f, 0.12f, 0.22f, 1} : Color{0.16f, 0.10f, 0.18f, 1});
  const Rect card{{90, 620}, {990, 1420}};
  batch.roundedRect(card, 40, rewarded ? Color{0.20f, 0.45f, 0.85f, 1} : Color{0.85f, 0.35f, 0.45f, 1});
  font.drawText(batch, ad.title, 84, TextAlign::Center, {{90, 1220}, {990, 1380}}, Color::white());
  font.drawText(batch, "A GAME YOU MIGHT LIKE", 48, TextAlign::Center, {{90, 1080}, {990, 1180}},
                {1, 1, 1, 0.85f});
  // The countdown: a ring that empties, the seconds in the middle.
  const Vec2 centre{540, 860};
  batch.ring(centre, 120, 150, {1, 1, 1, 0.25f});
  // The arc's fixed end is a quarter turn round; its sweep is the share still to run, so progress
  // 0.25 leaves three quarters of the ring. At 1 the arc is skipped and only the faint ring
  // remains.
  const float from = kTau / 4;
  if (ad.progress < 1) batch.arc(centre, 120, 150, from, from + kTau * (1 - ad.progress), Color::white());
  font.drawText(batch, ad.secondsLeft > 0 ? std::to_string(ad.secondsLeft) : "0", 110, TextAlign::Center,
                {centre - Vec2{150, 150}, centre + Vec2{150, 150}}, Color::white());
  if (rewarded)
    font.drawText(batch, ad.secondsLeft > 0 ? "WATCH TO THE END FOR YOUR REWARD" : "REWARD EARNED", 40,
                  TextAlign::Center, {{90, 450}, {990, 560}}, {1, 1, 1, 0.9f});
  if (ad.closeShown) {
    const Rect& b = ad.closeButton;
    batch.disc(b.center(), b.size().x / 2, {0, 0, 0, 0.6f});
    // On a 150-unit button the disc's radius is 75 and r is 33, which keeps the cross well inside
    // the disc.
    const float r = b.size().x * 0.22f;
    batch.line(b.center() - Vec2{r, r}, b.center() + Vec2{r, r}, 14, Color::white());
    batch.line(b.center() + Vec2{-r, r}, b.center() + Vec2{r, -r}, 14, Color::white());
  }
}

}  // namespace

void paintAdScreens(const AdScreenView& view, UiBatch& batch, const FontAtlas& font) {
  if (view.banner) {
    const Rgba c = view.bannerColor;
    // Byte channels become 0..1; alpha is forced to 1, so the strip is opaque whatever the
    // banner's own alpha.
    batch.rect(*view.banner, {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1});
    font.drawText(batch, "AD - SIMULATED BANNER", 44, TextAlign::Center, *view.banner, {1, 1, 1, 0.9f});
  }
  if (view.fullScreen) paintFullScreen(*view.fullScreen, batch, font);
}

}  // namespace bf
