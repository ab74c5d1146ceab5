/*
 * Bakes a TrueType font into one single-channel atlas of distance fields and lays out text as
 * textured quads cut from it. load reads the file, and Impl::bake renders and packs the glyphs;
 * after that lineWidth and drawText only read the result. Measuring and drawing step through code
 * points with the same fallback, kerning and advances, and must stay in step, or wrapping and
 * alignment would no longer fit what is drawn.
 */
#include "app/desktop/ui/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace bf {

namespace {

constexpr float kBakeSize = 48;  // pixel height the distances are measured at
constexpr int kPadding = 6;      // texels of distance field around each glyph
constexpr unsigned char kOnEdge = 128;
constexpr int kAtlasWidth = 512;
constexpr int kSolidTexels = 4;  // the block at the top left kept fully inside
constexpr char32_t kFallback = U'?';

struct Glyph {
  bool baked = false;
  int x = 0, y = 0, w = 0, h = 0;  // in the atlas
  int xoff = 0, yoff = 0;          // bitmap's top left from the pen, at kBakeSize, y down
  int advance = 0;                 // font units
};

// Code points the game's labels use: printable ASCII and Latin-1.
bool wanted(char32_t c) { return (c >= 32 && c < 127) || (c >= 0xA0 && c <= 0xFF); }

// Decodes one UTF-8 sequence; malformed bytes read as the fallback.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  // The caller must pass i below s.size(). At least this byte is consumed, so loops over a string
  // always move on.
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0) return kFallback;
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three bytes to
  // follow. For C3 A9, 0xC3 leaves 3, and 3 shifted by 6 joined with 0x29 gives 0xE9.
  char32_t c = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed; it is read next as the start of a sequence of its own.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kFallback;
    c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return c;
}

}  // namespace

// Everything belonging to one loaded font. It may be moved but not copied: a copy's info would
// still point into the other object's file bytes.
struct FontAtlas::Impl {
  std::vector<unsigned char> file;
  stbtt_fontinfo info{};
  float bakeScale = 0;  // font units to bake pixels
  int ascent = 0, descent = 0, lineGap = 0;
  // Indexed by code point, which is enough for all that wanted accepts; entries without a glyph
  // stay unbaked.
  std::vector<Glyph> glyphs = std::vector<Glyph>(256);
  int height = 0;
  std::vector<std::uint8_t> pixels;

  // The fallback itself needs no check here because bake fails for a font without it.
  const Glyph& glyph(char32_t c) const {
    if (c < glyphs.size() && glyphs[c].baked) return glyphs[c];
    return glyphs[kFallback];
  }
  char32_t shown(char32_t c) const { return c < glyphs.size() && glyphs[c].baked ? c : kFallback; }
  // Reference pixels per font unit at this font size: fontSize is the height
  // from the lowest descender to the highest ascender.
  float unitScale(float fontSize) const { return fontSize / static_cast<float>(ascent - descent); }

  float width(std::string_view line, float fontSize) const {
    const float k = unitScale(fontSize);
    float w = 0;
    // Zero means no character yet, so the first one on a line gets no kerning.
    char32_t prev = 0;
    for (std::size_t i = 0; i < line.size();) {
      const char32_t c = shown(nextCodePoint(line, i));
      if (prev) w += static_cast<float>(stbtt_GetCodepointKernAdvance(&info, static_cast<int>(prev), static_cast<int>(c))) * k;
      w += static_cast<float>(glyph(c).advance) * k;
      prev = c;
    }
    return w;
  }

