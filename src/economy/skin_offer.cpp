/*
 * Draws by rejection: one number first, then a check that some acceptable number exists, then
 * redraws until one passes.
 */
#include "economy/skin_offer.h"

#include <algorithm>

#include "platform/random.h"

namespace bf::skin_offer {

bool acceptable(int n, const Excluded& ex) {
  if (n == ex.previous || n == ex.spin1 || n == ex.spin2) return false;
  if (std::find(std::begin(kReserved), std::end(kReserved), n) != std::end(kReserved)) return false;
  return std::find(ex.opened.begin(), ex.opened.end(), n) == ex.opened.end();
}

int draw(Random& random, const Excluded& ex) {
  const int first = random.intInclusive(kFirst, kLast);
  if (static_cast<int>(ex.opened.size()) > kFilteredUpTo) return first;
  bool any = false;
  // The scan stops at the first acceptable number, and finding one is what guarantees that the
  // redraw loop below can end.
  for (int n = kFirst; n <= kLast && !any; ++n) any = acceptable(n, ex);
  // Every number excluded: drawing again would never end.
  if (!any) return first;
  int n = first;
  while (!acceptable(n, ex)) n = random.intInclusive(kFirst, kLast);
  return n;
}

}  // namespace bf::skin_offer
