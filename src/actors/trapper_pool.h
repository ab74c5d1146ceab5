#pragma once
// The trapper's single trap object of a level: made from the template of the
// player's weapon skin at level start, kept hidden until the player throws it.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/world.h"

namespace bf {

struct Template;

class TrapperPool final : public Component {
 public:
  static constexpr const char* kClassName = "TrapperPool";

  struct Shared {
    Ref<TrapperPool> TrapperPoolIns;  // the pool of the loaded scene; none once it is unloaded
  };
  static TrapperPool* instanceIn(World& w) { return w.shared<TrapperPool>().TrapperPoolIns.get(); }

  std::vector<const Template*> ListTrapPool;  // one trap per weapon skin
  ObjectRef objectToPool3;

  GameObject* GetPooledObject() { return objectToPool3.get(); }

  void awake() override;
  void start() override;
};

}  // namespace bf
