#pragma once
// Opens SDL_mixer on the machine's audio driver, or, when that cannot open
// (no sound card, no sound server), says so in one log line and opens SDL's
// dummy driver instead so the game runs on silent. The mixer is one per process.
#include <string>

#include "app/desktop/sound/pcm_format.h"

namespace bf {
class Log;
}

namespace bf::sound {

struct MixerRequest {
  int rate = 48000;
  int channels = 2;
  int chunkFrames = 1024;
};

struct OpenMixer {
  bool open = false;
  bool fellBack = false;  // running on the dummy driver because the real one failed
  std::string driver;
  PcmFormat format;       // what Mix_QuerySpec reports
};

// `log` null: the line goes to SDL's log.
OpenMixer openMixer(const MixerRequest& request, Log* log);
void closeMixer(OpenMixer& mixer);

}  // namespace bf::sound
