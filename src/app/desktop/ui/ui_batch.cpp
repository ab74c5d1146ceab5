/*
 * Cuts shapes into triangles, with curves as short straight segments, and sends every corner
 * through vertex(), which appends it to one list. Three vertices in a row make a triangle; shared
 * corners are repeated. Turn, tint, clip, fill and edge are copied into each vertex as it is
 * added, so they must be set before the shape they apply to, and later changes leave earlier
 * shapes alone.
 */
#include "app/desktop/ui/ui_batch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bf {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Enough segments that a curve stays smooth at full-window size.
int segmentsFor(float radius, float sweep) {
  // One segment per 24 units of arc length, rounded up: a full circle of radius 100 is about 628
  // long and gets 27. The clamp then keeps small corners at 6 and huge curves at 96.
  const int n = static_cast<int>(std::ceil(std::max(radius, 1.0f) * std::abs(sweep) / 24.0f));
  return std::clamp(n, 6, 96);
}

}  // namespace

// No clip becomes a box reaching a million units each way, so vertices carry a rectangle in either
// case.
void UiBatch::setClip(std::optional<Rect> clip) { clip_ = clip ? *clip : Rect{{-1e6f, -1e6f}, {1e6f, 1e6f}}; }

void UiBatch::vertex(Vec2 p, Vec2 uv, Color c) {
  UiVertex v;
  const Vec2 screen = turn_.apply(p);
  v.x = screen.x;
  v.y = screen.y;
  v.lx = p.x;
  v.ly = p.y;
  v.u = uv.x;
  v.v = uv.y;
  // Tint multiplies before channel() clamps, so a colour above 1 can still be brought into range
  // by a darker tint.
  v.r = channel(c.r * tint_.r);
  v.g = channel(c.g * tint_.g);
  v.b = channel(c.b * tint_.b);
  v.a = channel(c.a * tint_.a);
  v.clip[0] = clip_.min.x;
  v.clip[1] = clip_.min.y;
  v.clip[2] = clip_.max.x;
  v.clip[3] = clip_.max.y;
  v.fill[0] = static_cast<float>(fill_.mode);
  v.fill[1] = fill_.a;
  v.fill[2] = fill_.b;
  v.fill[3] = fill_.c;
  v.edge = edge_;
  vertices_.push_back(v);
}

void UiBatch::triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
  vertex(a, solidUv_, color);
  vertex(b, solidUv_, color);
  vertex(c, solidUv_, color);
}

void UiBatch::rect(const Rect& r, Color color) {
  const Vec2 a = r.min, b{r.max.x, r.min.y}, c = r.max, d{r.min.x, r.max.y};
  triangle(a, b, c, color);
  triangle(a, c, d, color);
}

void UiBatch::texturedRect(const Rect& r, Vec2 uvMin, Vec2 uvMax, Color color) {
  const Vec2 a = r.min, b{r.max.x, r.min.y}, c = r.max, d{r.min.x, r.max.y};
  const Vec2 ua = uvMin, ub{uvMax.x, uvMin.y}, uc = uvMax, ud{uvMin.x, uvMax.y};
  vertex(a, ua, color);
  vertex(b, ub, color);
  vertex(c, uc, color);
  vertex(a, ua, color);
  vertex(c, uc, color);
  vertex(d, ud, color);
}

// Fans out from the first corner, so the outline must be convex; fewer than three corners draw
// nothing.
void UiBatch::polygon(const std::vector<Vec2>& corners, Color color) {
  for (std::size_t i = 1; i + 1 < corners.size(); ++i) triangle(corners[0], corners[i], corners[i + 1], color);
}

void UiBatch::roundedRect(const Rect& r, float radius, Color color) {
  const Vec2 size = r.size();
  radius = std::clamp(radius, 0.0f, std::min(size.x, size.y) * 0.5f);
  if (radius < 0.5f) return rect(r, color);
  // A convex outline: four quarter circles joined by the straight edges.
  std::vector<Vec2> outline;
  // The order follows the angle: corner q sweeps from q to q + 1 quarter turns, so reordering
  // these centres would make the outline cross itself.
  const Vec2 centers[] = {{r.max.x - radius, r.max.y - radius},
                          {r.min.x + radius, r.max.y - radius},
                          {r.min.x + radius, r.min.y + radius},
                          {r.max.x - radius, r.min.y + radius}};
  const int steps = segmentsFor(radius, kTau / 4);
  for (int q = 0; q < 4; ++q)
    for (int i = 0; i <= steps; ++i) {
      const float t = (static_cast<float>(q) + static_cast<float>(i) / static_cast<float>(steps)) * kTau / 4;
      outline.push_back(centers[q] + Vec2{std::cos(t), std::sin(t)} * radius);
    }
  polygon(outline, color);
}

void UiBatch::ellipse(Vec2 center, Vec2 radii, Color color) {
  const int n = segmentsFor(std::max(radii.x, radii.y), kTau);
  Vec2 prev = center + Vec2{radii.x, 0};
  for (int i = 1; i <= n; ++i) {
    const float t = kTau * static_cast<float>(i) / static_cast<float>(n);
    const Vec2 p = center + Vec2{std::cos(t) * radii.x, std::sin(t) * radii.y};
    triangle(center, prev, p, color);
    prev = p;
  }
}

// Each step is a quad between the two radii; an inner radius of 0 gives a pie slice.
void UiBatch::arc(Vec2 center, float inner, float outer, float from, float to, Color color) {
  const int n = segmentsFor(outer, to - from);
  for (int i = 0; i < n; ++i) {
    const float t0 = from + (to - from) * static_cast<float>(i) / static_cast<float>(n);
    const float t1 = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(n);
    const Vec2 d0{std::cos(t0), std::sin(t0)}, d1{std::cos(t1), std::sin(t1)};
    const Vec2 a = center + d0 * inner, b = center + d0 * outer, c = center + d1 * outer, d = center + d1 * inner;
    triangle(a, b, c, color);
    triangle(a, c, d, color);
  }
}

void UiBatch::ring(Vec2 center, float inner, float outer, Color color) { arc(center, inner, outer, 0, kTau, color); }

void UiBatch::line(Vec2 a, Vec2 b, float width, Color color) {
  const Vec2 d = b - a;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  // A zero length has no direction and would divide by zero below.
  if (len <= 0) return;
  // From (0, 0) to (10, 0) with width 4, n is (0, 2): half the width to each side.
  const Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f / len);
  polygon({a + n, a - n, b - n, b + n}, color);
}

}  // namespace bf
