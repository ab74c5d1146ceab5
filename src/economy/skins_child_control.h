#pragma once
// The skin screen's preview: one figure per skin, indexed by skin number, of
// which it shows one. Its select and deselect store the choice; the spawned
// character follows when the main menu is shown again. Only an unlocked skin
// can be selected: a locked one is only looked at.
#include <vector>

#include "platform/component.h"

namespace bf {

class SkinsChildControl final : public Component {
 public:
  static constexpr const char* kClassName = "SkinsChildControl";
  static void reflect(ClassBuilder<SkinsChildControl>& b);

  std::vector<ObjectRef> previews;  // one per skin, 0 to 31

  void start() override;
  void LookSkinButton(int num);
  void Use(int num);
  void Remove();
  void BuyShowAtNumber(int num);

  // The entry shown now, or -1 for none.
  int shown() const { return shown_; }

 private:
  void showOnly(int num);
  int shown_ = -1;
};

// Whether skin `n` belongs to the player: 0 always, others by their unlock key.
bool skinUnlocked(World& world, int n);

}  // namespace bf
