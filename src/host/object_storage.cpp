#include "host/object_storage.h"

#include <algorithm>
#include <cassert>
#include <new>

#include "host/world_internals.h"

namespace bf {

ObjectStorage::~ObjectStorage() {
  for (auto& [type, bin] : bins_)
    for (void* p : bin.blocks) ::operator delete(p);  // unsized: clang does not declare the sized form by default
}

std::unique_ptr<GameObject> ObjectStorage::takeObject(World& world, std::string_view name, const Template* maker) {
  Spares* from = &spareObjects_;
  if (maker) {
    auto it = spareByMaker_.find(maker);
    if (it != spareByMaker_.end() && !it->second.empty()) from = &it->second;
  }
  if (from->empty()) return std::make_unique<GameObject>(world, std::string(name));
  std::unique_ptr<GameObject> g = std::move(from->back());
  from->pop_back();
  WorldInternals::renew(*g, name);
  return g;
}

void ObjectStorage::keepObjects(std::vector<std::unique_ptr<GameObject>>& freed) {
  for (auto& g : freed) {
    auto& list = WorldInternals::componentList(*g);
    for (auto& c : list) endComponent(c);
    list.clear();
    WorldInternals::retire(*g);
  }
  // Taken from the back, so pushed last to first: the first created goes out first.
  for (auto it = freed.rbegin(); it != freed.rend(); ++it) {
    const Template* maker = WorldInternals::madeBy(**it);
    (maker ? spareByMaker_[maker] : spareObjects_).push_back(std::move(*it));
  }
  freed.clear();
}

std::size_t ObjectStorage::spareObjects() const {
  std::size_t n = spareObjects_.size();
  for (const auto& [maker, spares] : spareByMaker_) n += spares.size();
  return n;
}

void* ObjectStorage::componentStorage(TypeId type, std::size_t size) {
  Bin& bin = bins_[type];
  assert((bin.size == 0 || bin.size == size) && "one class, one size");
  bin.size = size;
  if (bin.blocks.empty()) return ::operator new(size);
  void* p = bin.blocks.back();
  bin.blocks.pop_back();
  return p;
}

void ObjectStorage::giveBack(TypeId type, void* storage) {
  auto it = bins_.find(type);
  assert(it != bins_.end() && "storage given back that was never taken");
  it->second.blocks.push_back(storage);
}

void ObjectStorage::endComponent(std::unique_ptr<Component>& c) {
  if (!c) return;
  auto it = bins_.find(c->classInfo().type);
  if (it == bins_.end()) {
    c.reset();  // not made from a bin (an over-aligned class): freed as usual
    return;
  }
  Component* raw = c.release();
  // The storage starts at the whole object, which need not be where its
  // Component part is.
  void* storage = dynamic_cast<void*>(raw);
  raw->~Component();
  it->second.blocks.push_back(storage);
}

}  // namespace bf
