#pragma once
// The coins the player owns, beside the balance the screen shows. What is
// owned is what "coin" stores; the shown balance (`coinCount`) trails it while
// count-ups run or a level reward waits to be claimed. Every write of "coin"
// is computed from what is owned, never from the shown balance, so a spend or
// a pickup during a count-up neither loses nor makes coins; and when the last
// count-up ends the screen settles on what is owned.
#include <algorithm>
#include <limits>

namespace bf {

class CoinPurse {
 public:
  // A new level: what the store holds, nothing pending.
  void reset(int owned) {
    owned_ = std::max(0, owned);
    banked_ = 0;
    countUps_ = 0;
  }
  int owned() const { return owned_; }
  int banked() const { return banked_; }
  bool countingUp() const { return countUps_ > 0; }

  // Adds a grant to what is owned (held at the int range's top); the new balance to store.
  int grant(int amount) {
    owned_ = add(owned_, amount);
    return owned_;
  }
  // A level reward stored now and shown only by its claim.
  int bank(int amount) {
    banked_ = add(banked_, amount);
    return grant(amount);
  }
  // The claim counts the banked coins up: they are no longer held back.
  void unbank() { banked_ = 0; }

  bool canSpend(int price) const { return price >= 0 && owned_ >= price; }
  // Takes a price the player can pay; the new balance to store.
  int spend(int price) {
    owned_ -= price;
    return owned_;
  }
  // The shown balance after a spend: the same price off, never below 0 (a
  // count-up still to come brings it back, the settle puts it right).
  static int shownAfterSpend(int shown, int price) { return std::max(0, shown - price); }

  void countUpStarted() { ++countUps_; }
  void countUpEnded() {
    if (countUps_ > 0) --countUps_;
  }
  // What the screen shows once nothing counts up: owned less a reward banked and not yet claimed.
  int settled() const { return owned_ - banked_; }

 private:
  static int add(int a, int b) {
    const long long s = static_cast<long long>(a) + b;
    return s > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(s);
  }
  int owned_ = 0;
  int banked_ = 0;
  int countUps_ = 0;
};

}  // namespace bf
