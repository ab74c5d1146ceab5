/*
 * Works out how large an interface item is drawn while it pops. scaleFor finds or makes the item's
 * entry, restarts its clock when the counter or text has changed, and eases the scale from the
 * time since then. endFrame forgets entries that went undrawn, so it has to follow the frame's
 * last scaleFor call.
 */
#include "app/desktop/ui/ui_pops.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/ease.h"
#include "platform/game_object.h"
#include "platform/shown_counter.h"
#include "platform/ui_text.h"

namespace bf {

namespace {

// The praise banners and the start countdown, by the names of the controller's fields.
constexpr std::array<std::string_view, 5> kBanners{"Good", "Great", "Perfect", "DoubleKill", "Multikill"};
constexpr std::string_view kCountdown = "StartIn3s";

bool pops(const GameObject& g) {
  return g.name() == kCountdown || std::find(kBanners.begin(), kBanners.end(), g.name()) != kBanners.end();
}

int shownCount(const GameObject& g) {
  const auto* counter = g.getComponent<ShownCounter>();
  return counter ? counter->shown() : 0;
}

}  // namespace

float UiPops::scaleFor(const UiDrawItem& item, double realTime) {
  if (!item.object || !pops(*item.object)) return 1;
  const int shown = shownCount(*item.object);
  const std::string text = item.text ? item.text->text : std::string();
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.object.get() == item.object; });
  if (it == entries_.end()) {
    entries_.push_back({ObjectRef(item.object), shown, text, realTime, true});
    it = entries_.end() - 1;
  } else if (it->shown != shown || it->text != text) {
    it->shown = shown;
    it->text = text;
    it->start = realTime;
  }
  it->seen = true;
  const float t = static_cast<float>((realTime - it->start) / kDuration);
  // An eased value of 1 gives 0.4 + 0.6 = full size; OutBack rises past 1 before settling, so the
  // item briefly overshoots.
  return 0.4f + 0.6f * applyEase(Ease::OutBack, t);
}

void UiPops::endFrame() {
  std::erase_if(entries_, [](const Entry& e) { return !e.seen || !e.object.get(); });
  // Cleared here so that only a scaleFor call in the next frame keeps the entry.
  for (Entry& e : entries_) e.seen = false;
}

}  // namespace bf
