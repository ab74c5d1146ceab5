/*
 * Opens the window and its GL context, then turns SDL's event queue into calls on DesktopInput.
 * open must succeed first: it fills the GL table and measures the drawable, and the letterbox, the
 * pointer mapping and readPixels all work from those measurements. Each resize event refreshes
 * them, so drawing and input share one geometry. A frame is drawn into the back buffer, read with
 * readPixels if wanted, and then shown by swap.
 */
#include "app/desktop/game_window.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "app/desktop/desktop_input.h"

namespace bf::desktop {

namespace {

// Keycodes follow the keyboard layout, not the key's position, so W is the key that types w. Keys
// outside this table give nullopt and are dropped by pumpEvents.
std::optional<Key> keyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_DELETE: return Key::Delete;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_w: return Key::W;
    case SDLK_a: return Key::A;
    case SDLK_s: return Key::S;
    case SDLK_d: return Key::D;
    default: return std::nullopt;
  }
}

// The size the X server gave the window. Under X11 with no window manager a
// fullscreen request is never carried out, yet SDL reports the screen's size
// for the window and its drawable; the X window itself tells the truth. None
// on other video drivers, whose reports hold.
std::optional<std::pair<int, int>> x11WindowSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL reads the version the caller was built against from this struct, so it must be filled in
  // before the query or the query fails.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  XWindowAttributes a;
  // Xlib reports failure here as zero, unlike SDL's calls, where zero often means success.
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a) == 0) return std::nullopt;
  return std::pair{a.width, a.height};
#else
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace

// Tears down in the reverse order of open: the context goes before its window, and the video
// system last. Each step is guarded, so an open that failed halfway is cleaned up too.
GameWindow::~GameWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Each failure returns at once with the reason in `error`; whatever was created by then stays in
// the members for the destructor to release.
bool GameWindow::open(const WindowOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  sdlStarted_ = true;
  profile_ = options.profile;
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both. Setting them later would leave the existing context as it is.
  if (profile_ == GlProfile::Core33) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Brawlfield", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("cannot create the OpenGL context: ") + SDL_GetError();
    return false;
  }
  // Creating the context also made it current on this thread, which the entry point lookup relies
  // on.
  if (!gl_.load(error)) return false;
  // Not every driver can change it (Xvfb's GLX says no); the game runs either way.
  SDL_GL_SetSwapInterval(1);
  // Runs before refreshSize because it may change the window's size; measuring first would keep
  // the fullscreen numbers.
  if (options.fullscreen) settleFullscreen(options);
  refreshSize();
  return true;
}

// A window manager takes a moment to carry out the fullscreen request: wait up
// to half a second for the X window to reach the size SDL reports. If it never
// does, nobody will (no window manager): leave fullscreen and go back to the
// asked size, so that what is drawn and the window agree.
void GameWindow::settleFullscreen(const WindowOptions& options) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  std::optional<std::pair<int, int>> real = x11WindowSize(window_);
  // An empty `real` ends the loop at once, so other video drivers don't wait. The tick difference
  // is unsigned and stays right even if the counter wraps.
  for (Uint32 start = SDL_GetTicks(); real && *real != std::pair{ww, wh} && SDL_GetTicks() - start < 500;) {
    // Pumping lets SDL notice size changes without taking events off the queue, so they still
    // reach pumpEvents later.
    SDL_PumpEvents();
    SDL_Delay(10);
    SDL_GetWindowSize(window_, &ww, &wh);
    real = x11WindowSize(window_);
  }
  // Either there is no X window to compare with, or the sizes agree; in both cases SDL's numbers
  // are taken as they are.
  if (!real || *real == std::pair{ww, wh}) {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    fullscreenNote_ = "fullscreen: " + std::to_string(dw) + "x" + std::to_string(dh) + " (the drawable SDL reports)";
    return;
  }
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowSize(window_, options.width, options.height);
  SDL_GetWindowSize(window_, &ww, &wh);
  // `real` still holds the X size measured before leaving fullscreen, while ww and wh were read
  // again afterwards.
  fullscreenNote_ = "fullscreen: not granted (the window stayed " + std::to_string(real->first) + "x" +
                    std::to_string(real->second) + ", no window manager?); drawing the " + std::to_string(ww) +
                    "x" + std::to_string(wh) + " window";
}

