/*
 * Turns a picture's id into a drawing. The lookup tries a table of exact ids first, then splits
 * off trailing digits and tries families of numbered ids, and the number found selects the
 * variant. Both tables hold functions of one signature, which receive the batch, font, rectangle
 * and button look bundled together and pass on what their painter needs. An id that matches
 * neither table gets a plain panel and a false result. The traits beside the exact ids are served
 * separately, without drawing anything.
 */
#include "app/desktop/ui/picture_painter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>

#include "app/desktop/ui/icon_drawings.h"
#include "app/desktop/ui/paint_kit.h"
#include "content/character_templates.h"

namespace bf {

namespace {

using namespace paint;

// "weaponSword12" -> ("weaponSword", 12); no trailing digits -> index -1.
std::pair<std::string_view, int> splitIndex(std::string_view id) {
  // Walks back over the trailing digits; an id made of digits alone ends with an empty prefix. The
  // returned prefix is a view into `id` and lives only as long as the text behind it.
  std::size_t cut = id.size();
  while (cut > 0 && id[cut - 1] >= '0' && id[cut - 1] <= '9') --cut;
  int n = -1;
  // A number too large for an int leaves `n` at -1, so such an id counts as having no number.
  if (cut < id.size()) std::from_chars(id.data() + cut, id.data() + id.size(), n);
  return {id.substr(0, cut), n};
}

// Draws the bar at its full length; how much of it shows is up to the fill cut already set on the
// batch. The track must ignore that cut, and the helper puts it back before the coloured part is
// drawn.
void bar(UiBatch& b, const Rect& r, Color color) {
  const float radius = r.size().y * 0.5f;
  // The track shows what is left to fill, empty or full.
  uncut(b, [&] {
    b.roundedRect(inset(r, -4, -4), radius + 4, kShadow);
    b.roundedRect(r, radius, {0.1f, 0.1f, 0.16f, 0.55f});
  });
  b.roundedRect(r, radius, color);
  b.roundedRect({{r.min.x + radius * 0.5f, r.center().y}, {r.max.x - radius * 0.5f, r.max.y - r.size().y * 0.15f}},
                radius * 0.3f, withAlpha(kWhite, 0.3f));
}

void reviveRing(UiBatch& b, const Rect& r) {
  const Vec2 c = r.center();
  const float outer = std::min(r.size().x, r.size().y) * 0.5f;
  // The groove spans 0.76 to 1 of the radius and the coloured ring 0.8 to 0.96, so a dark rim of
  // 0.04 stays visible on both sides.
  uncut(b, [&] { b.ring(c, outer * 0.76f, outer, kShadow); });
  b.ring(c, outer * 0.8f, outer * 0.96f, {0.35f, 0.9f, 0.45f, 1});
}

void roleBackground(UiBatch& b, const Rect& r) {
  b.rect(r, {0.85f, 0.85f, 0.85f, 1});
  // Rays from the middle, where the offered role stands.
  const Vec2 c = r.center() + Vec2{0, r.size().y * 0.1f};
  // The farthest corner is at most about 0.78 of the longer side away from the raised centre, so
  // no ray ends inside the rectangle.
  const float reach = std::max(r.size().x, r.size().y);
  for (int i = 0; i < 12; ++i) {
    // Twelve rays start every 30 degrees and are about 13 degrees wide, which leaves a wider grey
    // gap between them.
    const float a0 = static_cast<float>(i) * kPi / 6, a1 = a0 + kPi / 14;
    b.triangle(c, c + Vec2{std::cos(a0), std::sin(a0)} * reach, c + Vec2{std::cos(a1), std::sin(a1)} * reach, kWhite);
  }
}

void banner(UiBatch& b, const FontAtlas& font, const Rect& r, std::string_view text, Color color) {
  const float h = r.size().y, w = r.size().x;
  const Color dark = mix(color, kBlack, 0.35f);
  // Folded ends behind the ribbon.
  const float y0 = r.min.y + h * 0.12f, y1 = r.max.y - h * 0.3f, notch = w * 0.06f;
  b.polygon({{r.min.x, y0}, {r.min.x + w * 0.16f, y0}, {r.min.x + w * 0.16f, y1}, {r.min.x, y1},
             {r.min.x + notch, (y0 + y1) * 0.5f}}, dark);
  b.polygon({{r.max.x - w * 0.16f, y0}, {r.max.x, y0}, {r.max.x - notch, (y0 + y1) * 0.5f}, {r.max.x, y1},
             {r.max.x - w * 0.16f, y1}}, dark);
  const Rect face{{r.min.x + w * 0.1f, r.min.y + h * 0.25f}, {r.max.x - w * 0.1f, r.max.y - h * 0.1f}};
  b.roundedRect(face, h * 0.12f, color);
  b.roundedRect(inset(face, h * 0.05f, h * 0.05f), h * 0.1f, mix(color, kWhite, 0.2f));
  const float size = face.size().y * 0.62f;
  const float fit = std::min(size, size * face.size().x * 0.9f / std::max(font.lineWidth(text, size), 1.0f));
  // In the atlas 0.5 lies on the outline and lower values outside it, so this edge fattens the
  // letters. Drawn dark and slightly lowered, they form a border and shadow for the white text.
  b.setEdge(0.28f);
  font.drawText(b, text, fit, TextAlign::Center, {face.min - Vec2{0, fit * 0.05f}, face.max - Vec2{0, fit * 0.05f}},
                mix(color, kBlack, 0.55f));
  // Restores the true outline before the white letters. Text drawn later, such as the revive
  // stamp, sets no edge of its own and would otherwise come out fat.
  b.setEdge(0.5f);
  font.drawText(b, text, fit, TextAlign::Center, face, kWhite);
}

void hand(UiBatch& b, const Rect& r) {
  // The frame stays unturned because the palm and fingers are rounded rectangles, which only work
  // that way.
  const Frame f(r);
  const Color skin{1.0f, 0.84f, 0.68f, 1}, crease{0.86f, 0.62f, 0.46f, 1};
  f.rounded(b, -0.5f, -0.9f, 0.5f, 0.15f, 0.28f, crease);
  // The same shape 0.05 smaller on each side leaves the crease colour showing as an outline; the
  // pointing finger repeats this with 0.04 at its sides and 0.05 at its ends.
  f.rounded(b, -0.45f, -0.85f, 0.45f, 0.1f, 0.25f, skin);
  f.rounded(b, -0.14f, -0.1f, 0.14f, 0.95f, 0.14f, crease);
  f.rounded(b, -0.1f, -0.05f, 0.1f, 0.9f, 0.1f, skin);
  // Three folded fingers side by side, spanning x 0.12 to 0.48 without gaps.
  for (int i = 0; i < 3; ++i) {
    const float x = 0.12f + 0.12f * static_cast<float>(i);
    f.rounded(b, x, -0.05f, x + 0.12f, 0.2f, 0.06f, crease);
  }
  f.line(b, -0.38f, -0.3f, -0.72f, 0.1f, 0.24f, skin);
  // Half the thumb's line width as radius rounds off its tip.
  f.disc(b, -0.72f, 0.1f, 0.12f, skin);
}

// Weapons point to the top right; the variant sets colour and proportions the
// way the 3D models vary.
void sword(UiBatch& b, const Rect& r, int n) {
  const Frame f(r, 0.95f, -kPi / 4);
  const Color blade = mix(weaponLook(n), kWhite, 0.25f);
  // Width cycles through four steps and length through five, so the proportions repeat after 20
  // numbers. Number 7 gives a half width of 0.1 + 0.045 = 0.145 and a tip of 0.72 + 0.1 = 0.82,
  // with the point 0.1 beyond that.
  const float w = 0.1f + 0.015f * static_cast<float>(n % 4), tip = 0.72f + 0.05f * static_cast<float>(n % 5);
  f.poly(b, {{-w, -0.35f}, {w, -0.35f}, {w, tip - 0.15f}, {0, tip + 0.1f}, {-w, tip - 0.15f}}, blade);
  // A lighter strip on one side of the middle line reads as the blade's ridge.
  f.poly(b, {{0, -0.35f}, {w * 0.5f, -0.35f}, {w * 0.5f, tip - 0.15f}, {0, tip + 0.05f}}, mix(blade, kWhite, 0.4f));
  f.box(b, -0.32f, -0.45f, 0.32f, -0.35f, kGold);
  f.box(b, -0.06f, -0.8f, 0.06f, -0.45f, kWood);
  f.disc(b, 0, -0.85f, 0.09f, kGold);
}

void daggers(UiBatch& b, const Rect& r, int n) {
  const Color blade = mix(weaponLook(n), kWhite, 0.2f);
  // Both frames share the rectangle's centre, so the daggers cross there, leaning 36 degrees to
  // either side.
  for (float turn : {-kPi / 5, kPi / 5}) {
    const Frame f(r, 0.9f, turn);
    const float w = 0.08f + 0.01f * static_cast<float>(n % 4);
    f.poly(b, {{-w, -0.2f}, {w, -0.2f}, {w * 0.7f, 0.55f}, {0, 0.85f}, {-w * 0.4f, 0.5f}}, blade);
    f.box(b, -0.2f, -0.28f, 0.2f, -0.2f, kBlack);
    f.box(b, -0.05f, -0.65f, 0.05f, -0.28f, mix(weaponLook(n), kBlack, 0.5f));
  }
}

void bow(UiBatch& b, const Rect& r, int n) {
  const Frame f(r, 0.95f, -kPi / 4);
  const float sweep = 0.95f + 0.03f * static_cast<float>(n % 5);
  // The string's ends sit at radius 0.95 around the limb's own centre, inside the limb's band of
  // 0.88 to 0.98, so they stay attached for any sweep. For n = 0 the end is near (0.10, 0.77), and
  // the string bends back to the arrow's tail at x -0.3.
  const float ex = -0.45f + std::cos(sweep) * 0.95f, ey = std::sin(sweep) * 0.95f;
  f.arc(b, -0.45f, 0, 0.88f, 0.98f, -sweep, sweep, weaponLook(n));
  f.line(b, ex, ey, -0.3f, 0, 0.03f, kWhite);
  f.line(b, ex, -ey, -0.3f, 0, 0.03f, kWhite);
  f.line(b, -0.3f, 0, 0.75f, 0, 0.05f, kWood);
  f.poly(b, {{0.72f, -0.1f}, {0.95f, 0}, {0.72f, 0.1f}}, {0.8f, 0.8f, 0.85f, 1});
  f.poly(b, {{-0.3f, 0}, {-0.18f, 0.1f}, {-0.05f, 0.1f}, {-0.15f, 0}}, {0.9f, 0.2f, 0.2f, 1});
  f.poly(b, {{-0.3f, 0}, {-0.15f, 0}, {-0.05f, -0.1f}, {-0.18f, -0.1f}}, {0.9f, 0.2f, 0.2f, 1});
}

void gun(UiBatch& b, const Rect& r, int n) {
  const Frame f(r, 0.95f, kPi / 12);
  const Color body = weaponLook(n), dark = mix(body, kBlack, 0.55f);
  // Only the barrel's length varies: number 3 gives 0.75 + 0.12 = 0.87, and the box ends 0.1
  // further at 0.97.
  const float barrel = 0.75f + 0.04f * static_cast<float>(n % 5);
  f.box(b, -0.75f, 0.0f, 0.45f, 0.32f, body);
  f.box(b, 0.45f, 0.1f, barrel + 0.1f, 0.26f, dark);
  f.box(b, 0.2f, 0.32f, 0.3f, 0.4f, dark);
  f.poly(b, {{-0.6f, 0.02f}, {-0.28f, 0.02f}, {-0.38f, -0.62f}, {-0.7f, -0.62f}}, dark);
  // The lower half of a circle centred on the body's bottom edge forms the trigger guard.
  f.arc(b, -0.1f, 0.0f, 0.1f, 0.16f, kPi, 2 * kPi, dark);
  f.box(b, -0.7f, 0.2f, 0.4f, 0.26f, withAlpha(kWhite, 0.3f));
}

void axe(UiBatch& b, const Rect& r, int n) {
  const Frame f(r, 0.95f, -kPi / 6);
  f.line(b, 0, -0.95f, 0, 0.85f, 0.12f, kWood);
  // The head is a wedge of 120 degrees beside the shaft, and its outer 0.1 is repainted lighter as
  // the cutting edge. For n = 2 the head reaches 0.68 and the edge covers 0.58 to 0.68.
  const float reach = 0.6f + 0.04f * static_cast<float>(n % 5);
  f.arc(b, 0, 0.45f, 0.05f, reach, -kPi / 3, kPi / 3, mix(weaponLook(n), kWhite, 0.2f));
  f.arc(b, 0, 0.45f, reach - 0.1f, reach, -kPi / 3, kPi / 3, mix(weaponLook(n), kWhite, 0.6f));
  f.disc(b, 0, 0.45f, 0.1f, kBlack);
}

void trap(UiBatch& b, const Rect& r, int n) {
  const Frame f(r, 0.95f);
  const Color metal = mix(weaponLook(n), {0.6f, 0.6f, 0.65f, 1}, 0.5f);
  f.box(b, -0.85f, -0.55f, 0.85f, -0.4f, mix(metal, kBlack, 0.4f));
  f.arc(b, 0, -0.4f, 0.62f, 0.74f, 0, kPi, metal);
  const int teeth = 7;
  for (int i = 0; i < teeth; ++i) {
    // The teeth divide the half circle into seven steps and stand in the middle of each, so the
    // first is at about 13 degrees and the fourth at exactly 90. A half width of 0.45 steps leaves
    // a tenth of a step between neighbours.
    const float a = kPi * (static_cast<float>(i) + 0.5f) / teeth, da = kPi / teeth * 0.45f;
    // Yields local coordinates round the jaw's centre at y -0.4; the frame converts them only when
    // the polygon is drawn.
    const auto at = [&](float ang, float rad) { return Vec2{std::cos(ang) * rad, -0.4f + std::sin(ang) * rad}; };
    // Two corners lie on the jaw's inner rim at 0.62 and the point is further in at 0.38, so the
    // teeth face the middle.
    const Vec2 p0 = at(a - da, 0.62f), p1 = at(a + da, 0.62f), p2 = at(a, 0.38f);
    f.poly(b, {p0, p1, p2}, kWhite);
  }
  f.disc(b, 0, -0.48f, 0.12f, mix(metal, kBlack, 0.2f));
}

// A fighter in its look, built like the 3D figure: a capsule body, a lighter
// head and a black eye band.
void character(UiBatch& b, const Rect& r, Color look) {
  const Frame f(r, 0.95f);
  f.disc(b, 0, 0, 0.95f, withAlpha(kWhite, 0.25f));
  // The darker limbs go down before the body, which then hides their inner sides and leaves narrow
  // strips showing at its edges.
  f.rounded(b, -0.42f, -0.85f, -0.22f, -0.1f, 0.1f, mix(look, kBlack, 0.25f));
  f.rounded(b, 0.22f, -0.85f, 0.42f, -0.1f, 0.1f, mix(look, kBlack, 0.25f));
  f.rounded(b, -0.36f, -0.8f, 0.36f, 0.3f, 0.3f, look);
  f.disc(b, 0, 0.48f, 0.34f, mix(look, kWhite, 0.3f));
  f.rounded(b, -0.24f, 0.46f, 0.24f, 0.6f, 0.06f, kBlack);
}

void pet(UiBatch& b, const Rect& r, Color look) {
  const Frame f(r, 0.95f);
  f.disc(b, 0, 0, 0.95f, withAlpha(kWhite, 0.25f));
  b.ellipse(f(0, -0.35f), {f.len(0.6f), f.len(0.42f)}, mix(look, kBlack, 0.15f));
  // The ears come before the head so that the head's disc covers their lower parts.
  f.poly(b, {{-0.45f, 0.45f}, {-0.15f, 0.62f}, {-0.42f, 0.9f}}, mix(look, kBlack, 0.3f));
  f.poly(b, {{0.15f, 0.62f}, {0.45f, 0.45f}, {0.42f, 0.9f}}, mix(look, kBlack, 0.3f));
  f.disc(b, 0, 0.3f, 0.42f, look);
  for (float x : {-0.16f, 0.16f}) {
    f.disc(b, x, 0.35f, 0.09f, kBlack);
    // A small glint up and to the right of each pupil's centre, on the same side for both eyes, as
    // from a single light.
    f.disc(b, x + 0.03f, 0.38f, 0.03f, kWhite);
  }
  f.disc(b, 0, 0.2f, 0.05f, mix(look, kBlack, 0.6f));
}

// Eyes sit at -spread and +spread, so `spread` is half the distance between them. The pupil drops
// by 0.15 of the size and has a radius of 0.45 of it, which keeps it well inside the white.
void eyes(UiBatch& b, const Frame& f, float y, float spread, float size) {
  for (float x : {-spread, spread}) {
    f.disc(b, x, y, size, kWhite);
    f.disc(b, x, y - size * 0.15f, size * 0.45f, kBlack);
  }
}

// `width` and `height` are the ellipse's radii, not its full size. The teeth fill 80% of the width
// and hang from half the height above the centre, where the ellipse is still about 87% wide, so
// their roots stay inside the mouth. Nine teeth at width 0.55 run from -0.44 to 0.44.
void toothyMouth(UiBatch& b, const Frame& f, float y, float width, float height, int teeth) {
  b.ellipse(f(0, y), {f.len(width), f.len(height)}, {0.7f, 0.1f, 0.15f, 1});
  for (int i = 0; i < teeth; ++i) {
    const float x0 = -width * 0.8f + width * 1.6f * static_cast<float>(i) / teeth;
    const float x1 = x0 + width * 1.6f / teeth;
    f.poly(b, {{x0, y + height * 0.5f}, {x1, y + height * 0.5f}, {(x0 + x1) * 0.5f, y}}, kWhite);
  }
}

void monster(UiBatch& b, const Rect& r, int role) {
  const Frame f(r, 0.95f);
  const Color look = monsterLook(role);
  switch (role) {
    case 6: {  // the rainbow one
      const Color bands[] = {{0.9f, 0.2f, 0.2f, 1}, {1, 0.6f, 0.1f, 1}, {1, 0.9f, 0.2f, 1}, {0.3f, 0.8f, 0.3f, 1}};
      for (int i = 0; i < 4; ++i)
        f.arc(b, 0, -0.1f, 0.62f + 0.09f * static_cast<float>(i), 0.71f + 0.09f * static_cast<float>(i), 0.1f,
              kPi - 0.1f, bands[3 - i]);
      f.disc(b, 0, -0.1f, 0.6f, look);
      eyes(b, f, 0.05f, 0.22f, 0.15f);
      // Angles between 180 and 360 degrees lie below the centre, so this arc curves like a smile.
      f.arc(b, 0, -0.15f, 0.2f, 0.27f, kPi * 1.15f, kPi * 1.85f, kBlack);
      break;
    }
    case 7: {  // the bunny
      f.rounded(b, -0.42f, 0.2f, -0.18f, 0.95f, 0.12f, look);
      f.rounded(b, 0.18f, 0.2f, 0.42f, 0.95f, 0.12f, look);
      f.rounded(b, -0.34f, 0.35f, -0.26f, 0.85f, 0.04f, {1, 0.7f, 0.75f, 1});
      f.rounded(b, 0.26f, 0.35f, 0.34f, 0.85f, 0.04f, {1, 0.7f, 0.75f, 1});
      // Drawn after the ears to hide their lower ends.
      f.disc(b, 0, -0.2f, 0.6f, look);
      eyes(b, f, -0.05f, 0.24f, 0.14f);
      f.box(b, -0.1f, -0.55f, 0.1f, -0.35f, kWhite);
      // The thin line splits the white box into two front teeth.
      f.line(b, 0, -0.55f, 0, -0.35f, 0.02f, kBlack);
      break;
    }
    case 8: {  // the furry one with the wide grin
      f.disc(b, 0, 0, 0.85f, mix(look, kBlack, 0.2f));
      f.disc(b, 0, 0, 0.78f, look);
      eyes(b, f, 0.3f, 0.3f, 0.17f);
      toothyMouth(b, f, -0.25f, 0.55f, 0.28f, 9);
      break;
    }
    // Role 9 from the table arrives here, and so would any role without a case of its own.
    default: {  // the long-legged one
      for (int i = 0; i < 4; ++i) {
        const float x = -0.6f + 0.4f * static_cast<float>(i);
        // The feet are spread twice as far apart as the hips, and the hips end up hidden under the
        // body drawn next.
        f.line(b, x * 0.5f, -0.3f, x, -0.95f, 0.07f, mix(look, kBlack, 0.3f));
      }
      f.disc(b, 0, 0.15f, 0.62f, look);
      eyes(b, f, 0.3f, 0.24f, 0.15f);
      for (float x : {-0.24f, 0.24f}) f.line(b, x - 0.15f, 0.48f, x + 0.15f, 0.5f, 0.04f, kBlack);
      b.ellipse(f(0, -0.15f), {f.len(0.28f), f.len(0.12f)}, {0.8f, 0.05f, 0.2f, 1});
      break;
    }
  }
}

// The wheel's prizes: a gift before it is given, a tick after.
void prize(UiBatch& b, const Rect& r, int sector, bool given) {
  const Frame f(r, 0.9f);
  // The tick looks the same for each sector; the sector matters only while the gift is still
  // wrapped.
  if (given) {
    f.disc(b, 0, 0, 0.9f, {0.25f, 0.75f, 0.35f, 1});
    f.line(b, -0.45f, 0.0f, -0.12f, -0.35f, 0.18f, kWhite);
    f.line(b, -0.18f, -0.35f, 0.5f, 0.4f, 0.18f, kWhite);
    return;
  }
  // Sector 2 gets a gold box and sector 4 a purple one, the rest teal.
  const Color box = sector == 2 ? kGold : sector == 4 ? Color{0.6f, 0.35f, 0.85f, 1} : Color{0.2f, 0.7f, 0.7f, 1};
  f.box(b, -0.7f, -0.8f, 0.7f, 0.3f, box);
  f.box(b, -0.8f, 0.3f, 0.8f, 0.55f, mix(box, kWhite, 0.25f));
  f.box(b, -0.12f, -0.8f, 0.12f, 0.55f, {0.9f, 0.2f, 0.25f, 1});
  f.poly(b, {{0, 0.55f}, {-0.45f, 0.9f}, {-0.5f, 0.55f}}, {0.9f, 0.2f, 0.25f, 1});
  f.poly(b, {{0, 0.55f}, {0.5f, 0.55f}, {0.45f, 0.9f}}, {0.9f, 0.2f, 0.25f, 1});
}

// The lucky wheel's face with `n` sectors: sector k is centred k sectors
// clockwise from the top, where the pointer stands when the wheel is upright
// (a wheel turned by k sectors counter-clockwise brings sector k there).
void luckyWheel(UiBatch& b, const Rect& r, int n) {
  const Frame f(r, 1.0f);
  const Color faces[] = {{0.95f, 0.35f, 0.3f, 1}, {0.98f, 0.75f, 0.2f, 1}, {0.3f, 0.7f, 0.95f, 1},
                         {0.55f, 0.35f, 0.9f, 1}, {0.35f, 0.8f, 0.45f, 1}, {0.98f, 0.55f, 0.2f, 1},
                         {0.9f, 0.35f, 0.65f, 1}};
  f.disc(b, 0, 0, 1.0f, kShadow);
  f.disc(b, 0, 0, 0.97f, {0.45f, 0.2f, 0.12f, 1});
  // Divides by `n`, which must not be zero; the table of numbered ids admits only 1 to 24.
  const float step = 2 * kPi / static_cast<float>(n);
  for (int k = 1; k <= n; ++k) {
    // Counting starts at 1 and goes clockwise. With 7 sectors a step is about 51.4 degrees, so
    // sector 1 is centred near 38.6 degrees, while sector 7 has gone full circle and stands at the
    // top.
    const float mid = kPi / 2 - static_cast<float>(k) * step;
    f.arc(b, 0, 0, 0, 0.9f, mid - step / 2, mid + step / 2, faces[(k - 1) % 7]);
    // A faint white band over the outer part lightens each sector toward the rim without needing a
    // second palette.
    f.arc(b, 0, 0, 0.62f, 0.9f, mid - step / 2, mid + step / 2, withAlpha(kWhite, 0.12f));
    // The border between this sector and the next, and a stud on the rim.
    const float edge = mid - step / 2;
    f.line(b, 0, 0, 0.9f * std::cos(edge), 0.9f * std::sin(edge), 0.018f, kWhite);
    f.disc(b, 0.935f * std::cos(edge), 0.935f * std::sin(edge), 0.03f, kGold);
  }
}

// The pointer over the top of the wheel, its tip down onto the sector that pays.
void wheelPointer(UiBatch& b, const Rect& r) {
  const Frame f(r, 1.0f);
  f.poly(b, {{-0.62f, 0.8f}, {0.62f, 0.8f}, {0, -0.95f}}, kShadow);
  f.poly(b, {{-0.55f, 0.85f}, {0.55f, 0.85f}, {0, -0.85f}}, {0.9f, 0.15f, 0.2f, 1});
  f.disc(b, 0, 0.55f, 0.32f, kGold);
  f.disc(b, 0, 0.55f, 0.16f, kWhite);
}

void wheelHub(UiBatch& b, const Rect& r) {
  const Frame f(r, 1.0f);
  f.disc(b, 0, 0, 1.0f, {0.45f, 0.2f, 0.12f, 1});
  f.disc(b, 0, 0, 0.82f, kGold);
  f.disc(b, -0.2f, 0.2f, 0.3f, withAlpha(kWhite, 0.35f));
}

// The loading screen: a deep evening arena behind the game's name, light
// falling from above onto a ring of sand.
void loadingBackground(UiBatch& b, const Rect& r) {
  const Color top{0.09f, 0.11f, 0.3f, 1}, bottom{0.36f, 0.16f, 0.42f, 1};
  const int bands = 24;
  for (int i = 0; i < bands; ++i) {
    const float t0 = static_cast<float>(i) / bands, t1 = static_cast<float>(i + 1) / bands;
    // Bands run from the top down, and each reaches one unit up into the band before it, so
    // rounding cannot open a hairline gap. That works because the colours are opaque.
    b.rect({{r.min.x, r.max.y - r.size().y * t1}, {r.max.x, r.max.y - r.size().y * t0 + 1}},
           mix(top, bottom, (t0 + t1) * 0.5f));
  }
  const Vec2 spot{r.center().x, r.max.y + r.size().y * 0.05f};
  const float reach = r.size().y * 1.1f;
  for (int i = 0; i < 7; ++i) {
    // Seven beams fan out from a point above the top edge, 0.2 radians apart and 0.1 wide, with
    // the fourth falling straight down.
    const float a = -kPi / 2 + (static_cast<float>(i) - 3) * 0.2f;
    b.triangle(spot, spot + Vec2{std::cos(a - 0.05f), std::sin(a - 0.05f)} * reach,
               spot + Vec2{std::cos(a + 0.05f), std::sin(a + 0.05f)} * reach, withAlpha(kWhite, 0.05f));
  }
  const Vec2 floor{r.center().x, r.min.y + r.size().y * 0.16f};
  // The floor is painted over the beams. The darker ellipse is larger than the sand on it and
  // shows as a rim, and both are wider than the rectangle.
  b.ellipse(floor, {r.size().x * 0.75f, r.size().y * 0.13f}, {0.5f, 0.3f, 0.35f, 1});
  b.ellipse(floor, {r.size().x * 0.68f, r.size().y * 0.1f}, {0.86f, 0.68f, 0.45f, 1});
}

// The game's mark: two swords crossed on a round shield.
void loadingLogo(UiBatch& b, const Rect& r) {
  const Frame f(r, 0.95f);
  f.disc(b, 0, -0.04f, 0.92f, withAlpha(kBlack, 0.35f));
  f.disc(b, 0, 0.03f, 0.86f, {0.85f, 0.25f, 0.2f, 1});
  f.disc(b, 0, 0.03f, 0.72f, {0.98f, 0.7f, 0.25f, 1});
  const Color steel{0.86f, 0.9f, 0.96f, 1}, shine{1, 1, 1, 1};
  // Both swords turn about the shield's rectangle centre and cross there; the second one lies on
  // top.
  for (float turn : {-kPi / 4, kPi / 4}) {
    const Frame s(r, 0.95f, turn);
    s.poly(b, {{-0.09f, -0.45f}, {0.09f, -0.45f}, {0.09f, 0.72f}, {0, 0.9f}, {-0.09f, 0.72f}}, steel);
    s.poly(b, {{0, -0.45f}, {0.04f, -0.45f}, {0.04f, 0.72f}, {0, 0.86f}}, shine);
    s.box(b, -0.3f, -0.55f, 0.3f, -0.45f, kGold);
    s.box(b, -0.06f, -0.85f, 0.06f, -0.55f, kWood);
    s.disc(b, 0, -0.9f, 0.08f, kGold);
  }
}

// The bar runs along a dark groove as long as the full bar.
void loadingTrack(UiBatch& b, const Rect& r) {
  const float radius = r.size().y * 0.5f;
  b.roundedRect(inset(r, -6, -6), radius + 6, withAlpha(kBlack, 0.55f));
  b.roundedRect(r, radius, {0.06f, 0.07f, 0.16f, 1});
}

// The groove is a separate picture here, so unlike the progress bar this one draws nothing outside
// the batch's fill cut and carries no trait for it.
void loadingBar(UiBatch& b, const Rect& r) {
  const float radius = r.size().y * 0.5f;
  b.roundedRect(r, radius, {0.35f, 0.85f, 0.4f, 1});
  b.roundedRect({{r.min.x + radius * 0.5f, r.center().y}, {r.max.x - radius * 0.5f, r.max.y - r.size().y * 0.15f}},
                radius * 0.3f, withAlpha(kWhite, 0.35f));
}

// One zone of the multiplier bar: a band of its colour, brighter for a bigger factor.
void multiplierZone(UiBatch& b, const Rect& r, Color color) {
  // The dark rectangle shows as a rim 4 units wide round the coloured one.
  b.rect(r, withAlpha(kBlack, 0.5f));
  b.rect(inset(r, 4, 4), color);
  b.rect({{r.min.x + 4, r.center().y + r.size().y * 0.18f}, {r.max.x - 4, r.max.y - 4}}, withAlpha(kWhite, 0.25f));
}

// The multiplier bar's arrow: a white needle across the bar with a pointer on top.
void multiplierArrow(UiBatch& b, const Rect& r) {
  const float w = r.size().x, cx = r.center().x;
  // Limits the pointer on both wide and low bars: for 40 by 200 it is min(44, 60) = 44 high, and
  // the needle stops where the pointer's tip begins.
  const float head = std::min(w * 1.1f, r.size().y * 0.3f);
  b.rect({{cx - w * 0.22f - 3, r.min.y - 3}, {cx + w * 0.22f + 3, r.max.y - head + 3}}, kBlack);
  b.rect({{cx - w * 0.22f, r.min.y}, {cx + w * 0.22f, r.max.y - head}}, kWhite);
  // The black pointer overlaps the needle's white end on purpose, as an outline round the red
  // pointer that follows.
  b.triangle({r.min.x - 6, r.max.y + 4}, {r.max.x + 6, r.max.y + 4}, {cx, r.max.y - head - 8}, kBlack);
  b.triangle({r.min.x, r.max.y}, {r.max.x, r.max.y}, {cx, r.max.y - head}, {1.0f, 0.3f, 0.25f, 1});
}

// The shop screens' ground: deep blue, a little lighter toward the top.
void shopBackground(UiBatch& b, const Rect& r) {
  const Color top{0.2f, 0.26f, 0.5f, 1}, bottom{0.1f, 0.12f, 0.26f, 1};
  const int bands = 16;
  for (int i = 0; i < bands; ++i) {
    const float t0 = static_cast<float>(i) / bands, t1 = static_cast<float>(i + 1) / bands;
    // The extra unit at the top of each opaque band closes rounding gaps between neighbours.
    b.rect({{r.min.x, r.max.y - r.size().y * t1}, {r.max.x, r.max.y - r.size().y * t0 + 1}},
           mix(top, bottom, (t0 + t1) * 0.5f));
  }
}

// A shop card, its rim coloured by rarity (0 the starter, then common to
// legendary), the picture's stage lighter than the buttons' ground.
void shopCard(UiBatch& b, const Rect& r, int rarity) {
  constexpr Color kRims[] = {{0.75f, 0.78f, 0.85f, 1},
                             {0.55f, 0.75f, 0.95f, 1},
                             {0.25f, 0.5f, 1.0f, 1},
                             {0.72f, 0.35f, 0.95f, 1},
                             {1.0f, 0.72f, 0.15f, 1}};
  constexpr Color kGround{0.24f, 0.27f, 0.44f, 1};
  // The clamp keeps the index inside the five rims; the numbered table passes only 0 to 4 anyway.
  const Color rim = kRims[std::clamp(rarity, 0, 4)];
  const float radius = std::min(r.size().x, r.size().y) * 0.1f;
  b.roundedRect({r.min - Vec2{0, 8}, r.max - Vec2{0, 8}}, radius, kShadow);
  b.roundedRect(r, radius, rim);
  b.roundedRect(inset(r, 8, 8), radius * 0.8f, kGround);
  // The stage runs from a tenth of the height below the middle up to the rim and takes 40% of the
  // rim's colour, so rarity tints it as well.
  b.roundedRect({{r.min.x + 8, r.center().y - r.size().y * 0.1f}, {r.max.x - 8, r.max.y - 8}}, radius * 0.8f,
                mix(rim, kGround, 0.6f));
}

void plainPanel(UiBatch& b, const Rect& r) {
  const float radius = std::min(r.size().x, r.size().y) * 0.08f;
  b.roundedRect(r, radius, {0.92f, 0.92f, 0.95f, 1});
}

// Every picture the game's content names, resolved through one table: exact
// ids, then families of numbered ids ("weaponSword12").
struct Canvas {
  // References only, built for a single call; a drawing must not keep the canvas afterwards.
  UiBatch& b;
  const FontAtlas& font;
  const Rect& r;
  // The button faces read this; pictures that ignore it look the same in each state.
  ButtonLook look;
};
using Drawing = void (*)(const Canvas&, int n);

// One entry for an exact id. The drawing is a plain function pointer, so the lambdas in the table
// cannot capture anything and must take what they need from the canvas. An entry that leaves out
// its traits gets the defaults.
struct Named {
  std::string_view id;
  Drawing draw;
  PictureTraits traits{};
};

// Carried by pictures whose look must not be changed from outside when the button is pressed or
// disabled. The button faces handle those states themselves, while the backdrop and the shop's
// ground have none to show.
constexpr PictureTraits kOwnStates{.ownStates = true};
// Belongs to the pictures that paint a track or groove with the fill cut lifted: the two bars and
// the revive ring. A new picture that does the same needs it too.
constexpr PictureTraits kUnderFill{.underFill = true};

// Button faces by colour: the orange of most buttons, and the menu's, the
// boosters' and the video offers' own.
constexpr Color kOrange{1.0f, 0.62f, 0.16f, 1}, kOrangeEdge{0.78f, 0.38f, 0.06f, 1};
constexpr Color kBlue{0.22f, 0.56f, 0.95f, 1}, kBlueEdge{0.1f, 0.3f, 0.65f, 1};
constexpr Color kPurple{0.5f, 0.3f, 0.85f, 1}, kPurpleEdge{0.3f, 0.15f, 0.55f, 1};
constexpr Color kTeal{0.12f, 0.7f, 0.6f, 1}, kTealEdge{0.05f, 0.42f, 0.36f, 1};
constexpr Color kDark{0.12f, 0.14f, 0.24f, 0.75f}, kDarkEdge{0.04f, 0.05f, 0.1f, 0.75f};
constexpr Color kGreenFace{0.3f, 0.78f, 0.3f, 1}, kGreenEdge{0.14f, 0.48f, 0.16f, 1};

// Ids are matched whole and with their case, and the first match wins. Some end in a digit, such
// as "zoneX2"; they work because this table is searched before any digits are split off. The
// number passed to these drawings has no meaning, so they leave it unnamed.
constexpr Named kNamed[] = {
    {"button", [](const Canvas& c, int) { panels::button(c.b, c.r, c.look, kOrange, kOrangeEdge); }, kOwnStates},
    {"buttonBlue", [](const Canvas& c, int) { panels::button(c.b, c.r, c.look, kBlue, kBlueEdge); }, kOwnStates},
    {"buttonPurple", [](const Canvas& c, int) { panels::button(c.b, c.r, c.look, kPurple, kPurpleEdge); },
     kOwnStates},
    {"buttonTeal", [](const Canvas& c, int) { panels::button(c.b, c.r, c.look, kTeal, kTealEdge); }, kOwnStates},
    {"buttonDark", [](const Canvas& c, int) { panels::button(c.b, c.r, c.look, kDark, kDarkEdge); }, kOwnStates},
    {"buttonGreen", [](const Canvas& c, int) { panels::button(c.b, c.r, c.look, kGreenFace, kGreenEdge); },
     kOwnStates},
    {"playButton", [](const Canvas& c, int) { panels::playButton(c.b, c.r, c.look); },
     {.ownStates = true, .breathes = true}},
    {"reviveButton", [](const Canvas& c, int) { panels::reviveButton(c.b, c.font, c.r, c.look); }, kOwnStates},
    {"backdrop", [](const Canvas& c, int) { panels::backdrop(c.b, c.r); }, {.ownStates = true, .modal = true}},
    {"card", [](const Canvas& c, int) { panels::card(c.b, c.r); }},
    {"ribbonGold", [](const Canvas& c, int) { panels::ribbon(c.b, c.r, {0.98f, 0.7f, 0.15f, 1}); }},
    {"ribbonRed", [](const Canvas& c, int) { panels::ribbon(c.b, c.r, {0.85f, 0.2f, 0.25f, 1}); }},
    {"ribbonBlue", [](const Canvas& c, int) { panels::ribbon(c.b, c.r, {0.25f, 0.5f, 0.9f, 1}); }},
    {"ribbonDark", [](const Canvas& c, int) { panels::ribbon(c.b, c.r, {0.16f, 0.18f, 0.3f, 1}); }},
    {"pill", [](const Canvas& c, int) { panels::pill(c.b, c.r); }},
    {"maxBadge", [](const Canvas& c, int) { panels::badge(c.b, c.r, {0.98f, 0.72f, 0.15f, 1}); }},
    {"inUseTag", [](const Canvas& c, int) { panels::badge(c.b, c.r, {0.2f, 0.68f, 0.3f, 1}); }},
    // It takes stray presses as a button that takes none, and is never shaded as one.
    {"shopBackground", [](const Canvas& c, int) { shopBackground(c.b, c.r); }, kOwnStates},
    {"stickBase", [](const Canvas& c, int) { panels::stickBase(c.b, c.r); }},
    {"stickKnob", [](const Canvas& c, int) { panels::stickKnob(c.b, c.r); }},
    {"progressBar", [](const Canvas& c, int) { bar(c.b, c.r, {0.95f, 0.32f, 0.25f, 1}); }, kUnderFill},
    {"rewardBar", [](const Canvas& c, int) { bar(c.b, c.r, {1.0f, 0.78f, 0.2f, 1}); }, kUnderFill},
    {"reviveRing", [](const Canvas& c, int) { reviveRing(c.b, c.r); }, kUnderFill},
    {"roleBackground", [](const Canvas& c, int) { roleBackground(c.b, c.r); }},
    {"hand", [](const Canvas& c, int) { hand(c.b, c.r); }},
    {"Good", [](const Canvas& c, int) { banner(c.b, c.font, c.r, "GOOD!", {0.3f, 0.75f, 0.3f, 1}); }},
    {"Great", [](const Canvas& c, int) { banner(c.b, c.font, c.r, "GREAT!", {0.2f, 0.55f, 0.95f, 1}); }},
    {"Perfect", [](const Canvas& c, int) { banner(c.b, c.font, c.r, "PERFECT!", {0.7f, 0.3f, 0.9f, 1}); }},
    {"DoubleKill", [](const Canvas& c, int) { banner(c.b, c.font, c.r, "DOUBLE KILL!", {0.95f, 0.5f, 0.1f, 1}); }},
    {"Multikill", [](const Canvas& c, int) { banner(c.b, c.font, c.r, "MULTI KILL!", {0.9f, 0.15f, 0.2f, 1}); }},
    {"RainboowSprite", [](const Canvas& c, int) { monster(c.b, c.r, 6); }},
    {"BunzoSprite", [](const Canvas& c, int) { monster(c.b, c.r, 7); }},
    {"HuggySprite", [](const Canvas& c, int) { monster(c.b, c.r, 8); }},
    {"MommySprite", [](const Canvas& c, int) { monster(c.b, c.r, 9); }},
    {"iconWheel", [](const Canvas& c, int) { icons::wheel(c.b, c.r); }},
    {"iconShop", [](const Canvas& c, int) { icons::shop(c.b, c.r); }},
    {"iconSkins", [](const Canvas& c, int) { icons::skins(c.b, c.r); }},
    {"iconShield", [](const Canvas& c, int) { icons::shield(c.b, c.r); }},
    {"iconBolt", [](const Canvas& c, int) { icons::bolt(c.b, c.r); }},
    {"iconGiant", [](const Canvas& c, int) { icons::giant(c.b, c.r); }},
    {"iconGhost", [](const Canvas& c, int) { icons::ghost(c.b, c.r); }},
    {"iconFreeze", [](const Canvas& c, int) { icons::snowflake(c.b, c.r); }},
    {"iconSpeed", [](const Canvas& c, int) { icons::speed(c.b, c.r); }},
    {"iconSize", [](const Canvas& c, int) { icons::size(c.b, c.r); }},
    {"iconAtkSpeed", [](const Canvas& c, int) { icons::attackSpeed(c.b, c.r); }},
    {"iconPause", [](const Canvas& c, int) { icons::pause(c.b, c.r); }},
    {"iconMusic", [](const Canvas& c, int) { icons::music(c.b, c.r); }},
    {"iconSound", [](const Canvas& c, int) { icons::sound(c.b, c.r); }},
    {"loadingBackground", [](const Canvas& c, int) { loadingBackground(c.b, c.r); }},
    {"loadingLogo", [](const Canvas& c, int) { loadingLogo(c.b, c.r); }},
    {"loadingTrack", [](const Canvas& c, int) { loadingTrack(c.b, c.r); }},
    {"loadingBar", [](const Canvas& c, int) { loadingBar(c.b, c.r); }},
    {"loadingIcon", [](const Canvas& c, int) { character(c.b, c.r, characterLook(0)); }},
    {"zoneX2", [](const Canvas& c, int) { multiplierZone(c.b, c.r, {0.2f, 0.55f, 0.95f, 1}); }},
    {"zoneX4", [](const Canvas& c, int) { multiplierZone(c.b, c.r, {0.55f, 0.3f, 0.9f, 1}); }},
    {"zoneX6", [](const Canvas& c, int) { multiplierZone(c.b, c.r, {0.95f, 0.35f, 0.2f, 1}); }},
    {"arrow", [](const Canvas& c, int) { multiplierArrow(c.b, c.r); }},
    {"coin", [](const Canvas& c, int) { icons::coin(c.b, c.r); }},
    {"videoBadge", [](const Canvas& c, int) { icons::video(c.b, c.r); }},
    {"star", [](const Canvas& c, int) { icons::star(c.b, c.r, false); }},
    {"starLit", [](const Canvas& c, int) { icons::star(c.b, c.r, true); }},
    {"wheelPointer", [](const Canvas& c, int) { wheelPointer(c.b, c.r); }},
    {"wheelHub", [](const Canvas& c, int) { wheelHub(c.b, c.r); }},
};

// Serves as the upper end for families without a limit of their own; a larger number matches none
// of them.
constexpr int kAnyNumber = 1 << 30;

// Both ends of the range are included. Drawings that divide by the number or index with it rely on
// the range to keep bad values out.
struct Numbered {
  std::string_view prefix;
  int first, last;  // the numbers the family has a drawing for
  Drawing draw;
};
// An id without a number never gets this far, so "weaponSword" alone has no drawing. The ranges
// refuse the rest: "shopCard5" and "luckyWheel0" count as unknown instead of drawing something
// odd.
constexpr Numbered kNumbered[] = {
    {"weaponSword", 0, kAnyNumber, [](const Canvas& c, int n) { sword(c.b, c.r, n); }},
    {"weaponAssasin", 0, kAnyNumber, [](const Canvas& c, int n) { daggers(c.b, c.r, n); }},
    {"weaponHunter", 0, kAnyNumber, [](const Canvas& c, int n) { bow(c.b, c.r, n); }},
    {"weaponGunner", 0, kAnyNumber, [](const Canvas& c, int n) { gun(c.b, c.r, n); }},
    {"weaponCaptain", 0, kAnyNumber, [](const Canvas& c, int n) { axe(c.b, c.r, n); }},
    {"weaponTrapper", 0, kAnyNumber, [](const Canvas& c, int n) { trap(c.b, c.r, n); }},
    {"RewardSkins", 0, kAnyNumber, [](const Canvas& c, int n) { character(c.b, c.r, characterLook(n)); }},
    {"PetSkins", 0, kAnyNumber, [](const Canvas& c, int n) { pet(c.b, c.r, characterLook(n * 4)); }},
    {"shopCard", 0, 4, [](const Canvas& c, int n) { shopCard(c.b, c.r, n); }},
    // "Spins21": sector 2, artwork 1 (before it is given) or 2 (after).
    {"Spins", 11, 99, [](const Canvas& c, int n) { prize(c.b, c.r, n / 10, n % 10 == 2); }},
    // "luckyWheel7": a wheel of 7 sectors.
    {"luckyWheel", 1, 24, [](const Canvas& c, int n) { luckyWheel(c.b, c.r, n); }},
};

// Searches from front to back, which is fine for a table this short. The result points into the
// constant table and stays valid for the whole run.
const Named* named(std::string_view id) {
  for (const Named& e : kNamed)
    if (e.id == id) return &e;
  return nullptr;
}

// Returns null for an unknown id. `n` is left as it was for an exact id, and otherwise becomes the
// split-off number, or -1 if there is none. "weaponSword12" misses the first table, splits into
// "weaponSword" and 12, and comes back as the sword's drawing with `n` = 12.
Drawing drawingFor(std::string_view id, int& n) {
  if (const Named* e = named(id)) return e->draw;
  const auto [prefix, number] = splitIndex(id);
  n = number;
  // A prefix alone is not enough: with the number out of range the search goes on and ends in
  // null.
  if (number >= 0)
    for (const Numbered& e : kNumbered)
      if (e.prefix == prefix && number >= e.first && number <= e.last) return e.draw;
  return nullptr;
}

}  // namespace

// Returns whether the id is known, not whether anything was drawn. The caller can tell from false
// that the content names a picture without a drawing, and the label or button still gets a visible
// panel.
bool PicturePainter::paint(UiBatch& b, const Picture& picture, const Rect& r, ButtonLook look) const {
  // No picture: the plain colour rectangle, as for any image without one.
  if (picture.id.empty()) {
    b.rect(r, kWhite);
    return true;
  }
  int n = -1;
  const Drawing draw = drawingFor(picture.id, n);
  // An empty or inverted rectangle draws nothing but still reports whether the id resolves. This
  // check comes after the lookup for that reason.
  if (r.size().x <= 0 || r.size().y <= 0) return draw != nullptr;
  if (!draw) {
    plainPanel(b, r);
    return false;
  }
  // The braces fill the canvas in the order of its fields, so reordering those would break this
  // call. The temporary lives until the drawing returns.
  draw({b, font_, r, look}, n);
  return true;
}

// Looks at exact ids only: numbered pictures, unknown ids and the empty id get the default traits.
PictureTraits PicturePainter::traits(const Picture& picture) {
  const Named* e = named(picture.id);
  return e ? e->traits : PictureTraits{};
}

}  // namespace bf
