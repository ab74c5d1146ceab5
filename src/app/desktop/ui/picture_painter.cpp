#include "app/desktop/ui/picture_painter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>

#include "content/character_templates.h"

namespace bf {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

constexpr Color kBlack{0.08f, 0.08f, 0.1f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kShadow{0, 0, 0, 0.35f};
constexpr Color kWood{0.55f, 0.35f, 0.18f, 1};
constexpr Color kGold{0.95f, 0.75f, 0.25f, 1};

// "weaponSword12" -> ("weaponSword", 12); no trailing digits -> index -1.
std::pair<std::string_view, int> splitIndex(std::string_view id) {
  std::size_t cut = id.size();
  while (cut > 0 && id[cut - 1] >= '0' && id[cut - 1] <= '9') --cut;
  int n = -1;
  if (cut < id.size()) std::from_chars(id.data() + cut, id.data() + id.size(), n);
  return {id.substr(0, cut), n};
}

// A square drawing space inside a rectangle: local x, y in -1..1, y up, turned
// by `angle` (radians, counter-clockwise).
struct Frame {
  Vec2 center;
  float half;
  float angle = 0;

  Frame(const Rect& r, float margin = 0.92f, float turn = 0)
      : center(r.center()), half(std::min(r.size().x, r.size().y) * 0.5f * margin), angle(turn) {}

  Vec2 operator()(float x, float y) const {
    const float c = std::cos(angle), s = std::sin(angle);
    return center + Vec2{x * c - y * s, x * s + y * c} * half;
  }
  float len(float l) const { return l * half; }

  void poly(UiBatch& b, std::initializer_list<Vec2> local, Color color) const {
    std::vector<Vec2> out;
    for (Vec2 p : local) out.push_back((*this)(p.x, p.y));
    b.polygon(out, color);
  }
  void box(UiBatch& b, float x0, float y0, float x1, float y1, Color color) const {
    poly(b, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, color);
  }
  void disc(UiBatch& b, float x, float y, float r, Color color) const { b.disc((*this)(x, y), len(r), color); }
  void arc(UiBatch& b, float x, float y, float inner, float outer, float from, float to, Color color) const {
    b.arc((*this)(x, y), len(inner), len(outer), from + angle, to + angle, color);
  }
  void line(UiBatch& b, float x0, float y0, float x1, float y1, float width, Color color) const {
    b.line((*this)(x0, y0), (*this)(x1, y1), len(width), color);
  }
  // A rounded rectangle; only for an unturned frame.
  void rounded(UiBatch& b, float x0, float y0, float x1, float y1, float radius, Color color) const {
    b.roundedRect({(*this)(x0, y0), (*this)(x1, y1)}, len(radius), color);
  }
};

Rect inset(const Rect& r, float dx, float dy) { return {{r.min.x + dx, r.min.y + dy}, {r.max.x - dx, r.max.y - dy}}; }

// Draws what lies under the fill (a bar's track, the ring's groove) uncut.
template <class F>
void uncut(UiBatch& b, F draw) {
  const FillCut cut = b.fill();
  b.setFill({});
  draw();
  b.setFill(cut);
}

void button(UiBatch& b, const Rect& r, ButtonLook look) {
  const float h = r.size().y;
  const float radius = std::min(r.size().x, h) * 0.22f;
  const float lip = h * 0.07f;
  Color body{1.0f, 0.62f, 0.16f, 1}, edge{0.78f, 0.38f, 0.06f, 1};
  if (look == ButtonLook::Disabled) body = {0.62f, 0.62f, 0.65f, 0.9f}, edge = {0.42f, 0.42f, 0.46f, 0.9f};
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

void bar(UiBatch& b, const Rect& r, Color color) {
  const float radius = r.size().y * 0.5f;
  uncut(b, [&] { b.roundedRect(inset(r, -4, -4), radius + 4, kShadow); });
  b.roundedRect(r, radius, color);
  b.roundedRect({{r.min.x + radius * 0.5f, r.center().y}, {r.max.x - radius * 0.5f, r.max.y - r.size().y * 0.15f}},
                radius * 0.3f, withAlpha(kWhite, 0.3f));
}

void reviveRing(UiBatch& b, const Rect& r) {
  const Vec2 c = r.center();
  const float outer = std::min(r.size().x, r.size().y) * 0.5f;
  uncut(b, [&] { b.ring(c, outer * 0.76f, outer, kShadow); });
  b.ring(c, outer * 0.8f, outer * 0.96f, {0.35f, 0.9f, 0.45f, 1});
}

void roleBackground(UiBatch& b, const Rect& r) {
  b.rect(r, {0.85f, 0.85f, 0.85f, 1});
  // Rays from the middle, where the offered role stands.
  const Vec2 c = r.center() + Vec2{0, r.size().y * 0.1f};
  const float reach = std::max(r.size().x, r.size().y);
  for (int i = 0; i < 12; ++i) {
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
  b.setEdge(0.28f);
  font.drawText(b, text, fit, TextAlign::Center, {face.min - Vec2{0, fit * 0.05f}, face.max - Vec2{0, fit * 0.05f}},
                mix(color, kBlack, 0.55f));
  b.setEdge(0.5f);
  font.drawText(b, text, fit, TextAlign::Center, face, kWhite);
}

void hand(UiBatch& b, const Rect& r) {
  const Frame f(r);
  const Color skin{1.0f, 0.84f, 0.68f, 1}, crease{0.86f, 0.62f, 0.46f, 1};
  f.rounded(b, -0.5f, -0.9f, 0.5f, 0.15f, 0.28f, crease);
  f.rounded(b, -0.45f, -0.85f, 0.45f, 0.1f, 0.25f, skin);
  f.rounded(b, -0.14f, -0.1f, 0.14f, 0.95f, 0.14f, crease);
  f.rounded(b, -0.1f, -0.05f, 0.1f, 0.9f, 0.1f, skin);
  for (int i = 0; i < 3; ++i) {
    const float x = 0.12f + 0.12f * static_cast<float>(i);
    f.rounded(b, x, -0.05f, x + 0.12f, 0.2f, 0.06f, crease);
  }
  f.line(b, -0.38f, -0.3f, -0.72f, 0.1f, 0.24f, skin);
  f.disc(b, -0.72f, 0.1f, 0.12f, skin);
}

// Weapons point to the top right; the variant sets colour and proportions the
// way the 3D models vary.
void sword(UiBatch& b, const Rect& r, int n) {
  const Frame f(r, 0.95f, -kPi / 4);
  const Color blade = mix(weaponLook(n), kWhite, 0.25f);
  const float w = 0.1f + 0.015f * static_cast<float>(n % 4), tip = 0.72f + 0.05f * static_cast<float>(n % 5);
  f.poly(b, {{-w, -0.35f}, {w, -0.35f}, {w, tip - 0.15f}, {0, tip + 0.1f}, {-w, tip - 0.15f}}, blade);
  f.poly(b, {{0, -0.35f}, {w * 0.5f, -0.35f}, {w * 0.5f, tip - 0.15f}, {0, tip + 0.05f}}, mix(blade, kWhite, 0.4f));
  f.box(b, -0.32f, -0.45f, 0.32f, -0.35f, kGold);
  f.box(b, -0.06f, -0.8f, 0.06f, -0.45f, kWood);
  f.disc(b, 0, -0.85f, 0.09f, kGold);
}

void daggers(UiBatch& b, const Rect& r, int n) {
  const Color blade = mix(weaponLook(n), kWhite, 0.2f);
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
  const float barrel = 0.75f + 0.04f * static_cast<float>(n % 5);
  f.box(b, -0.75f, 0.0f, 0.45f, 0.32f, body);
  f.box(b, 0.45f, 0.1f, barrel + 0.1f, 0.26f, dark);
  f.box(b, 0.2f, 0.32f, 0.3f, 0.4f, dark);
  f.poly(b, {{-0.6f, 0.02f}, {-0.28f, 0.02f}, {-0.38f, -0.62f}, {-0.7f, -0.62f}}, dark);
  f.arc(b, -0.1f, 0.0f, 0.1f, 0.16f, kPi, 2 * kPi, dark);
  f.box(b, -0.7f, 0.2f, 0.4f, 0.26f, withAlpha(kWhite, 0.3f));
}

void axe(UiBatch& b, const Rect& r, int n) {
  const Frame f(r, 0.95f, -kPi / 6);
  f.line(b, 0, -0.95f, 0, 0.85f, 0.12f, kWood);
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
    const float a = kPi * (static_cast<float>(i) + 0.5f) / teeth, da = kPi / teeth * 0.45f;
    const auto at = [&](float ang, float rad) { return Vec2{std::cos(ang) * rad, -0.4f + std::sin(ang) * rad}; };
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
  f.poly(b, {{-0.45f, 0.45f}, {-0.15f, 0.62f}, {-0.42f, 0.9f}}, mix(look, kBlack, 0.3f));
  f.poly(b, {{0.15f, 0.62f}, {0.45f, 0.45f}, {0.42f, 0.9f}}, mix(look, kBlack, 0.3f));
  f.disc(b, 0, 0.3f, 0.42f, look);
  for (float x : {-0.16f, 0.16f}) {
    f.disc(b, x, 0.35f, 0.09f, kBlack);
    f.disc(b, x + 0.03f, 0.38f, 0.03f, kWhite);
  }
  f.disc(b, 0, 0.2f, 0.05f, mix(look, kBlack, 0.6f));
}

void eyes(UiBatch& b, const Frame& f, float y, float spread, float size) {
  for (float x : {-spread, spread}) {
    f.disc(b, x, y, size, kWhite);
    f.disc(b, x, y - size * 0.15f, size * 0.45f, kBlack);
  }
}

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
      f.arc(b, 0, -0.15f, 0.2f, 0.27f, kPi * 1.15f, kPi * 1.85f, kBlack);
      break;
    }
    case 7: {  // the bunny
      f.rounded(b, -0.42f, 0.2f, -0.18f, 0.95f, 0.12f, look);
      f.rounded(b, 0.18f, 0.2f, 0.42f, 0.95f, 0.12f, look);
      f.rounded(b, -0.34f, 0.35f, -0.26f, 0.85f, 0.04f, {1, 0.7f, 0.75f, 1});
      f.rounded(b, 0.26f, 0.35f, 0.34f, 0.85f, 0.04f, {1, 0.7f, 0.75f, 1});
      f.disc(b, 0, -0.2f, 0.6f, look);
      eyes(b, f, -0.05f, 0.24f, 0.14f);
      f.box(b, -0.1f, -0.55f, 0.1f, -0.35f, kWhite);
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
    default: {  // the long-legged one
      for (int i = 0; i < 4; ++i) {
        const float x = -0.6f + 0.4f * static_cast<float>(i);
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
  if (given) {
    f.disc(b, 0, 0, 0.9f, {0.25f, 0.75f, 0.35f, 1});
    f.line(b, -0.45f, 0.0f, -0.12f, -0.35f, 0.18f, kWhite);
    f.line(b, -0.18f, -0.35f, 0.5f, 0.4f, 0.18f, kWhite);
    return;
  }
  const Color box = sector == 2 ? kGold : sector == 4 ? Color{0.6f, 0.35f, 0.85f, 1} : Color{0.2f, 0.7f, 0.7f, 1};
  f.box(b, -0.7f, -0.8f, 0.7f, 0.3f, box);
  f.box(b, -0.8f, 0.3f, 0.8f, 0.55f, mix(box, kWhite, 0.25f));
  f.box(b, -0.12f, -0.8f, 0.12f, 0.55f, {0.9f, 0.2f, 0.25f, 1});
  f.poly(b, {{0, 0.55f}, {-0.45f, 0.9f}, {-0.5f, 0.55f}}, {0.9f, 0.2f, 0.25f, 1});
  f.poly(b, {{0, 0.55f}, {0.5f, 0.55f}, {0.45f, 0.9f}}, {0.9f, 0.2f, 0.25f, 1});
}

void plainPanel(UiBatch& b, const Rect& r) {
  const float radius = std::min(r.size().x, r.size().y) * 0.08f;
  b.roundedRect(r, radius, {0.92f, 0.92f, 0.95f, 1});
}

// Every picture the game's content names, resolved through one table: exact
// ids, then families of numbered ids ("weaponSword12").
struct Canvas {
  UiBatch& b;
  const FontAtlas& font;
  const Rect& r;
  ButtonLook look;
};
using Drawing = void (*)(const Canvas&, int n);

struct Named {
  std::string_view id;
  Drawing draw;
};
constexpr Named kNamed[] = {
    {"button", [](const Canvas& c, int) { button(c.b, c.r, c.look); }},
    {"progressBar", [](const Canvas& c, int) { bar(c.b, c.r, {0.95f, 0.32f, 0.25f, 1}); }},
    {"rewardBar", [](const Canvas& c, int) { bar(c.b, c.r, {1.0f, 0.78f, 0.2f, 1}); }},
    {"reviveRing", [](const Canvas& c, int) { reviveRing(c.b, c.r); }},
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
};

constexpr int kAnyNumber = 1 << 30;

struct Numbered {
  std::string_view prefix;
  int first, last;  // the numbers the family has a drawing for
  Drawing draw;
};
constexpr Numbered kNumbered[] = {
    {"weaponSword", 0, kAnyNumber, [](const Canvas& c, int n) { sword(c.b, c.r, n); }},
    {"weaponAssasin", 0, kAnyNumber, [](const Canvas& c, int n) { daggers(c.b, c.r, n); }},
    {"weaponHunter", 0, kAnyNumber, [](const Canvas& c, int n) { bow(c.b, c.r, n); }},
    {"weaponGunner", 0, kAnyNumber, [](const Canvas& c, int n) { gun(c.b, c.r, n); }},
    {"weaponCaptain", 0, kAnyNumber, [](const Canvas& c, int n) { axe(c.b, c.r, n); }},
    {"weaponTrapper", 0, kAnyNumber, [](const Canvas& c, int n) { trap(c.b, c.r, n); }},
    {"RewardSkins", 0, kAnyNumber, [](const Canvas& c, int n) { character(c.b, c.r, characterLook(n)); }},
    {"PetSkins", 0, kAnyNumber, [](const Canvas& c, int n) { pet(c.b, c.r, characterLook(n * 4)); }},
    // "Spins21": sector 2, artwork 1 (before it is given) or 2 (after).
    {"Spins", 11, 99, [](const Canvas& c, int n) { prize(c.b, c.r, n / 10, n % 10 == 2); }},
};

Drawing drawingFor(std::string_view id, int& n) {
  for (const Named& e : kNamed)
    if (e.id == id) return e.draw;
  const auto [prefix, number] = splitIndex(id);
  n = number;
  if (number >= 0)
    for (const Numbered& e : kNumbered)
      if (e.prefix == prefix && number >= e.first && number <= e.last) return e.draw;
  return nullptr;
}

}  // namespace

bool PicturePainter::paint(UiBatch& b, const Picture& picture, const Rect& r, ButtonLook look) const {
  // No picture: the plain colour rectangle, as for any image without one.
  if (picture.id.empty()) {
    b.rect(r, kWhite);
    return true;
  }
  int n = -1;
  const Drawing draw = drawingFor(picture.id, n);
  if (r.size().x <= 0 || r.size().y <= 0) return draw != nullptr;
  if (!draw) {
    plainPanel(b, r);
    return false;
  }
  draw({b, font_, r, look}, n);
  return true;
}

}  // namespace bf
