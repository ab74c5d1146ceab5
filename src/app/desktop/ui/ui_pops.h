#pragma once
// The short scale-pop of the interface over real time: a praise banner when it
// is shown, the start countdown when it is shown or its number changes. Kept per
// renderer, so two windows never share it.
#include <string>
#include <vector>

#include "host/ui/ui_tree.h"
#include "platform/handle.h"

namespace bf {

class UiPops {
 public:
  static constexpr double kDuration = 0.35;  // seconds of real time

  // The scale to draw the item at now: 1 unless it is popping.
  float scaleFor(const UiDrawItem& item, double realTime);
  // Drops what was not drawn since the last call, so showing it again pops again.
  void endFrame();

 private:
  struct Entry {
    ObjectRef object;
    int shown = 0;
    std::string text;
    double start = 0;
    bool seen = false;
  };
  std::vector<Entry> entries_;
};

}  // namespace bf
