/*
 * Maps button ids to the operation names that scene buttons are matched against, and counts the
 * opponents still standing in a view.
 */
#include "app/bot/bot_view.h"

#include <algorithm>

namespace bf::bot {

std::string_view buttonOperation(ButtonId b) {
  // Indexed by the enum's value, so the order must follow ButtonId entry for entry.
  static constexpr std::string_view kOps[kButtonCount] = {
      "TapPLay",    "S1",         "S2",         "S3",     "DoneSelectRole",         "RevivePlayer",
      "Nothanks",   "RetryLevel", "clickAdsX", "clickClaim", "getSkinAfter100Percent", "DeclineSkin"};
  return kOps[static_cast<std::size_t>(b)];
}

std::size_t BotView::livingOpponents() const {
  return static_cast<std::size_t>(
      std::count_if(opponents.begin(), opponents.end(), [](const SeenFighter& f) { return f.alive; }));
}

}  // namespace bf::bot
