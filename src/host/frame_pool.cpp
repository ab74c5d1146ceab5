// Coroutine frame pool.
//
// Every block starts with a small header naming the pool that made it (or none,
// for heap blocks), because a coroutine's operator delete is given only the
// pointer. Blocks of one size class are carved from 64 KiB chunks and threaded
// on a free list; they are never returned to the heap before the pool dies, so a
// steady state of starting and finishing routines allocates nothing.
#include <cstdlib>
#include <new>

#include "platform/frame_pool.h"

namespace bf {

namespace {
constexpr std::size_t kChunkBytes = 64 * 1024;

std::size_t classBytes(std::size_t sizeClass) { return FramePool::kSmallestClass << sizeClass; }
}  // namespace

FramePool::~FramePool() = default;

void FramePool::refill(std::size_t sizeClass) {
  std::size_t block = classBytes(sizeClass) + kHeaderSize;
  std::size_t count = std::max<std::size_t>(1, kChunkBytes / block);
  // operator new[] of std::byte gives storage aligned for any fundamental type (16 here).
  chunks_.push_back(std::make_unique<std::byte[]>(block * count));
  std::byte* base = chunks_.back().get();
  for (std::size_t i = count; i-- > 0;) {
    auto* fb = reinterpret_cast<FreeBlock*>(base + i * block);
    fb->next = free_[sizeClass];
    free_[sizeClass] = fb;
  }
}

void* FramePool::allocate(std::size_t size) {
  std::size_t sizeClass = 0;
  while (sizeClass < kClassCount && classBytes(sizeClass) < size) ++sizeClass;
  if (sizeClass == kClassCount) {
    ++heapFallbacks_;
    return allocateUnpooled(size);
  }
  if (!free_[sizeClass]) refill(sizeClass);
  FreeBlock* fb = free_[sizeClass];
  free_[sizeClass] = fb->next;
  auto* h = reinterpret_cast<Header*>(fb);
  h->pool = this;
  h->sizeClass = static_cast<std::uint32_t>(sizeClass);
  ++inUse_;
  return reinterpret_cast<std::byte*>(h) + kHeaderSize;
}

void* FramePool::allocateUnpooled(std::size_t size) {
  void* raw = ::operator new(size + kHeaderSize);
  auto* h = static_cast<Header*>(raw);
  h->pool = nullptr;
  h->sizeClass = 0;
  return static_cast<std::byte*>(raw) + kHeaderSize;
}

void FramePool::deallocate(void* p) noexcept {
  if (!p) return;
  auto* h = reinterpret_cast<Header*>(static_cast<std::byte*>(p) - kHeaderSize);
  FramePool* pool = h->pool;
  if (!pool) {
    ::operator delete(h);
    return;
  }
  std::uint32_t sizeClass = h->sizeClass;
  auto* fb = reinterpret_cast<FreeBlock*>(h);
  fb->next = pool->free_[sizeClass];
  pool->free_[sizeClass] = fb;
  --pool->inUse_;
}

}  // namespace bf
