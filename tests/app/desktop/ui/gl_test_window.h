/*
 * Gives renderer tests a real GL context whose picture they can check pixel by pixel. The
 * constructor starts SDL, asks for the profile, creates window and context and then looks up the
 * GL functions by name; each step needs the one before, and a failure throws. Tests clear, let the
 * code under test draw, call read and then ask at for pixels, which come from the copy made by the
 * last read, not from the live framebuffer.
 */
#pragma once
// A hidden SDL window with an OpenGL context on the offscreen video driver
// (software GL, no display needed), and the few calls a test needs to clear the
// picture and read it back.
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace bf::test {

// Four bytes in the order glReadPixels writes for GL_RGBA with GL_UNSIGNED_BYTE, so read() can
// fill an array of these directly. Reordering or adding fields would break that.
struct Rgba {
  std::uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

class GlTestWindow {
 public:
  enum class Profile { Core33, Es30 };

  GlTestWindow(int width, int height, Profile profile = Profile::Core33) : width_(width), height_(height) {
    // Must come before SDL_Init, which picks the video driver. The last argument replaces a value
    // already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
    // SDL applies these attributes when the window and context are created, so they are set before
    // both.
    if (profile == Profile::Core33) {
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    } else {
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    window_ = SDL_CreateWindow("ui test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) fail("SDL_CreateWindow");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) fail("SDL_GL_CreateContext");
    SDL_GL_MakeCurrent(window_, context_);
    clearColor_ = load<decltype(clearColor_)>("glClearColor");
    clear_ = load<decltype(clear_)>("glClear");
    readPixels_ = load<decltype(readPixels_)>("glReadPixels");
    finish_ = load<decltype(finish_)>("glFinish");
    pixelStore_ = load<decltype(pixelStore_)>("glPixelStorei");
    getError_ = load<decltype(getError_)>("glGetError");
    getString_ = load<decltype(getString_)>("glGetString");
  }
  // Tears down in reverse order of creation. Whatever holds GL objects of this context must be
  // destroyed earlier.
  ~GlTestWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  GlTestWindow(const GlTestWindow&) = delete;
  GlTestWindow& operator=(const GlTestWindow&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  std::string version() const { return reinterpret_cast<const char*>(getString_(GL_VERSION)); }
  GLenum error() const { return getError_(); }

  void clear(Rgba c) {
    clearColor_(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    clear_(GL_COLOR_BUFFER_BIT);
  }
  // The whole picture, rows from the bottom up.
  void read() {
    // Waits until the drawing commands have been carried out.
    finish_();
    // pixels_ has no room for padding between rows. A larger alignment left behind by other code,
    // such as 8, would pad rows of odd width and run past the end.
    pixelStore_(GL_PACK_ALIGNMENT, 1);
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    readPixels_(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  }
  // A pixel of the last read; x, y from the bottom left.
  Rgba at(int x, int y) const {
    // No bounds check: x and y must lie inside the window, and read() must have run. With width
    // 540, (10, 2) is entry 2 * 540 + 10 = 1090.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
  }

 private:
  [[noreturn]] void fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + SDL_GetError()); }
  template <class F>
  F load(const char* name) {
    auto f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    if (!f) throw std::runtime_error(std::string("no ") + name);
    return f;
  }

  int width_, height_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  void(APIENTRY* clearColor_)(GLfloat, GLfloat, GLfloat, GLfloat) = nullptr;
  void(APIENTRY* clear_)(GLbitfield) = nullptr;
  void(APIENTRY* readPixels_)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*) = nullptr;
  void(APIENTRY* finish_)() = nullptr;
  void(APIENTRY* pixelStore_)(GLenum, GLint) = nullptr;
  GLenum(APIENTRY* getError_)() = nullptr;
  const GLubyte*(APIENTRY* getString_)(GLenum) = nullptr;
  std::vector<Rgba> pixels_;
};

}  // namespace bf::test
