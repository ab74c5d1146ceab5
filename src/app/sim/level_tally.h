#pragma once
// The figures of one level: what one simulated player did on it, or the sum
// over every player who reached it.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace bf::sim {

struct LevelTally {
  int attempts = 0;
  int wins = 0;
  double playSeconds = 0;  // game time from play to the level's end, summed over attempts
  int kills = 0;           // opponents the player killed, summed over attempts
  int revives = 0;
  int adsShown = 0;        // full-screen ads asked to show
  // Coins that came into and went out of the stored balance during the level's attempts.
  long long coinsEarned = 0;
  long long coinsSpent = 0;
  // Coins earned and spent from the first level played up to this level's win,
  // summed over the players who won it (`wins`, as a level is won once).
  long long earnedToWin = 0;
  long long spentToWin = 0;
  int players = 0;  // who played it at least once
  double playSecondsSquared = 0;  // each attempt's play time squared, summed: for the spread
  // The play time of each won attempt, in player order (a player wins a level
  // once): what a level lasts for those who beat it, as a median.
  std::vector<double> wonPlaySeconds = {};

  void add(const LevelTally& o) {
    players += o.players;
    attempts += o.attempts;
    wins += o.wins;
    playSeconds += o.playSeconds;
    playSecondsSquared += o.playSecondsSquared;
    kills += o.kills;
    revives += o.revives;
    adsShown += o.adsShown;
    coinsEarned += o.coinsEarned;
    coinsSpent += o.coinsSpent;
    earnedToWin += o.earnedToWin;
    spentToWin += o.spentToWin;
    wonPlaySeconds.insert(wonPlaySeconds.end(), o.wonPlaySeconds.begin(), o.wonPlaySeconds.end());
  }
  double winRate() const { return attempts ? static_cast<double>(wins) / attempts : 0; }
  double meanPlaySeconds() const { return attempts ? playSeconds / attempts : 0; }
  // The middle won attempt's play time (the mean of the middle two); 0 with no win.
  double medianWonPlaySeconds() const {
    if (wonPlaySeconds.empty()) return 0;
    std::vector<double> s = wonPlaySeconds;
    const std::size_t mid = s.size() / 2;
    std::nth_element(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(mid), s.end());
    if (s.size() % 2) return s[mid];
    const double upper = s[mid];
    return (*std::max_element(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(mid)) + upper) / 2;
  }
  double meanKills() const { return attempts ? static_cast<double>(kills) / attempts : 0; }
};

}  // namespace bf::sim
