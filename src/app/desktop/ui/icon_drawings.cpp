/*
 * Paints small icons out of flat discs, arcs, lines and convex polygons, in local coordinates that
 * a frame maps into the square at the middle of the rectangle. Most icons hand their drawing to a
 * helper that runs it twice, first darkened and shifted down, then in colour. The coin, the video
 * badge and the star layer a darker shape under a lighter one instead, and the size icon makes its
 * own two passes. Later shapes cover earlier ones, so the order of calls within an icon is part of
 * the picture.
 */
#include <cmath>
#include "app/desktop/ui/icon_drawings.h"

#include "app/desktop/ui/paint_kit.h"

namespace bf::icons {

namespace {

using namespace paint;

// Each icon is drawn twice: once as a soft shadow dropped below it, so it reads
// on any button face, then in its colours. `Ink` gives the colour of a part.
struct Ink {
  bool shade;
  // The shadow keeps the part's own transparency: an opaque part casts 0.28 alpha, one at half
  // alpha 0.14.
  Color operator()(Color c) const { return shade ? Color{0, 0, 0, 0.28f * c.a} : c; }
};

// Calls `draw` twice, so a drawing must place its shapes through the frame it is handed and pass
// its colours through the ink. A shape placed from `r` would miss the shadow's offset, and a bare
// colour would show in the shadow pass too.
template <class Draw>
void drawn(const Rect& r, float margin, Draw draw) {
  Frame shadow(r, margin);
  // Only the centre moves, so the shadow falls straight down even when a drawing turns its frame
  // afterwards.
  shadow.center.y -= shadow.half * 0.07f;
  draw(shadow, Ink{true});
  draw(Frame(r, margin), Ink{false});
}

// A five-pointed star as five kites round the middle (the batch fills convex shapes only).
void starShape(UiBatch& b, const Frame& f, float x, float y, float outer, Color color) {
  // A wider waist than a regular pentagram's (about 0.38 of the tip radius), which keeps the star
  // plump at icon size.
  const float inner = outer * 0.45f;
  for (int i = 0; i < 5; ++i) {
    // The first tip points straight up at 90 degrees and the rest follow every 72. Each kite spans
    // 36 degrees to either side, here 54 to 126, and the next begins at 126, so neighbours share
    // an edge and leave no gap.
    const float tip = kPi / 2 + static_cast<float>(i) * 2 * kPi / 5;
    const float a = tip - kPi / 5, c = tip + kPi / 5;
    f.poly(b,
           {{x, y},
            {x + std::cos(a) * inner, y + std::sin(a) * inner},
            {x + std::cos(tip) * outer, y + std::sin(tip) * outer},
            {x + std::cos(c) * inner, y + std::sin(c) * inner}},
           color);
  }
}

// An arrow along +y from the origin, turned by `angle`.
void arrow(UiBatch& b, const Rect& r, float margin, float angle, float from, float to, float width, Color color) {
  const Frame f(r, margin, angle);
  // The shaft ends 1.2 widths short of the tip while the head begins 1.3 widths short, and that
  // small overlap hides the seam between them.
  f.box(b, -width / 2, from, width / 2, to - width * 1.2f, color);
  f.poly(b, {{-width * 1.3f, to - width * 1.3f}, {width * 1.3f, to - width * 1.3f}, {0, to}}, color);
}

}  // namespace

void wheel(UiBatch& b, const Rect& r) {
  const Color sectors[] = {{0.95f, 0.3f, 0.3f, 1}, {1, 0.75f, 0.2f, 1}, {0.35f, 0.8f, 0.35f, 1},
                           {0.25f, 0.6f, 0.95f, 1}, {0.65f, 0.4f, 0.9f, 1}, {1, 0.55f, 0.75f, 1}};
  drawn(r, 0.9f, [&](const Frame& f, Ink ink) {
    f.disc(b, 0, -0.05f, 0.86f, ink(kWhite));
    for (int i = 0; i < 6; ++i) {
      const float a0 = static_cast<float>(i) * kPi / 3;
      // Sector 0 starts at the right and the others follow counter-clockwise, 60 degrees each. The
      // hole of radius 0.08 in the middle disappears under the hub of radius 0.16 drawn next.
      f.arc(b, 0, -0.05f, 0.08f, 0.74f, a0, a0 + kPi / 3, ink(sectors[i]));
    }
    f.disc(b, 0, -0.05f, 0.16f, ink(kGold));
    f.poly(b, {{-0.16f, 0.98f}, {0.16f, 0.98f}, {0, 0.64f}}, ink({0.85f, 0.15f, 0.2f, 1}));
  });
}

void shop(UiBatch& b, const Rect& r) {
  drawn(r, 0.9f, [&](const Frame& f, Ink ink) {
    const Color bag{0.98f, 0.45f, 0.55f, 1};
    f.arc(b, 0, 0.28f, 0.26f, 0.38f, 0, kPi, ink(mix(bag, kBlack, 0.35f)));
    // Painted after the handle so that the bag hides the handle's two cut ends at y 0.28, just
    // below its top edge at 0.34.
    f.rounded(b, -0.68f, -0.86f, 0.68f, 0.34f, 0.14f, ink(bag));
    f.box(b, -0.68f, 0.16f, 0.68f, 0.34f, ink(mix(bag, kWhite, 0.3f)));
    starShape(b, f, 0, -0.3f, 0.36f, ink(kWhite));
  });
}

void skins(UiBatch& b, const Rect& r) {
  drawn(r, 0.9f, [&](const Frame& f, Ink ink) {
    const Color shirt{0.3f, 0.85f, 0.75f, 1};
    // Sleeves, body and a collar cut from the top.
    f.poly(b, {{-0.45f, 0.72f}, {-0.95f, 0.32f}, {-0.7f, 0.0f}, {-0.45f, 0.2f}}, ink(mix(shirt, kBlack, 0.15f)));
    f.poly(b, {{0.45f, 0.72f}, {0.45f, 0.2f}, {0.7f, 0.0f}, {0.95f, 0.32f}}, ink(mix(shirt, kBlack, 0.15f)));
    f.rounded(b, -0.5f, -0.88f, 0.5f, 0.72f, 0.08f, ink(shirt));
    // The collar is a darker disc laid over the body's top edge, not a hole, so it has to come
    // after the body.
    f.disc(b, 0, 0.74f, 0.22f, ink(mix(shirt, kBlack, 0.45f)));
    f.box(b, -0.5f, -0.2f, 0.5f, -0.05f, ink(kWhite));
  });
}

void shield(UiBatch& b, const Rect& r) {
  drawn(r, 0.9f, [&](const Frame& f, Ink ink) {
    f.poly(b, {{-0.78f, 0.82f}, {0.78f, 0.82f}, {0.78f, 0.1f}, {0, -0.95f}, {-0.78f, 0.1f}}, ink({0.2f, 0.45f, 0.9f, 1}));
    f.poly(b, {{-0.58f, 0.64f}, {0.58f, 0.64f}, {0.58f, 0.12f}, {0, -0.7f}, {-0.58f, 0.12f}},
           ink({0.45f, 0.75f, 1, 1}));
    // Darkens the right half of the inner face from the middle line on, which makes the shield
    // look ridged.
    f.poly(b, {{0, 0.64f}, {0.58f, 0.64f}, {0.58f, 0.12f}, {0, -0.7f}}, ink({0.35f, 0.62f, 0.98f, 1}));
    starShape(b, f, 0, 0.1f, 0.34f, ink(kWhite));
  });
}

void bolt(UiBatch& b, const Rect& r) {
  drawn(r, 0.9f, [&](const Frame& f, Ink ink) {
    const Color gold{1, 0.85f, 0.2f, 1};
    // Two overlapping triangles make the zig in the middle.
    f.poly(b, {{0.38f, 0.98f}, {-0.55f, -0.12f}, {0.3f, -0.12f}}, ink(gold));
    // This is the first triangle mirrored through the centre; the two share the band between y
    // -0.12 and 0.12.
    f.poly(b, {{-0.3f, 0.12f}, {0.55f, 0.12f}, {-0.38f, -0.98f}}, ink(gold));
    f.poly(b, {{0.38f, 0.98f}, {-0.4f, -0.02f}, {-0.2f, -0.02f}}, ink(mix(gold, kWhite, 0.5f)));
  });
}

void giant(UiBatch& b, const Rect& r) {
  drawn(r, 0.9f, [&](const Frame& f, Ink ink) {
    const Color body{1, 0.55f, 0.2f, 1};
    // A fighter with an arrow rising beside it.
    f.rounded(b, -0.62f, -0.9f, 0.08f, 0.3f, 0.3f, ink(body));
    f.disc(b, -0.27f, 0.52f, 0.3f, ink(mix(body, kWhite, 0.35f)));
    f.rounded(b, -0.47f, 0.46f, -0.07f, 0.6f, 0.05f, ink(kBlack));
    f.box(b, 0.45f, -0.9f, 0.7f, 0.35f, ink({0.35f, 0.9f, 0.4f, 1}));
    f.poly(b, {{0.25f, 0.3f}, {0.9f, 0.3f}, {0.575f, 0.95f}}, ink({0.35f, 0.9f, 0.4f, 1}));
  });
}

void ghost(UiBatch& b, const Rect& r) {
  drawn(r, 0.9f, [&](const Frame& f, Ink ink) {
    const Color sheet{0.92f, 0.95f, 1, 1};
    // A sheet with a round head and a wavy hem, two dark eyes.
    f.disc(b, 0, 0.25f, 0.62f, ink(sheet));
    f.box(b, -0.62f, -0.6f, 0.62f, 0.25f, ink(sheet));
    // Centres at -0.42, 0 and 0.42 with radius 0.2 reach from -0.62 to 0.62, exactly the width of
    // the sheet above.
    for (int i = 0; i < 3; ++i) f.disc(b, -0.42f + 0.42f * static_cast<float>(i), -0.62f, 0.2f, ink(sheet));
    f.disc(b, -0.22f, 0.3f, 0.13f, ink({0.15f, 0.15f, 0.3f, 1}));
    f.disc(b, 0.22f, 0.3f, 0.13f, ink({0.15f, 0.15f, 0.3f, 1}));
    f.rounded(b, -0.12f, -0.1f, 0.12f, 0.06f, 0.07f, ink({0.15f, 0.15f, 0.3f, 1}));
  });
}

void snowflake(UiBatch& b, const Rect& r) {
  drawn(r, 0.9f, [&](const Frame& f, Ink ink) {
    const Color ice{0.6f, 0.9f, 1, 1};
    // Six arms, each with a pair of twigs near its tip.
    for (int i = 0; i < 6; ++i) {
      // The arms stand 60 degrees apart, the first pointing straight up.
      const float a = 1.0471976f * static_cast<float>(i) + 1.5707963f;
      const float cx = std::cos(a), cy = std::sin(a);
      f.line(b, 0, 0, 0.9f * cx, 0.9f * cy, 0.14f, ink(ice));
      for (float side : {-1.0f, 1.0f}) {
        const float t = a + side * 0.7f;
        f.line(b, 0.55f * cx, 0.55f * cy, 0.55f * cx + 0.3f * std::cos(t), 0.55f * cy + 0.3f * std::sin(t), 0.1f,
               ink(ice));
      }
    }
    f.disc(b, 0, 0, 0.16f, ink(kWhite));
  });
}

void speed(UiBatch& b, const Rect& r) {
  drawn(r, 0.9f, [&](const Frame& f, Ink ink) {
    // Three chevrons running right, brighter toward the front.
    for (int i = 0; i < 3; ++i) {
      const float x = -0.55f + 0.42f * static_cast<float>(i);
      const Color c = mix({0.3f, 0.85f, 1, 1}, kWhite, 0.25f * static_cast<float>(i));
      f.line(b, x - 0.22f, 0.5f, x + 0.2f, 0, 0.2f, ink(c));
      f.line(b, x + 0.2f, 0, x - 0.22f, -0.5f, 0.2f, ink(c));
      // The disc's radius is half the line width, so it rounds off the corner where the two
      // strokes meet.
      f.disc(b, x + 0.2f, 0, 0.1f, ink(c));
    }
  });
}

void size(UiBatch& b, const Rect& r) {
  const Color c{0.45f, 0.95f, 0.45f, 1};
  Frame shadow(r, 0.9f);
  // Four arrows pointing out from the middle, each a rotated arrow drawing.
  for (int pass = 0; pass < 2; ++pass) {
    Rect at = r;
    // The arrow helper builds its own frame from a rectangle, so the shadow pass moves the
    // rectangle instead of a frame. Both corners move alike and the size stays: a 100 by 100
    // square has a half of 45 and drops by 3.15.
    if (pass == 0) at = {r.min - Vec2{0, shadow.half * 0.07f}, r.max - Vec2{0, shadow.half * 0.07f}};
    for (int i = 0; i < 4; ++i)
      arrow(b, at, 0.9f, kPi / 4 + static_cast<float>(i) * kPi / 2, 0.12f, 0.98f, 0.22f,
            pass == 0 ? Color{0, 0, 0, 0.28f} : c);
  }
  const Frame f(r, 0.9f);
  f.rounded(b, -0.22f, -0.22f, 0.22f, 0.22f, 0.06f, kWhite);
}

void attackSpeed(UiBatch& b, const Rect& r) {
  drawn(r, 0.9f, [&](const Frame& f0, Ink ink) {
    Frame f = f0;
    // Turning a copy of the frame tilts the blade 45 degrees to the right, and the swoosh arcs
    // turn with it because the frame adds its angle to theirs. Rounded rectangles do not work in a
    // turned frame, hence the plain boxes.
    f.angle = -kPi / 4;
    const Color blade{0.85f, 0.9f, 0.95f, 1};
    f.poly(b, {{-0.1f, -0.3f}, {0.1f, -0.3f}, {0.1f, 0.7f}, {0, 0.92f}, {-0.1f, 0.7f}}, ink(blade));
    f.box(b, -0.32f, -0.42f, 0.32f, -0.3f, ink(kGold));
    f.box(b, -0.07f, -0.82f, 0.07f, -0.42f, ink(kWood));
    // Swoosh arcs: the blade swings fast.
    f.arc(b, 0, -0.2f, 0.78f, 0.9f, kPi * 0.62f, kPi * 0.95f, ink({1, 0.6f, 0.2f, 1}));
    f.arc(b, 0, -0.2f, 0.56f, 0.66f, kPi * 0.66f, kPi * 0.92f, ink({1, 0.8f, 0.3f, 1}));
  });
}

void coin(UiBatch& b, const Rect& r) {
  const Frame f(r, 0.95f);
  f.disc(b, 0, -0.06f, 0.95f, {0.6f, 0.38f, 0.05f, 1});
  f.disc(b, 0, 0, 0.95f, {0.98f, 0.78f, 0.2f, 1});
  f.ring(b, 0, 0, 0.62f, 0.74f, {0.85f, 0.58f, 0.1f, 1});
  starShape(b, f, 0, 0, 0.42f, {1, 0.93f, 0.6f, 1});
}

void video(UiBatch& b, const Rect& r) {
  const Frame f(r, 0.95f);
  f.rounded(b, -0.95f, -0.72f, 0.95f, 0.6f, 0.3f, {0.55f, 0.08f, 0.12f, 1});
  f.rounded(b, -0.95f, -0.6f, 0.95f, 0.72f, 0.3f, {0.92f, 0.18f, 0.25f, 1});
  f.poly(b, {{-0.28f, -0.4f}, {0.45f, 0.06f}, {-0.28f, 0.52f}}, kWhite);
}

void star(UiBatch& b, const Rect& r, bool lit) {
  const Frame f(r, 0.95f);
  if (lit) {
    starShape(b, f, 0, -0.05f, 1.0f, {0.75f, 0.45f, 0.05f, 1});
    starShape(b, f, 0, 0.02f, 0.94f, {1, 0.8f, 0.15f, 1});
    starShape(b, f, -0.12f, 0.14f, 0.4f, {1, 0.93f, 0.6f, 1});
    return;
  }
  starShape(b, f, 0, -0.05f, 1.0f, {0.35f, 0.36f, 0.42f, 1});
  // Smaller than the lit star's face (0.9 against 0.94), so more of the dark rim shows.
  starShape(b, f, 0, 0.02f, 0.9f, {0.72f, 0.74f, 0.8f, 1});
}

void pause(UiBatch& b, const Rect& r) {
  drawn(r, 0.6f, [&](const Frame& f, Ink ink) {
    f.rounded(b, -0.55f, -0.7f, -0.15f, 0.7f, 0.12f, ink(kWhite));
    f.rounded(b, 0.15f, -0.7f, 0.55f, 0.7f, 0.12f, ink(kWhite));
  });
}

void music(UiBatch& b, const Rect& r) {
  drawn(r, 0.8f, [&](const Frame& f, Ink ink) {
    // Two quavers joined by their beam.
    f.box(b, -0.38f, -0.55f, -0.26f, 0.75f, ink(kWhite));
    f.box(b, 0.5f, -0.7f, 0.62f, 0.6f, ink(kWhite));
    f.poly(b, {{-0.38f, 0.75f}, {0.62f, 0.6f}, {0.62f, 0.9f}, {-0.38f, 1.0f}}, ink(kWhite));
    // Ellipses go straight to the batch, with the frame converting centre and radii. The head's
    // right end at -0.28 falls inside the stem, which spans -0.38 to -0.26.
    b.ellipse(f(-0.58f, -0.62f), {f.len(0.3f), f.len(0.22f)}, ink(kWhite));
    b.ellipse(f(0.3f, -0.77f), {f.len(0.3f), f.len(0.22f)}, ink(kWhite));
  });
}

void sound(UiBatch& b, const Rect& r) {
  drawn(r, 0.8f, [&](const Frame& f, Ink ink) {
    // A speaker and two waves in front of it.
    f.box(b, -0.85f, -0.3f, -0.45f, 0.3f, ink(kWhite));
    f.poly(b, {{-0.5f, -0.3f}, {0.05f, -0.8f}, {0.05f, 0.8f}, {-0.5f, 0.3f}}, ink(kWhite));
    f.arc(b, 0.05f, 0, 0.32f, 0.46f, -kPi / 4, kPi / 4, ink(kWhite));
    f.arc(b, 0.05f, 0, 0.62f, 0.76f, -kPi / 4, kPi / 4, ink(kWhite));
  });
}

}  // namespace bf::icons
