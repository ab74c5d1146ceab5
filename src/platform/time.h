#pragma once
// The clocks of one world. Game time is scaled and stops at time scale 0 or in
// the background; real time always runs. Both are seconds since launch, in
// double precision, never reset by a scene load.
#include <cstdint>

namespace bf {

struct Time {
  double gameTime = 0;
  double realTime = 0;
  double deltaTime = 0;          // this frame's scaled duration
  double unscaledDeltaTime = 0;  // this frame's real duration
  double timeScale = 1;
  std::uint64_t frameCount = 0;  // frames run so far; the current frame's number while it runs
};

}  // namespace bf