std::string GameWindow::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "none";
}

std::string GameWindow::glDescription() {
  // GetString gives null when it fails, and building a std::string from null is undefined, so a
  // question mark stands in.
  auto text = [this](GLenum what) {
    const GLubyte* s = gl_.GetString(what);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return text(GL_VERSION) + ", " + text(GL_RENDERER);
}

// Sizes are kept at 1 or more, so the letterbox is not fitted to an empty drawable. The ratio is
// drawable pixels per window unit: a 1080 wide drawable in a 540 wide window gives 2.
void GameWindow::refreshSize() {
  int w = 1, h = 1, ww = 1, wh = 1;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  SDL_GetWindowSize(window_, &ww, &wh);
  drawableWidth_ = std::max(w, 1);
  drawableHeight_ = std::max(h, 1);
  pixelRatio_ = ww > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(ww) : 1.0f;
}

// Drains the whole queue even after a quit event, so input that arrived with it is still delivered
// before false is returned.
bool GameWindow::pumpEvents(DesktopInput* input) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED: refreshSize(); break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            if (input) input->setForeground(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            if (input) input->setForeground(true);
            break;
          default: break;
        }
        break;
      default: break;
    }
    if (!input) continue;
    // Sent after the window switch above and before any pointer call, so a press queued behind a
    // resize is mapped with the new geometry.
    input->setGeometry(letterbox(), drawableHeight_, pixelRatio_);
    // Finger positions come as fractions of the window, unlike the mouse's window coordinates.
    // Scaling by this size brings them together: 0.5 across a 540 wide window becomes 270.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    switch (e.type) {
      // Touches come as fingers; SDL's mouse copies of them are skipped.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input->pointerDown(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          input->pointerMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input->pointerUp(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        break;
      case SDL_FINGERDOWN:
        // The first finger down owns the pointer until it lifts; others are ignored meanwhile, so
        // a second touch can't make the stick jump.
        if (!fingerDown_) {
          fingerDown_ = true;
          finger_ = e.tfinger.fingerId;
          input->pointerDown(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
        }
        break;
      case SDL_FINGERMOTION:
        if (fingerDown_ && e.tfinger.fingerId == finger_)
          input->pointerMove(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
        break;
      case SDL_FINGERUP:
        if (fingerDown_ && e.tfinger.fingerId == finger_) {
          fingerDown_ = false;
          input->pointerUp(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
        }
        break;
      case SDL_KEYDOWN:
        // A held key makes the system send repeated key-downs; only the first is passed on, so
        // holding Escape doesn't toggle the pause again and again.
        if (auto k = keyOf(e.key.keysym.sym); k && !e.key.repeat) input->keyDown(*k);
        break;
      case SDL_KEYUP:
        if (auto k = keyOf(e.key.keysym.sym)) input->keyUp(*k);
        break;
      default: break;
    }
  }
  return open;
}

std::vector<unsigned char> GameWindow::readPixels() {
  const auto w = static_cast<std::size_t>(drawableWidth_), h = static_cast<std::size_t>(drawableHeight_);
  std::vector<unsigned char> bottomUp(w * h * 4);
  gl_.Finish();
  // Rows are packed without padding, matching the w * h * 4 bytes allocated above.
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl_.ReadPixels(0, 0, drawableWidth_, drawableHeight_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL's rows run bottom-up; image files run top-down.
  std::vector<unsigned char> topDown(bottomUp.size());
  // With three rows, output row 0 copies source row 2, row 1 copies row 1, and row 2 copies row 0.
  for (std::size_t row = 0; row < h; ++row)
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((h - 1 - row) * w * 4), w * 4,
                topDown.begin() + static_cast<std::ptrdiff_t>(row * w * 4));
  return topDown;
}

void GameWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace bf::desktop
