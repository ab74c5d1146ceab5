#pragma once
// The pet screen's preview: one model per pet, indexed by pet number, of which
// it shows one or none.
#include <vector>

#include "platform/component.h"

namespace bf {

class PetChillPreviewControl final : public Component {
 public:
  static constexpr const char* kClassName = "PetChillPreviewControl";
  static void reflect(ClassBuilder<PetChillPreviewControl>& b);

  std::vector<ObjectRef> previews;  // one per pet

  void start() override;
  void LookSkinButton(int num) { showOnly(num); }
  void RemoveView() { showOnly(-1); }
  void BuyShowAtNumber(int num) { showOnly(num); }

  int shown() const { return shown_; }  // the pet shown now, or -1

 private:
  void showOnly(int num);
  int shown_ = -1;
};

}  // namespace bf
