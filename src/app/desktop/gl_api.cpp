/*
 * Looks up the table's entries in order and stops at the first missing one, leaving those after it
 * untouched.
 */
#include "app/desktop/gl_api.h"

#include <SDL.h>

namespace bf::desktop {

bool GlApi::load(std::string& error) {
// The # operator turns Clear into "Clear", which joins "gl" as "glClear".
#define BF_GL_LOAD(type, name)                                                   \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));              \
  if (!name) {                                                                   \
    error = "OpenGL entry point gl" #name " is missing";                         \
    return false;                                                                \
  }
  BF_GL_FUNCTIONS(BF_GL_LOAD)
#undef BF_GL_LOAD
  return true;
}

}  // namespace bf::desktop
