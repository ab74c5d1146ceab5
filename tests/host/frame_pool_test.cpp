/*
 * Checks that coroutine frames come from a world's FramePool and that its blocks are reused. The
 * first two tests start routines on a Runner component and read the pool's counters after the
 * frames have run. The last one drives a bare pool directly.
 */
#include <gtest/gtest.h>

#include "platform/frame_pool.h"
#include "support/alloc_counter.h"
#include "support/test_world.h"

namespace bf {
namespace {

class Runner final : public Component {
 public:
  static constexpr const char* kClassName = "Runner";
  Routine shortOne() {
    co_await nextFrame();
    ++finished;
  }
  Routine bigOne() {
    // Read again after the suspension, so the array has to live in the coroutine frame and pushes
    // it past 4096 bytes.
    char scratch[4096] = {};
    co_await nextFrame();
    finished += scratch[0] + 1;
  }
  int finished = 0;
};

TEST(FramePool, StartingRoutinesInAWarmWorldDoesNotTouchTheHeap) {
  auto w = test::makeWorld();
  auto& r = w->createObject("r").addComponent<Runner>();
  auto burst = [&] {
    for (int i = 0; i < 100; ++i) r.startRoutine(r.shortOne());
    w->runFrames(2);
  };
  burst();  // warm-up: the pool and the scheduler's lists grow here
  std::size_t before = test::heapAllocations();
  for (int round = 0; round < 10; ++round) burst();
  EXPECT_EQ(test::heapAllocations() - before, 0u);
  // 100 routines in the warm-up plus 10 rounds of 100.
  EXPECT_EQ(r.finished, 1100);
  EXPECT_EQ(w->framePool().heapFallbacks(), 0u);
  EXPECT_EQ(w->framePool().blocksInUse(), 0u);
}

TEST(FramePool, AFrameTooBigForThePoolFallsBackToTheHeapAndIsCounted) {
  auto w = test::makeWorld();
  auto& r = w->createObject("r").addComponent<Runner>();
  r.startRoutine(r.bigOne());
  w->runFrames(2);
  EXPECT_EQ(r.finished, 1);
  EXPECT_EQ(w->framePool().heapFallbacks(), 1u);
}

TEST(FramePool, BlocksAreReusedAcrossSizeClasses) {
  FramePool pool;
  void* a = pool.allocate(48);
  void* b = pool.allocate(1000);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 16, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 16, 0u);
  FramePool::deallocate(a);
  FramePool::deallocate(b);
  // 48 and 60 bytes share a class, as do 1000 and 900.
  EXPECT_EQ(pool.allocate(60), a);  // same class, from the free list
  EXPECT_EQ(pool.allocate(900), b);
  // Four allocations less two frees.
  EXPECT_EQ(pool.blocksInUse(), 2u);
}

}  // namespace
}  // namespace bf
