#pragma once
// What destroyed objects and components leave behind, kept for the next ones:
// a burst or a hit effect made in play then costs no heap allocation.
//
// A spare object keeps only the capacity of its name and its lists; it is
// renewed in full when it is taken, so nothing of its last life shows. A
// component's storage is kept per class, its object's life ended first; the
// storage comes from the global operator new, so a component that is simply
// deleted (the world's teardown) frees it as usual. Handles do not depend on
// any of this: they read as none from the destroy on, by their slot's
// generation, whatever later lives at the same address.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/game_object.h"
#include "platform/world.h"
#include "platform/type_id.h"

namespace bf {

class ObjectStorage {
 public:
  ObjectStorage() = default;
  ObjectStorage(const ObjectStorage&) = delete;
  ObjectStorage& operator=(const ObjectStorage&) = delete;
  ~ObjectStorage();

  // A spare object renewed under this name, or a new one. While a template is
  // built (`maker`), the objects its last copies left come first: a copy made
  // again gets its objects with the list capacities that copy needed.
  std::unique_ptr<GameObject> takeObject(World& world, std::string_view name, const Template* maker);
  // Ends the components of freed objects and keeps the objects, handed out
  // again in their creation order. Empties `freed`.
  void keepObjects(std::vector<std::unique_ptr<GameObject>>& freed);

  void* componentStorage(TypeId type, std::size_t size);
  // Storage taken and not used (the component's constructor threw).
  void giveBack(TypeId type, void* storage);
  // Ends a freed component and keeps its storage; leaves `c` empty.
  void endComponent(std::unique_ptr<Component>& c);

  std::size_t spareObjects() const;
  // How many copies of the template World::prepare has made room for.
  int& preparedCopies(const Template* t) { return prepared_[t]; }

 private:
  struct Bin {
    std::size_t size = 0;
    std::vector<void*> blocks;
  };
  using Spares = std::vector<std::unique_ptr<GameObject>>;
  std::unordered_map<TypeId, Bin> bins_;
  Spares spareObjects_;  // made outside any template
  std::unordered_map<const Template*, Spares> spareByMaker_;
  std::unordered_map<const Template*, int> prepared_;
};

}  // namespace bf
