#pragma once
// A pet card of the pet screen: unlocks its pet for coins (silently refused
// when short) or after a number of rewarded videos counted across launches,
// and chooses or puts away the pet once it is the player's.
#include "platform/component.h"
#include "platform/ui_text.h"

namespace bf {

class PetUI final : public Component {
 public:
  static constexpr const char* kClassName = "PetUI";
  static void reflect(ClassBuilder<PetUI>& b);

  // ---- the record, in declaration order ----
  int petNumber = 0;
  int petPrice = 0;
  int petVideosAds = 0;
  int petVideosAdsTotal = 0;
  Ref<Text> adsCountText, CoinCountText;
  ObjectRef ButtonBuy, ButtonWatchAds, Use, Remove;
  ObjectRef CharParent;
  // The earned mark of the video now asked for; cleared by each request.
  bool checks = false;

  void start() override;
  void lateUpdate() override;

  bool IsUnlocked() const;
  void Buy();
  void AdsBuy();
  void UsePet(int num);
  void RemovePet();

 private:
  void showCount();
  void hidePurchase();
  void unlock();
  void showInPreview(int num);
};

}  // namespace bf