  bool bake(std::string& error) {
    struct Bitmap {
      char32_t c;
      unsigned char* data;
      Glyph g;
    };
    std::vector<Bitmap> bitmaps;
    // Distance units per bake pixel, 128 / 6 or about 21.3: the value falls from 128 on the
    // outline to 0 at the outer rim of the padding.
    const float pixelDistScale = static_cast<float>(kOnEdge) / static_cast<float>(kPadding);
    for (char32_t c = 32; c < 256; ++c) {
      // A glyph index of 0 means the font lacks the character; it is left out and later shown as
      // the fallback.
      if (!wanted(c) || !stbtt_FindGlyphIndex(&info, static_cast<int>(c))) continue;
      Glyph g;
      int lsb = 0;
      stbtt_GetCodepointHMetrics(&info, static_cast<int>(c), &g.advance, &lsb);
      unsigned char* data = stbtt_GetCodepointSDF(&info, bakeScale, static_cast<int>(c), kPadding, kOnEdge,
                                                  pixelDistScale, &g.w, &g.h, &g.xoff, &g.yoff);
      if (!data) g.w = g.h = 0;  // a blank glyph (space): advance only
      g.baked = true;
      bitmaps.push_back({c, data, g});
    }
    // Shelves left to right, the solid block first.
    int x = kSolidTexels + 1, y = 0, shelf = kSolidTexels + 1;
    for (Bitmap& b : bitmaps) {
      // With x at 500, a glyph 30 wide would end at 530, past 512, so it opens a new shelf. The
      // extra texel after each glyph and shelf keeps neighbours apart when the texture is
      // filtered.
      if (x + b.g.w > kAtlasWidth) {
        x = 0;
        y += shelf + 1;
        shelf = 0;
      }
      b.g.x = x;
      b.g.y = y;
      x += b.g.w + 1;
      shelf = std::max(shelf, b.g.h);
    }
    // The height doubles from 64 until the last shelf fits: 200 rows needed give 256.
    height = 64;
    while (height < y + shelf + 1) height *= 2;
    pixels.assign(static_cast<std::size_t>(kAtlasWidth) * static_cast<std::size_t>(height), 0);
    for (int r = 0; r < kSolidTexels; ++r)
      std::fill_n(pixels.begin() + r * kAtlasWidth, kSolidTexels, std::uint8_t{255});
    // A second pass, because the pixel buffer can be sized only once every glyph has its place.
    // Blank glyphs have height 0, so their null data is not read.
    for (Bitmap& b : bitmaps) {
      for (int r = 0; r < b.g.h; ++r)
        std::copy_n(b.data + r * b.g.w, b.g.w,
                    pixels.begin() + (b.g.y + r) * kAtlasWidth + b.g.x);
      if (b.data) stbtt_FreeSDF(b.data, nullptr);
      glyphs[b.c] = b.g;
    }
    // Checked after the loop so that the bitmaps are already freed on failure.
    if (!glyphs[kFallback].baked) {
      error = "the font has no '?' glyph";
      return false;
    }
    return true;
  }
};

FontAtlas::FontAtlas() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is complete, as destroying it requires.
FontAtlas::~FontAtlas() = default;
FontAtlas::FontAtlas(FontAtlas&&) noexcept = default;
FontAtlas& FontAtlas::operator=(FontAtlas&&) noexcept = default;

bool FontAtlas::load(const std::filesystem::path& path, std::string& error) {
  // Built aside and moved in at the end, so a failed load leaves the earlier font usable.
  Impl fresh;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the font file " + path.string() +
            " (on Debian it comes with the package fonts-dejavu-core)";
    return false;
  }
  // g++ 12 at -O2 reports a null streambuf inside istreambuf_iterator, where
  // none can be (the stream's own buffer): silenced for this line only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
  fresh.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
#pragma GCC diagnostic pop
  // stb_truetype does not check bounds, so a file shorter than the 12-byte font header is turned
  // away before it is read. Index 0 takes the first font of a collection.
  const int offset = fresh.file.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(fresh.file.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&fresh.info, fresh.file.data(), offset)) {
    error = "the font file " + path.string() + " is not a TrueType font";
    return false;
  }
  stbtt_GetFontVMetrics(&fresh.info, &fresh.ascent, &fresh.descent, &fresh.lineGap);
  // Both scales divide by this span, so it has to be positive.
  if (fresh.ascent <= fresh.descent) {
    error = "the font file " + path.string() + " has no usable line metrics";
    return false;
  }
  fresh.bakeScale = kBakeSize / static_cast<float>(fresh.ascent - fresh.descent);
  std::string why;
  if (!fresh.bake(why)) {
    error = "the font file " + path.string() + ": " + why;
    return false;
  }
  // The font info points into the file's bytes, which stay put when moved.
  *impl_ = std::move(fresh);
  return true;
}

int FontAtlas::width() const { return kAtlasWidth; }
int FontAtlas::height() const { return impl_->height; }
const std::vector<std::uint8_t>& FontAtlas::pixels() const { return impl_->pixels; }

Vec2 FontAtlas::solidUv() const {
  // The middle of the solid block, 2 texels in from each side, where filtering blends only full
  // texels. Before a load the height is 0, and the max avoids dividing by it.
  const float half = kSolidTexels * 0.5f;
  return {half / static_cast<float>(kAtlasWidth), half / static_cast<float>(std::max(impl_->height, 1))};
}

