// Cost of the animation step in a crowded arena: N animators running a looping
// clip with two footstep events per loop, plus the camera rig with noise.
#include <benchmark/benchmark.h>

#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/world.h"

namespace bf {
namespace {

class Feet final : public Component {
 public:
  static constexpr const char* kClassName = "Feet";
  static void reflect(ClassBuilder<Feet>& b) { b.op("Step", &Feet::Step); }
  void Step() { ++steps; }
  int steps = 0;
};

void animatorsAndCamera(benchmark::State& state) {
  WorldConfig c;
  c.logToConsole = false;
  World w(c);
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = {{"Speed_f", ParameterKind::Float}};
  controller->states = {{"Run", {"run", 0.5, true, {{0.1, "Step", {}}, {0.35, "Step", {}}}}}};
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& g = w.createObject("Fighter");
    g.addComponent<Feet>();
    g.addComponent<Animator>(controller);
  }
  GameObject& cam = w.createObject("VCam");
  cam.addComponent<VirtualCamera>();
  cam.addComponent<CameraNoise>().amplitudeGain = 2;
  for (auto _ : state) w.runFrame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(animatorsAndCamera)->Arg(20)->Arg(200);

}  // namespace
}  // namespace bf

BENCHMARK_MAIN();
