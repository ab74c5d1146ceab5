/*
 * Turns two shader bodies into one linked program: build puts the profile's header before each,
 * compiles both stages, links them and reports the driver's log when a step fails. The object
 * keeps the GlApi pointer from build, and both uniform and the destructor call through it, so that
 * GlApi must outlive the object and build must come before uniform.
 */
#include "app/desktop/shader_program.h"

#include <algorithm>
#include <vector>

namespace bf::desktop {

namespace {

GLuint compile(GlApi& gl, GLenum stage, const std::string& source, std::string& error) {
  const GLuint s = gl.CreateShader(stage);
  const char* text = source.c_str();
  gl.ShaderSource(s, 1, &text, nullptr);
  gl.CompileShader(s);
  GLint ok = 0;
  gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    gl.GetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // The vector starts zeroed and holds at least one char, so a reported log length of 0 still
    // gives a terminated, empty text.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    gl.GetShaderInfoLog(s, length, nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    gl.DeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

std::string shaderHeader(GlProfile profile) {
  return profile == GlProfile::Core33 ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

ShaderProgram::~ShaderProgram() {
  if (gl_ && program_) gl_->DeleteProgram(program_);
}

bool ShaderProgram::build(GlApi& gl, GlProfile profile, std::string_view vertexBody, std::string_view fragmentBody,
                          std::string& error) {
  gl_ = &gl;
  const std::string header = shaderHeader(profile);
  const GLuint vs = compile(gl, GL_VERTEX_SHADER, header + std::string(vertexBody), error);
  if (!vs) return false;
  const GLuint fs = compile(gl, GL_FRAGMENT_SHADER, header + std::string(fragmentBody), error);
  if (!fs) {
    gl.DeleteShader(vs);
    return false;
  }
  program_ = gl.CreateProgram();
  gl.AttachShader(program_, vs);
  gl.AttachShader(program_, fs);
  gl.LinkProgram(program_);
  // Both shaders are still attached, so GL only marks them here and frees them with the program.
  // After a failed link program_ stays set, and the destructor deletes it.
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = 0;
  gl.GetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    gl.GetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    gl.GetProgramInfoLog(program_, length, nullptr, log.data());
    error = std::string("shader link: ") + log.data();
    return false;
  }
  return true;
}

GLint ShaderProgram::uniform(const char* name) const { return gl_->GetUniformLocation(program_, name); }

}  // namespace bf::desktop
