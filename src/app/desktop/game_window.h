#pragma once
// The SDL window with its OpenGL context: a portrait, resizable window (or the
// whole screen), a 3.3 core context (ES 3.0 when asked), the GL entry points,
// and the events that the desktop hands to the game.
#include <string>
#include <vector>

#include <SDL.h>

#include "app/desktop/gl_api.h"
#include "app/desktop/letterbox.h"
#include "app/desktop/shader_program.h"

namespace bf::desktop {

class DesktopInput;

struct WindowOptions {
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  GlProfile profile = GlProfile::Core33;
};

class GameWindow {
 public:
  GameWindow() = default;
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;
  ~GameWindow();

  bool open(const WindowOptions& options, std::string& error);

  GlApi& gl() { return gl_; }
  GlProfile profile() const { return profile_; }
  std::string videoDriver() const;
  std::string glDescription();

  // How --fullscreen came out, for the log: the size drawn, or why the window
  // stayed as it was. Empty without --fullscreen.
  const std::string& fullscreenNote() const { return fullscreenNote_; }

  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  Letterbox letterbox() const { return fitLetterbox(drawableWidth_, drawableHeight_); }

  // Takes every waiting event: window changes here, player input to `input`
  // (none: only closing and resizing count). False once the window is closed.
  bool pumpEvents(DesktopInput* input);

  // The drawable's pixels, top row first, RGBA; call before swap().
  std::vector<unsigned char> readPixels();
  void swap();

 private:
  void refreshSize();
  void settleFullscreen(const WindowOptions& options);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool sdlStarted_ = false;
  GlApi gl_;
  GlProfile profile_ = GlProfile::Core33;
  int drawableWidth_ = 1, drawableHeight_ = 1;
  float pixelRatio_ = 1;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  std::string fullscreenNote_;
};

}  // namespace bf::desktop
