#pragma once
// Every key of the saved progress, fixed and built. Keys are case-sensitive and
// used exactly as written; each read names its own default at the read site.
#include <string>
#include <string_view>

namespace bf::keys {

inline constexpr std::string_view level = "level";
inline constexpr std::string_view levelNext = "levelNext";
inline constexpr std::string_view coin = "coin";
inline constexpr std::string_view totalEarn = "totalEarn";
inline constexpr std::string_view totalSpent = "totalSpent";
inline constexpr std::string_view speedLevel = "speedLevel";
inline constexpr std::string_view sizeLevel = "sizeLevel";
inline constexpr std::string_view atkSpeedLevel = "atkSpeedLevel";
inline constexpr std::string_view playerIndex = "playerIndex";
inline constexpr std::string_view petIndex = "petIndex";
inline constexpr std::string_view rewardSkinsIndex = "rewardSkinsIndex";
inline constexpr std::string_view latestFillBarPercent = "latestFillBarPercent";
inline constexpr std::string_view spinSkinsIndex = "SpinSkinsIndex";
inline constexpr std::string_view spinSkinsIndex2 = "SpinSkinsIndex2";
inline constexpr std::string_view sSkinsIndex1 = "SSkinsIndex1";
inline constexpr std::string_view petSkinsSpinIndex = "PetSkinsSpinIndex";
inline constexpr std::string_view s2 = "s2";
inline constexpr std::string_view s4 = "s4";
inline constexpr std::string_view s6 = "s6";
inline constexpr std::string_view latestRewardBarPercent = "latestRewardBarPercent";
inline constexpr std::string_view dailyRewardTime = "DAILY_REWARD_TIME";
inline constexpr std::string_view showedRate = "ShowedRate";
inline constexpr std::string_view vibra = "vibra";
inline constexpr std::string_view mute = "mute";
inline constexpr std::string_view sfxMute = "SFXmute";
inline constexpr std::string_view watchAds = "WatchAds";
inline constexpr std::string_view dataReady = "Data_Ready";
inline constexpr std::string_view dateInitialized = "DateInitialized";

// Built keys: a prefix and a number in plain decimal.
inline std::string character(int n) { return std::to_string(n); }  // "1".."31": character n unlocked
inline std::string characterVideosAds(int n) { return "characterVideosAds" + std::to_string(n); }
inline std::string pet(int k) {
  // Appended rather than "p" + text, on which GCC 12 at -O2 warns falsely (-Wrestrict).
  std::string key = "p";
  key += std::to_string(k);
  return key;
}
inline std::string petVideosAds(int k) { return "petVideosAds" + std::to_string(k); }

// Characters are numbered 0 to 31; 0 is always owned and has no key.
inline constexpr int kCharacterCount = 32;

}  // namespace bf::keys
