/*
 * Gathers a fresh draw list from the world for each picture, draws it, then lays the interface on
 * top with the same letterbox. Call init successfully before render, because ui_ is created there.
 */
#include "app/desktop/frame_view.h"

#include "app/desktop/ui/ui_renderer.h"
#include "platform/world.h"

namespace bf::desktop {

FrameView::FrameView(GameWindow& window) : window_(window), scene_(window.gl()) {}
// Defined here, where UiRenderer is a complete type, as unique_ptr needs for deleting it.
FrameView::~FrameView() = default;

bool FrameView::init(std::string& error) {
  if (!scene_.init(window_.profile(), error)) return false;
  ui_ = std::make_unique<UiRenderer>();
  return ui_->init(error);
}

void FrameView::setOverlay(std::function<void(UiBatch&, const FontAtlas&)> overlay) {
  if (ui_) ui_->setOverlay(std::move(overlay));
}

void FrameView::render(World& world) {
  const Letterbox box = window_.letterbox();
  scene_.draw(builder_.build(world), box, window_.drawableWidth(), window_.drawableHeight());
  ui_->draw(world, box);
}

}  // namespace bf::desktop
