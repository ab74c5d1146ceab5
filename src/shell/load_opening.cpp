#include "shell/load_opening.h"

#include "base/scene_names.h"
#include "platform/ease.h"
#include "platform/game_object.h"
#include "platform/tween.h"
#include "platform/ui_rect.h"

namespace bf {

void LoadOpening::reflect(ClassBuilder<LoadOpening>& b) { b.field("canLoad", &LoadOpening::canLoad); }

void LoadOpening::start() {
  canLoad = false;
  for (const ObjectRef* element : {&iconLoading, &loadingBar}) {
    const GameObject* g = element->get();
    if (!g || !g->getComponent<RectTransform>())
      world().contentError("LoadOpening on '" + gameObject().name() + "': its " +
                           (element == &iconLoading ? "iconLoading" : "loadingBar") + " has no rectangle");
  }
  startRoutine(LoadScene());
}

Routine LoadOpening::LoadScene() {
  Tweens& tw = Tweens::of(world());
  // Both stages move the icon and the bar together; each tween starts from
  // where its element stands when it starts.
  const auto stage = [&](float width, double seconds) -> Tween {
    if (GameObject* icon = iconLoading.get())
      if (auto* rect = icon->getComponent<RectTransform>())
        tw.anchorX(*rect, width, seconds).setEase(Ease::Linear);
    if (GameObject* bar = loadingBar.get())
      if (auto* rect = bar->getComponent<RectTransform>())
        return tw.size(*rect, {width, kBarHeight}, seconds).setEase(Ease::Linear);
    return {};
  };
  stage(kFirstWidth, kFirstSeconds);
  co_await waitSeconds(kFirstSeconds);
  // The wait can end a frame before the first tweens do (they move from the
  // frame after they were made): they are finished here, so that two tweens
  // never pull one element and the second stage starts where the first ends.
  for (const ObjectRef* element : {&iconLoading, &loadingBar})
    if (GameObject* g = element->get()) tw.killTweensOf(*g, true);

  // The level scene may finish loading now but replaces this screen only once
  // the bar is full. The load's handle lives in the callback until then.
  std::shared_ptr<SceneLoad> load = world().loadSceneAsync(names::gameScene);
  load->allowSceneActivation = false;
  Tween fill = stage(kFullWidth, kSecondSeconds);
  if (fill.id() != 0) fill.onComplete([load] { load->allowSceneActivation = true; });
  else load->allowSceneActivation = true;  // no bar (reported at start): the game still goes on
}

}  // namespace bf
