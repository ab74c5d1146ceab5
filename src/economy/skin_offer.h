#pragma once
// The draw of the character offered by the reward bar, shared with the lucky
// wheel's re-draws: a number from 1 to 31 that is not the previous offer, not
// unlocked, not reserved for the wheel's fixed prizes and first offers, and
// neither of the wheel's two offers now.
#include <vector>

namespace bf {

class Random;

namespace skin_offer {
// Never drawn by a re-draw: the wheel's fixed prizes (14, 19) and its first offers (5, 9).
inline constexpr int kReserved[] = {5, 9, 14, 19};
inline constexpr int kFirst = 1;
inline constexpr int kLast = 31;
// Above this many unlocked characters the first draw stands unfiltered.
inline constexpr int kFilteredUpTo = 30;

struct Excluded {
  int previous = 0;
  const std::vector<int>& opened;
  int spin1 = 0;
  int spin2 = 0;
};

bool acceptable(int n, const Excluded& ex);

// Draws uniformly from 1 to 31 and again until the number is acceptable. When
// no number is (or more than 30 characters are unlocked), the first draw stands.
int draw(Random& random, const Excluded& ex);
}  // namespace skin_offer

}  // namespace bf