float FontAtlas::lineWidth(std::string_view line, float fontSize) const { return impl_->width(line, fontSize); }

void FontAtlas::drawText(UiBatch& batch, std::string_view text, float fontSize, TextAlign align, const Rect& box,
                         Color color) const {
  const Impl& f = *impl_;
  if (f.pixels.empty() || fontSize <= 0 || text.empty()) return;
  const float maxWidth = box.size().x;

  // Paragraphs at newlines, wrapped at spaces when wider than the box.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // The bound is inclusive so that text ending in a newline still gets its empty last line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view para = text.substr(start, end - start);
    while (maxWidth > 0 && f.width(para, fontSize) > maxWidth) {
      std::size_t cut = std::string_view::npos;
      // Keeps the last space whose left part still fits. If "a bb" fits but "a bb ccc" does not,
      // the cut moves from 1 to 4 and "ccc" is left for the next round.
      for (std::size_t sp = para.find(' '); sp != std::string_view::npos; sp = para.find(' ', sp + 1)) {
        if (f.width(para.substr(0, sp), fontSize) > maxWidth) break;
        cut = sp;
      }
      // A first word wider than the box runs over on a line of its own.
      if (cut == std::string_view::npos) cut = para.find(' ');
      if (cut == std::string_view::npos) break;
      lines.push_back(para.substr(0, cut));
      // The space at the cut is dropped, so the paragraph shrinks each round and the loop ends.
      para = para.substr(cut + 1);
    }
    lines.push_back(para);
    start = end + 1;
  }

  const float k = f.unitScale(fontSize);
  const float lineHeight = static_cast<float>(f.ascent - f.descent + f.lineGap) * k;
  // The line gap counts between lines only. At a scale of 0.01 with ascent 1900, descent -500 and
  // gap 200, a line is 24 high and the step 26, so three lines take 24 + 52 = 76.
  const float blockHeight = static_cast<float>(f.ascent - f.descent) * k +
                            lineHeight * static_cast<float>(lines.size() - 1);
  // Kept for the top alignments; y grows upwards here, so max.y is the upper edge.
  float top = box.max.y;
  switch (align) {
    case TextAlign::Left: case TextAlign::Center: case TextAlign::Right:
      top = box.center().y + blockHeight * 0.5f;
      break;
    case TextAlign::BottomLeft: case TextAlign::Bottom: case TextAlign::BottomRight:
      top = box.min.y + blockHeight;
      break;
    default: break;
  }
  // Relies on the enum listing its values in rows of three: left, centre, right.
  const int column = static_cast<int>(align) % 3;  // 0 left, 1 centre, 2 right
  const float bake = kBakeSize;
  // Bitmap sizes and offsets scale by s, advances and kerning, being in font units, by k. At font
  // size 24, s is 0.5.
  const float s = fontSize / bake;  // reference pixels per atlas texel
  const float w = static_cast<float>(kAtlasWidth), h = static_cast<float>(f.height);

  float baseline = top - static_cast<float>(f.ascent) * k;
  for (std::string_view line : lines) {
    const float lw = f.width(line, fontSize);
    float pen = column == 0 ? box.min.x : column == 1 ? box.center().x - lw * 0.5f : box.max.x - lw;
    char32_t prev = 0;
    for (std::size_t i = 0; i < line.size();) {
      const char32_t c = f.shown(nextCodePoint(line, i));
      if (prev)
        pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(prev), static_cast<int>(c))) * k;
      const Glyph& g = f.glyph(c);
      if (g.w > 0) {
        const float x0 = pen + static_cast<float>(g.xoff) * s;
        // yoff counts downwards, so subtracting it raises the top edge: -36 at a scale of 0.5 puts
        // it 18 above the baseline.
        const float y1 = baseline - static_cast<float>(g.yoff) * s;
        const Rect quad{{x0, y1 - static_cast<float>(g.h) * s}, {x0 + static_cast<float>(g.w) * s, y1}};
        // Atlas rows run down while the box runs up, so the quad's lower corner takes the glyph's
        // last row.
        batch.texturedRect(quad, {static_cast<float>(g.x) / w, static_cast<float>(g.y + g.h) / h},
                           {static_cast<float>(g.x + g.w) / w, static_cast<float>(g.y) / h}, color);
      }
      pen += static_cast<float>(g.advance) * k;
      prev = c;
    }
    baseline -= lineHeight;
  }
}

}  // namespace bf
