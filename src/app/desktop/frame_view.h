#pragma once
// One picture of the world in the window: the 3D view, then the user interface
// over it, both fitted by the same letterbox.
#include <functional>
#include <memory>
#include <string>

#include "app/desktop/draw_list.h"
#include "app/desktop/game_window.h"
#include "app/desktop/scene_renderer.h"

namespace bf {
class World;
class UiRenderer;
class UiBatch;
class FontAtlas;
}  // namespace bf

namespace bf::desktop {

class FrameView {
 public:
  explicit FrameView(GameWindow& window);
  ~FrameView();
  FrameView(const FrameView&) = delete;
  FrameView& operator=(const FrameView&) = delete;

  bool init(std::string& error);
  // Shapes drawn over the interface (the ad screens); after init.
  void setOverlay(std::function<void(UiBatch&, const FontAtlas&)> overlay);
  void render(World& world);
  const SceneRenderer::FrameStats& lastFrame() const { return scene_.lastFrame(); }

 private:
  GameWindow& window_;
  DrawListBuilder builder_;
  SceneRenderer scene_;
  std::unique_ptr<UiRenderer> ui_;
};

}  // namespace bf::desktop
