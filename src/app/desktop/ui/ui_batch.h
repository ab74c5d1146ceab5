#pragma once
// The interface's triangles for one frame, in reference pixels, ready for a
// single draw call. Every vertex carries the clip rectangle and fill cut of the
// shape it belongs to, so masks and fills need no state change between shapes.
#include <cstdint>
#include <optional>
#include <vector>

#include "host/ui/ui_tree.h"
#include "platform/color.h"
#include "platform/ui_rect.h"

namespace bf {

// Which part of a shape survives a fill, tested per fragment.
struct FillCut {
  enum class Mode : int { None = 0, KeepLeftOf, KeepRightOf, KeepBelow, KeepAbove, RadialClockwise, RadialCounter };
  Mode mode = Mode::None;
  float a = 0, b = 0, c = 0;  // the edge (a), or the centre (a, b) and the amount (c)
};

struct UiVertex {
  float x, y;    // on the screen
  float lx, ly;  // in the shape's upright layout, where its fill cut is tested
  float u, v;
  std::uint8_t r, g, b, a;
  float clip[4];  // min x, min y, max x, max y
  float fill[4];  // mode, a, b, c
  float edge;     // atlas value of the outline: 0.5 the glyph's own, lower grows it
};

class UiBatch {
 public:
  // `solidUv`: a texel of the atlas that reads as fully inside, for untextured shapes.
  explicit UiBatch(Vec2 solidUv) : solidUv_(solidUv) {}

  void clear() { vertices_.clear(); }
  const std::vector<UiVertex>& vertices() const { return vertices_; }

  // None clips nothing beyond the viewport.
  void setClip(std::optional<Rect> clip);
  void setFill(FillCut cut) { fill_ = cut; }
  FillCut fill() const { return fill_; }
  // Multiplies every colour drawn from now on (an image's tint, a button's state).
  void setTint(Color tint) { tint_ = tint; }
  Color tint() const { return tint_; }
  // Turns every shape drawn from now on onto the screen (a rotated rectangle).
  void setTurn(const UiTurn& turn) { turn_ = turn; }
  // Where glyphs' outlines fall (0.5 their own); below 0.5 thickens them, for outlines.
  void setEdge(float edge) { edge_ = edge; }

  void triangle(Vec2 a, Vec2 b, Vec2 c, Color color);
  void rect(const Rect& r, Color color);
  // A textured rectangle (a glyph); uv min is at the rectangle's bottom left.
  void texturedRect(const Rect& r, Vec2 uvMin, Vec2 uvMax, Color color);
  // A convex polygon, corners in order.
  void polygon(const std::vector<Vec2>& corners, Color color);
  void roundedRect(const Rect& r, float radius, Color color);
  void ellipse(Vec2 center, Vec2 radii, Color color);
  void disc(Vec2 center, float radius, Color color) { ellipse(center, {radius, radius}, color); }
  // A band between two radii from angle `from` to `to` (radians, counter-clockwise from +x).
  void arc(Vec2 center, float inner, float outer, float from, float to, Color color);
  void ring(Vec2 center, float inner, float outer, Color color);
  // A straight stroke of `width` between two points.
  void line(Vec2 a, Vec2 b, float width, Color color);

 private:
  void vertex(Vec2 p, Vec2 uv, Color c);

  Vec2 solidUv_;
  std::vector<UiVertex> vertices_;
  Rect clip_{{-1e6f, -1e6f}, {1e6f, 1e6f}};
  FillCut fill_;
  Color tint_ = Color::white();
  float edge_ = 0.5f;
  UiTurn turn_;
};

}  // namespace bf
