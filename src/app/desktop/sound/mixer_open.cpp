/*
 * Opens the process's one SDL_mixer device and reports the format it really got. openMixer first
 * refuses if a mixer is already open, then tries the wanted driver, then the dummy one; each
 * attempt is tryOpen followed by querySpec, and either undoes its own work on failure so the next
 * attempt starts from a closed state. A result with open set must go to closeMixer, which releases
 * both the mixer and the audio subsystem.
 */
#include "app/desktop/sound/mixer_open.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "platform/log.h"

namespace bf::sound {

namespace {

void warn(Log* log, const std::string& line) {
  if (log)
    log->warn(line);
  else
    SDL_LogWarn(SDL_LOG_CATEGORY_AUDIO, "%s", line.c_str());
}

// SDL_Init succeeds with ALSA and no card: the failure only comes at Mix_OpenAudio.
bool tryOpen(const MixerRequest& r, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // Rate and channel count may come back different from the request, which is why querySpec reads
  // them afterwards. A format change is not allowed, so SDL converts from 16-bit itself if the
  // device wants something else.
  if (Mix_OpenAudioDevice(r.rate, AUDIO_S16SYS, r.channels, r.chunkFrames, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    error = Mix_GetError();
    // SDL counts subsystem starts, so each successful SDL_InitSubSystem needs its own quit.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

std::string currentDriver() {
  const char* d = SDL_GetCurrentAudioDriver();
  return d ? d : "";
}

std::string wantedDriver() {
  const char* hint = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  return hint && *hint ? hint : "the default driver";
}

// Reads what the mixer really opened; a format we cannot write closes it again.
bool querySpec(OpenMixer& m, std::string& error) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) != 0) {
    m.format = {rate, format, channels};
    if (supportedFormat(format) && channels > 0) return true;
    error = "unsupported sample format " + std::to_string(format);
  } else {
    error = Mix_GetError();
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

}  // namespace

OpenMixer openMixer(const MixerRequest& request, Log* log) {
  OpenMixer m;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) != 0) {
    warn(log, "audio: the mixer is already open for another device; this one stays silent");
    // Returned with open false, so a later closeMixer on it leaves the other owner's mixer
    // running.
    return m;
  }
  std::string error;
  const std::string wanted = wantedDriver();
  if (tryOpen(request, error) && querySpec(m, error)) {
    m.open = true;
    m.driver = currentDriver();
    return m;
  }
  warn(log, "audio: cannot open " + wanted + " (" + error + "); running silent on the dummy driver");
  // Over any SDL_AUDIODRIVER in the environment, for this one start only.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  const bool dummyOpened = tryOpen(request, error) && querySpec(m, error);
  // The driver is chosen while the subsystem starts, so the hint can be dropped once the attempt
  // is over, whether it worked or not.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!dummyOpened) {
    warn(log, "audio: the dummy driver failed too (" + error + "); no sound at all");
    return m;
  }
  m.open = true;
  m.fellBack = true;
  m.driver = currentDriver();
  return m;
}

void closeMixer(OpenMixer& mixer) {
  // Makes a second call, or one on a mixer that did not open, do nothing.
  if (!mixer.open) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  mixer.open = false;
}

}  // namespace bf::sound
