#pragma once
// The small kit every generated picture is drawn with: colour blends, the
// palette the pictures share, and a square drawing frame in local units.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "app/desktop/ui/ui_batch.h"

namespace bf::paint {

constexpr float kPi = std::numbers::pi_v<float>;

inline Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

constexpr Color kBlack{0.08f, 0.08f, 0.1f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kShadow{0, 0, 0, 0.35f};
constexpr Color kWood{0.55f, 0.35f, 0.18f, 1};
constexpr Color kGold{0.95f, 0.75f, 0.25f, 1};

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
  void ring(UiBatch& b, float x, float y, float inner, float outer, Color color) const {
    b.ring((*this)(x, y), len(inner), len(outer), color);
  }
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

inline Rect inset(const Rect& r, float dx, float dy) {
  return {{r.min.x + dx, r.min.y + dy}, {r.max.x - dx, r.max.y - dy}};
}

// Draws what lies under the fill (a bar's track, the ring's groove) uncut.
template <class F>
void uncut(UiBatch& b, F draw) {
  const FillCut cut = b.fill();
  b.setFill({});
  draw();
  b.setFill(cut);
}

}  // namespace bf::paint
