// Engine core figures: the cost of one component update in a frame of 10,000
// active components, and of starting and finishing one routine.
#include <benchmark/benchmark.h>

#include "platform/log.h"
#include "platform/world.h"

namespace {

using namespace bf;

WorldConfig quiet() {
  WorldConfig c;
  c.name = "bench";
  c.logToConsole = false;
  return c;
}

class Spinner final : public Component {
 public:
  static constexpr const char* kClassName = "Spinner";
  void update() override { angle += static_cast<float>(time().deltaTime) * speed; }
  float angle = 0;
  float speed = 90;
};

// Per update call: one frame's update step divided by the component count.
void BM_UpdatePerComponent(benchmark::State& state) {
  World w(quiet());
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) w.createObject("s").addComponent<Spinner>();
  w.runFrames(2);  // everything started
  for (auto _ : state) w.runFrame();
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_update"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdatePerComponent)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Starter final : public Component {
 public:
  static constexpr const char* kClassName = "Starter";
  Routine once() {
    co_await nextFrame();
    ++done;
  }
  Routine immediate() {
    ++done;
    co_return;
  }
  long done = 0;
};

// Start a routine that waits one frame, and finish it: 1,000 per frame, the
// frame's own fixed cost spread over them.
void BM_RoutineStartAndFinish(benchmark::State& state) {
  World w(quiet());
  auto& s = w.createObject("s").addComponent<Starter>();
  const int perFrame = 1000;
  for (int i = 0; i < perFrame; ++i) s.startRoutine(s.once());
  w.runFrames(2);  // warm the pool and the scheduler's lists
  for (auto _ : state) {
    for (int i = 0; i < perFrame; ++i) s.startRoutine(s.once());
    w.runFrame();
  }
  state.counters["ns_per_routine"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * perFrame,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["pool_heap_fallbacks"] = static_cast<double>(w.framePool().heapFallbacks());
}
BENCHMARK(BM_RoutineStartAndFinish)->Unit(benchmark::kMicrosecond);

// A routine that ends without waiting: start, run, free.
void BM_RoutineStartToEndNoWait(benchmark::State& state) {
  World w(quiet());
  auto& s = w.createObject("s").addComponent<Starter>();
  s.startRoutine(s.immediate());
  for (auto _ : state) s.startRoutine(s.immediate());
  state.counters["ns_per_routine"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineStartToEndNoWait);

}  // namespace

BENCHMARK_MAIN();
