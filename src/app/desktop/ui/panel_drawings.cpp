/*
 * Draws buttons, panels, ribbons and the stick as stacks of translucent and solid shapes, from
 * back to front: shadow or lip, then face, then highlight. Sizes come mostly from the rectangle's
 * own height or shorter side, while the card and the badge use fixed rims and shadow drops. The
 * menu's play button reuses the common button and only adds what lies behind it. Some shadows and
 * halos reach outside the rectangle that is passed in.
 */
#include "app/desktop/ui/panel_drawings.h"

#include "app/desktop/ui/paint_kit.h"

namespace bf::panels {

namespace {

using namespace paint;

constexpr Color kOutOfUse{0.62f, 0.62f, 0.65f, 0.9f}, kOutOfUseEdge{0.42f, 0.42f, 0.46f, 0.9f};

}  // namespace

void button(UiBatch& b, const Rect& r, ButtonLook look, Color body, Color edge) {
  const float h = r.size().y;
  const float radius = std::min(r.size().x, h) * 0.22f;
  // With a height of 100 the lip is 7: the edge colour fills 0 to 93 and the face 7 to 100, so 7
  // units of edge show below. Pressed, the face moves down to 0 to 93 and covers the lip.
  const float lip = h * 0.07f;
  // Out of use overrides the caller's colours, so a disabled button looks the same whatever its
  // family.
  if (look == ButtonLook::Disabled) body = kOutOfUse, edge = kOutOfUseEdge;
  if (look == ButtonLook::Pressed) {
    // Pushed in: the face sits on its lip, a shade darker.
    b.roundedRect({r.min, {r.max.x, r.max.y - lip}}, radius, mix(body, kBlack, 0.18f));
    return;
  }
  b.roundedRect({r.min, {r.max.x, r.max.y - lip}}, radius, edge);
  b.roundedRect({{r.min.x, r.min.y + lip}, r.max}, radius, body);
  b.roundedRect({{r.min.x + radius * 0.6f, r.max.y - lip * 2.2f}, {r.max.x - radius * 0.6f, r.max.y - lip * 1.1f}},
                lip * 0.5f, withAlpha(kWhite, look == ButtonLook::Disabled ? 0.15f : 0.3f));
}

void playButton(UiBatch& b, const Rect& r, ButtonLook look) {
  const float h = r.size().y;
  const float radius = h * 0.3f;
  const Color body{0.36f, 0.85f, 0.3f, 1}, edge{0.16f, 0.52f, 0.14f, 1};
  if (look == ButtonLook::Normal) {
    // A soft halo past a dark outline: it stands out on any backdrop, green ones too.
    b.roundedRect(inset(r, -h * 0.14f, -h * 0.14f), radius + h * 0.14f, {1, 1, 0.75f, 0.3f});
    b.roundedRect(inset(r, -h * 0.05f, -h * 0.05f), radius + h * 0.05f, {0.05f, 0.2f, 0.05f, 0.9f});
  }
  button(b, r, look, body, edge);
}

void reviveButton(UiBatch& b, const FontAtlas& font, const Rect& r, ButtonLook look) {
  const Vec2 c = r.center();
  const float outer = std::min(r.size().x, r.size().y) * 0.5f * 0.78f;
  const float lip = outer * 0.08f;
  Color body{0.3f, 0.78f, 0.35f, 1}, edge{0.14f, 0.48f, 0.18f, 1};
  if (look == ButtonLook::Disabled) body = kOutOfUse, edge = kOutOfUseEdge;
  if (look == ButtonLook::Pressed) {
    b.disc(c - Vec2{0, lip * 0.5f}, outer, mix(body, kBlack, 0.18f));
  } else {
    b.disc(c - Vec2{0, lip}, outer, edge);
    b.disc(c, outer, body);
    b.arc(c, outer * 0.72f, outer * 0.86f, kPi * 0.58f, kPi * 0.92f, withAlpha(kWhite, 0.35f));
  }
  // A disabled button has already been painted as a grey raised face by the branch above; only the
  // stamp is still to come.
  if (look != ButtonLook::Disabled) return;
  // Run out: a stamp across the lower half says so.
  const Rect band{{c.x - outer * 1.05f, c.y - outer * 0.74f}, {c.x + outer * 1.05f, c.y - outer * 0.32f}};
  b.roundedRect(inset(band, -4, -4), band.size().y * 0.25f, {0.45f, 0.05f, 0.08f, 1});
  b.roundedRect(band, band.size().y * 0.22f, {0.9f, 0.18f, 0.2f, 1});
  const float size = band.size().y * 0.62f;
  const float fit = std::min(size, size * band.size().x * 0.9f / std::max(font.lineWidth("TIME'S UP", size), 1.0f));
  font.drawText(b, "TIME'S UP", fit, TextAlign::Center, band, kWhite);
}

void backdrop(UiBatch& b, const Rect& r) {
  // Lighter over the top strip, where the fight's counters stay readable; the
  // step between is spread over a few bands so it shows as a soft edge.
  constexpr Color kDim{0.02f, 0.03f, 0.08f, 0.62f};
  constexpr float kClearFrom = 0.8f, kDarkBelow = 0.7f, kTopAlpha = 0.3f;
  constexpr int kBands = 32;
  const float h = r.size().y;
  const auto y = [&](float f) { return r.min.y + h * f; };
  b.rect({r.min, {r.max.x, y(kDarkBelow)}}, kDim);
  for (int i = 0; i < kBands; ++i) {
    const float t0 = static_cast<float>(i) / kBands, t1 = static_cast<float>(i + 1) / kBands;
    // Each band takes the alpha at its middle, falling from about 0.615 in the first to 0.305 in
    // the last. Neighbours compute the same shared edge, so they meet without overlapping;
    // translucent overlaps would show as darker lines.
    const float a = kDim.a + (kTopAlpha - kDim.a) * (t0 + t1) * 0.5f;
    b.rect({{r.min.x, y(kDarkBelow + (kClearFrom - kDarkBelow) * t0)}, {r.max.x, y(kDarkBelow + (kClearFrom - kDarkBelow) * t1)}},
           withAlpha(kDim, a));
  }
  b.rect({{r.min.x, y(kClearFrom)}, r.max}, withAlpha(kDim, kTopAlpha));
}

void card(UiBatch& b, const Rect& r) {
  const float radius = std::min(r.size().x, r.size().y) * 0.08f;
  b.roundedRect({r.min - Vec2{0, 14}, r.max - Vec2{0, 14}}, radius, kShadow);
  b.roundedRect(r, radius, {0.93f, 0.78f, 0.35f, 1});
  b.roundedRect(inset(r, 12, 12), radius * 0.8f, {0.2f, 0.24f, 0.42f, 1});
  b.roundedRect({{r.min.x + 12, r.max.y - r.size().y * 0.3f}, {r.max.x - 12, r.max.y - 12}}, radius * 0.8f,
                {0.27f, 0.32f, 0.55f, 1});
}

void ribbon(UiBatch& b, const Rect& r, Color color) {
  const float h = r.size().y, w = r.size().x;
  const Color dark = mix(color, kBlack, 0.4f);
  // Folded ends behind the face.
  const float y0 = r.min.y, y1 = r.max.y - h * 0.28f, notch = w * 0.05f;
  b.polygon({{r.min.x, y0}, {r.min.x + w * 0.14f, y0}, {r.min.x + w * 0.14f, y1}, {r.min.x, y1},
             {r.min.x + notch, (y0 + y1) * 0.5f}}, dark);
  b.polygon({{r.max.x - w * 0.14f, y0}, {r.max.x, y0}, {r.max.x - notch, (y0 + y1) * 0.5f}, {r.max.x, y1},
             {r.max.x - w * 0.14f, y1}}, dark);
  // The face starts at 8% of the width and the folded ends run to 14%, so it covers their inner
  // edges and has to be drawn after them.
  const Rect face{{r.min.x + w * 0.08f, r.min.y + h * 0.14f}, {r.max.x - w * 0.08f, r.max.y}};
  b.roundedRect({face.min - Vec2{0, h * 0.06f}, face.max - Vec2{0, h * 0.06f}}, h * 0.14f, dark);
  b.roundedRect(face, h * 0.14f, color);
  b.roundedRect({{face.min.x + h * 0.12f, face.max.y - h * 0.2f}, {face.max.x - h * 0.12f, face.max.y - h * 0.1f}},
                h * 0.05f, withAlpha(kWhite, 0.3f));
}

void pill(UiBatch& b, const Rect& r) {
  b.roundedRect(r, r.size().y * 0.5f, {0.05f, 0.06f, 0.12f, 0.45f});
}

void badge(UiBatch& b, const Rect& r, Color color) {
  const float radius = std::min(r.size().x, r.size().y) * 0.25f;
  b.roundedRect({r.min - Vec2{0, 8}, r.max - Vec2{0, 8}}, radius, mix(color, kBlack, 0.4f));
  b.roundedRect(r, radius, color);
  b.roundedRect(inset(r, 10, 10), radius * 0.7f, mix(color, kWhite, 0.2f));
}

void stickBase(UiBatch& b, const Rect& r) {
  const Vec2 c = r.center();
  const float radius = std::min(r.size().x, r.size().y) * 0.5f;
  b.disc(c, radius, {0.05f, 0.05f, 0.12f, 0.28f});
  b.ring(c, radius * 0.9f, radius, {1, 1, 1, 0.8f});
  // Four notches show the directions the knob can go.
  for (int i = 0; i < 4; ++i) {
    const float a = static_cast<float>(i) * kPi / 2;
    // `n` is `d` turned a quarter circle and gives each notch its width. The tip at 0.82 of the
    // radius stays inside the ring, which begins at 0.9.
    const Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
    const Vec2 tip = c + d * (radius * 0.82f), back = c + d * (radius * 0.68f);
    b.triangle(tip, back + n * (radius * 0.09f), back - n * (radius * 0.09f), {1, 1, 1, 0.6f});
  }
}

void stickKnob(UiBatch& b, const Rect& r) {
  const Vec2 c = r.center();
  const float radius = std::min(r.size().x, r.size().y) * 0.5f;
  b.disc(c - Vec2{0, radius * 0.12f}, radius, {0, 0, 0, 0.3f});
  b.disc(c, radius, {0.94f, 0.95f, 0.98f, 1});
  b.disc(c + Vec2{0, radius * 0.08f}, radius * 0.72f, kWhite);
}

}  // namespace bf::panels
