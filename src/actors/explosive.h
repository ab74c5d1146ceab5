#pragma once
// An explosive prop: the player's first hit scatters its pieces, reveals its
// coins and removes the prop.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflection.h"

namespace bf {

class Collider;

class Explosive final : public Component {
 public:
  static constexpr const char* kClassName = "Explosive";
  static void reflect(ClassBuilder<Explosive>& b);

  float _explosionRadius = 5;
  float _explosionForce = 500;
  std::vector<ObjectRef> part;  // the pieces to scatter
  ObjectRef CoinShow;           // the coins revealed

  void onTriggerEnter(Collider& other) override;

 private:
  bool exploded_ = false;  // the prop is already on its way out this frame
};

}  // namespace bf
