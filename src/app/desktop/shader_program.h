#pragma once
// A linked GLSL program from one shader body per stage. The body is written in
// the subset OpenGL 3.3 core and OpenGL ES 3.0 share; only the header line(s)
// in front of it differ between the two.
#include <string>
#include <string_view>

#include "app/desktop/gl_api.h"

namespace bf::desktop {

enum class GlProfile { Core33, Es30 };

// "#version 330 core" or "#version 300 es" with the precision ES requires.
std::string shaderHeader(GlProfile profile);

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram();

  // Attribute locations come from the body's layout qualifiers (both profiles have them).
  bool build(GlApi& gl, GlProfile profile, std::string_view vertexBody, std::string_view fragmentBody,
             std::string& error);
  GLuint id() const { return program_; }
  GLint uniform(const char* name) const;

 private:
  GlApi* gl_ = nullptr;
  GLuint program_ = 0;
};

}  // namespace bf::desktop
