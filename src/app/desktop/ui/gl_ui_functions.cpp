/*
 * Fills a table of OpenGL function pointers by asking SDL for each name on the shared list,
 * stopping at the first one it cannot get.
 */
#include "app/desktop/ui/gl_ui_functions.h"

#include <SDL2/SDL_video.h>

namespace bf {

bool GlUiFunctions::load(std::string& error) {
#define BF_GL_UI_LOAD(ret, name, params)                                              \
  name = reinterpret_cast<ret(APIENTRY*) params>(SDL_GL_GetProcAddress(#name));        \
  if (!name) {                                                                        \
    error = "OpenGL function " #name " is missing from the current context";          \
    return false;                                                                     \
  }
  // An early return leaves the pointers after the missing one untouched.
  BF_GL_UI_FUNCTIONS(BF_GL_UI_LOAD)
#undef BF_GL_UI_LOAD
  return true;
}

}  // namespace bf
