#pragma once
// Draws the scene's user interface over the 3D picture: every rectangle of the
// interface model in draw order (images with their pictures, tints and fills,
// labels, buttons in their states, masks' clips, the off-screen arrows), batched
// into one draw call. OpenGL 3.3 core; the same code runs on OpenGL ES 3.0 with
// only the shader header swapped.
//
// Create, init and destroy it with its GL context current; it must go before
// the context does.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "app/desktop/letterbox.h"
#include "app/desktop/ui/font_atlas.h"
#include "app/desktop/ui/gl_ui_functions.h"
#include "app/desktop/ui/picture_painter.h"
#include "app/desktop/ui/ui_batch.h"
#include "app/desktop/ui/ui_pops.h"

namespace bf {

class World;

struct UiDrawStats {
  std::size_t vertices = 0;
  int drawCalls = 0;
};

class UiRenderer {
 public:
  static constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  explicit UiRenderer(std::filesystem::path fontFile = kDefaultFontFile);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Loads the GL entry points, compiles the shaders, loads the font and uploads
  // its atlas; false with a message saying what failed (a missing font names the file).
  bool init(std::string& error);
  bool ready() const { return program_ != 0; }

  // Draws over whatever is in the framebuffer, inside the letterbox only. Leaves
  // depth test, face culling, blending, scissor, viewport, program and vertex
  // array as it found them; sets the blend function.
  void draw(const World& world, const Letterbox& box);

  const UiDrawStats& lastStats() const { return stats_; }

  // Shapes drawn over the whole interface in the same call (the ad screens);
  // none by default.
  using Overlay = std::function<void(UiBatch& batch, const FontAtlas& font)>;
  void setOverlay(Overlay overlay) { overlay_ = std::move(overlay); }

 private:
  void buildBatch(const World& world);
  void release();

  std::filesystem::path fontFile_;
  GlUiFunctions gl_;
  FontAtlas font_;
  PicturePainter painter_{font_};
  UiBatch batch_{{0, 0}};
  UiPops pops_;
  UiDrawStats stats_;
  Overlay overlay_;
  std::set<std::string, std::less<>> unknownPictures_;  // reported once each
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, texture_ = 0;
  int referenceUniform_ = -1, atlasUniform_ = -1;
};

}  // namespace bf
