#pragma once
// The interface's font: glyphs of one TrueType file baked once into a
// signed-distance atlas (sharp at any label size), and the layout of a label's
// text into its rectangle.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/ui/ui_batch.h"
#include "platform/ui_text.h"

namespace bf {

class FontAtlas {
 public:
  FontAtlas();
  ~FontAtlas();
  FontAtlas(FontAtlas&&) noexcept;
  FontAtlas& operator=(FontAtlas&&) noexcept;

  // Reads the font and bakes the atlas; false with a message naming the file.
  bool load(const std::filesystem::path& file, std::string& error);

  // One channel: distance to the outline, 0.5 on it, above 0.5 inside.
  int width() const;
  int height() const;
  const std::vector<std::uint8_t>& pixels() const;
  // A texel that reads as fully inside, for shapes without a glyph.
  Vec2 solidUv() const;

  // Width of one line at `fontSize` reference pixels.
  float lineWidth(std::string_view line, float fontSize) const;
  // The label's text in `box` (reference pixels): wrapped at spaces to the box's
  // width, aligned as asked; lines may run past the box's top and bottom.
  void drawText(UiBatch& batch, std::string_view text, float fontSize, TextAlign align, const Rect& box,
                Color color) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bf
