#pragma once
// Sorting the runs of trigger pairs, which the diff and the partner lists both do.
#include <algorithm>
#include <utility>

namespace bf {

// A run that is mostly short and often in order already: by insertion, but
// never quadratic in a long one.
template <class T, class Less>
void sortShort(T* first, T* last, Less less) {
  if (std::is_sorted(first, last, less)) return;
  if (last - first > 32) {
    std::sort(first, last, less);
    return;
  }
  for (T* i = first + (first != last); i < last; ++i)
    for (T* j = i; j > first && less(*j, *(j - 1)); --j) std::swap(*j, *(j - 1));
}

}  // namespace bf
