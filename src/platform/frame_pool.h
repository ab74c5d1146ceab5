#pragma once
// Recycles coroutine frames so that starting a routine in play does not touch
// the heap. One pool per world. Blocks come in power-of-two size classes; a frame
// larger than the biggest class goes to the heap and is counted, so a test can
// tell when a routine outgrew the pool.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace bf {

class FramePool {
 public:
  FramePool() = default;
  FramePool(const FramePool&) = delete;
  FramePool& operator=(const FramePool&) = delete;
  ~FramePool();

  void* allocate(std::size_t size);
  // Frees a block from allocate() (or from allocateUnpooled()), whichever pool made it.
  static void deallocate(void* p) noexcept;
  // For frames of coroutines not owned by a component: plain heap, same header.
  static void* allocateUnpooled(std::size_t size);

  std::size_t heapFallbacks() const { return heapFallbacks_; }
  std::size_t chunkAllocations() const { return chunks_.size(); }
  std::size_t blocksInUse() const { return inUse_; }

  static constexpr std::size_t kHeaderSize = 16;  // keeps frames 16-byte aligned
  static constexpr std::size_t kClassCount = 6;   // 64 .. 2048 bytes
  static constexpr std::size_t kSmallestClass = 64;

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  struct Header {
    FramePool* pool;        // nullptr: heap block
    std::uint32_t sizeClass;
    std::uint32_t pad;
  };
  static_assert(sizeof(Header) <= kHeaderSize);

  void refill(std::size_t sizeClass);

  std::array<FreeBlock*, kClassCount> free_{};
  std::vector<std::unique_ptr<std::byte[]>> chunks_;
  std::size_t heapFallbacks_ = 0;
  std::size_t inUse_ = 0;
};

}  // namespace bf
