#include "content/loading_scene.h"

#include "base/scene_names.h"
#include "content/ui_builder.h"
#include "platform/render_settings.h"
#include "platform/ui_rect.h"
#include "platform/world.h"
#include "shell/load_opening.h"

namespace bf {

namespace {

constexpr Vec2 kLeft{0.0f, 0.5f};
constexpr Vec2 kMiddle{0.5f, 0.5f};
constexpr Vec2 kBottomMiddle{0.5f, 0.0f};
// The bar starts as a round dot at the track's left end.
constexpr float kStartWidth = LoadOpening::kBarHeight;

}  // namespace

void buildLoadingScene(World& world) {
  RenderSettings::of(world).sky = Material{"LoadingSky", {0.16f, 0.2f, 0.42f, 1}};
  UiBuilder ui(world);
  GameObject& canvas = ui.root("LoadingCanvas");
  ui.image("LoadingBackground", canvas, picture("loadingBackground", {kReferenceWidth, kReferenceHeight}), kMiddle,
           {0, 0}, {kReferenceWidth, kReferenceHeight});
  ui.image("GameLogo", canvas, picture("loadingLogo", {420, 420}), kMiddle, {0, 330}, {420, 420});
  ui.text("GameName", canvas, "BRAWLFIELD", kMiddle, {0, 40}, {1000, 170}, 150);

  // The track is as long as the full bar; the bar and the icon hang from its
  // left end, so the bar's width and the icon's x are the same number.
  const float trackWidth = LoadOpening::kFullWidth;
  GameObject& track = ui.image("LoadingTrack", canvas, picture("loadingTrack", {trackWidth, LoadOpening::kBarHeight}),
                               kBottomMiddle, {0, 460}, {trackWidth, LoadOpening::kBarHeight})
                          .gameObject();
  GameObject& bar = ui.image("loadingBar", track, picture("loadingBar", {kStartWidth, LoadOpening::kBarHeight}),
                             kLeft, {0, 0}, {kStartWidth, LoadOpening::kBarHeight})
                        .gameObject();
  GameObject& icon =
      ui.image("iconLoading", track, picture("loadingIcon", {150, 150}), kLeft, {kStartWidth, 96}, {150, 150})
          .gameObject();
  icon.getComponent<RectTransform>()->pivot = {0.5f, 0.5f};  // centred over the bar's end
  ui.text("LoadingText", canvas, "LOADING...", kBottomMiddle, {0, 330}, {700, 80}, 52);

  GameObject& screen = world.createObject(LoadOpening::kClassName);
  LoadOpening& opening = screen.addComponent<LoadOpening>();
  opening.iconLoading = icon;
  opening.loadingBar = bar;
}

}  // namespace bf
