#include "app/desktop/frame_view.h"

#include "platform/world.h"

// The user interface comes from its own module; until it is part of the build
// the window shows the 3D view alone.
#if __has_include("app/desktop/ui/ui_renderer.h")
#include "app/desktop/ui/ui_renderer.h"
#define BF_HAS_UI_RENDERER 1
#else
namespace bf {
class UiRenderer {};
}  // namespace bf
#define BF_HAS_UI_RENDERER 0
#endif

namespace bf::desktop {

FrameView::FrameView(GameWindow& window) : window_(window), scene_(window.gl()) {}
FrameView::~FrameView() = default;

bool FrameView::init(std::string& error) {
  if (!scene_.init(window_.profile(), error)) return false;
#if BF_HAS_UI_RENDERER
  ui_ = std::make_unique<UiRenderer>();
  if (!ui_->init(error)) return false;
#endif
  return true;
}

void FrameView::render(World& world) {
  const Letterbox box = window_.letterbox();
  scene_.draw(builder_.build(world), box, window_.drawableWidth(), window_.drawableHeight());
  // ---- The one call into the user interface's drawing. ----
#if BF_HAS_UI_RENDERER
  ui_->draw(world, box);
#endif
}

}  // namespace bf::desktop
