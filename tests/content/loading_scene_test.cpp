// The loading scene's layout: the full bar fills its track exactly, and the
// icon stands over the bar's end wherever that is, since the two hang from
// the track's left end and share one number.
#include "content/loading_scene.h"

#include <gtest/gtest.h>

#include "platform/ui_rect.h"
#include "shell/load_opening.h"
#include "support/game_fixture.h"

namespace bf {
namespace {

TEST(LoadingScene, TheFullBarFillsItsTrackAndTheIconKeepsOverItsEnd) {
  test::GameFixture f;
  f.world->loadScene("Loading");
  f.world->runFrame();
  const LoadOpening& opening = test::found(f.world->findComponent<LoadOpening>(), "LoadOpening");
  GameObject& bar = test::found(opening.loadingBar.get(), "loadingBar");
  GameObject& icon = test::found(opening.iconLoading.get(), "iconLoading");
  auto& barRect = test::componentOf<RectTransform>(bar);
  auto& iconRect = test::componentOf<RectTransform>(icon);
  const Rect track = test::rectOf(f.object("LoadingTrack"));
  EXPECT_TRUE(referenceScreen().intersect(track) == track) << "wholly on the screen";
  for (const float width : {barRect.sizeDelta.x, LoadOpening::kFirstWidth, LoadOpening::kFullWidth}) {
    SCOPED_TRACE(width);
    barRect.sizeDelta = {width, LoadOpening::kBarHeight};
    iconRect.setAnchoredPosition({width, iconRect.anchoredPosition().y});
    const Rect b = barRect.screenRect();
    EXPECT_FLOAT_EQ(b.min.x, track.min.x);
    EXPECT_FLOAT_EQ(b.center().y, track.center().y);
    EXPECT_FLOAT_EQ(iconRect.screenRect().center().x, b.max.x);
    EXPECT_GT(iconRect.screenRect().min.y, b.center().y) << "the icon stands above the bar";
  }
  EXPECT_FLOAT_EQ(barRect.screenRect().max.x, track.max.x);
  EXPECT_FALSE(test::overlap(test::rectOf(f.object("GameName")), track));
}

}  // namespace
}  // namespace bf
