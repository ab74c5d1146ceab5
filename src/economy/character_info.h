#pragma once
// A skin card of the skin screen: unlocks its skin for coins or after a number
// of rewarded videos counted across launches, and offers to wear it once it is
// the player's. A tap it cannot pay shows the not-enough-money notice at most
// once per 1.1 s of real time.
#include "platform/component.h"
#include "platform/ui_text.h"

namespace bf {

class CharacterInfo final : public Component {
 public:
  static constexpr const char* kClassName = "CharacterInfo";
  static void reflect(ClassBuilder<CharacterInfo>& b);

  static constexpr double kNoticeGapSeconds = 1.1;

  // ---- the record, in declaration order ----
  int characterNumber = 0;
  int characterPrice = 0;
  int characterVideosAds = 0;
  int characterVideosAdsTotal = 0;
  Ref<Text> adsCountText, CoinCountText;
  ObjectRef ButtonBuy, ButtonWatchAds, Use, Remove;
  ObjectRef CharParent;
  bool canClick = true;

  void start() override;
  void lateUpdate() override;

  bool IsUnlocked() const;
  bool isUse() const;
  void Buy();
  void AdsBuy();
  void changeClick() { canClick = true; }

 private:
  void showCount();
  void hidePurchase();
  // Unlocks the skin, wears it at once and shows it in the preview.
  void unlock();
  void showInPreview();
};

}  // namespace bf
