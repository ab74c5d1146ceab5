/*
 * Keeps one list of OpenGL functions and derives from it both a struct of function pointers and
 * the code that fills them, so the two cannot drift apart. The list is a macro that takes another
 * macro and applies it to each entry's return type, name and parameters. Inside the struct that
 * yields pointer members that start out null; in the loader it yields one lookup per name. The
 * context must be current before loading, and a call through a member is valid only once it has
 * been filled.
 */
#pragma once
// The OpenGL entry points the interface renderer uses, loaded through SDL from
// the current context. Only calls that OpenGL ES 3.0 also has, so the same
// code runs on a phone's context.
#include <SDL2/SDL_opengl.h>

#include <string>

namespace bf {

// An entry is a return type, a name and the parameter list in its own brackets, which keep the
// commas inside from splitting it into further macro arguments. A function added here gains both
// its member and its lookup. Lookups run in this order, so with glBindVertexArray and glUseProgram
// both absent the error names glBindVertexArray. Each line but the last must end in a backslash,
// and a line comment in between would swallow the entries after it.
#define BF_GL_UI_FUNCTIONS(X)                                                                              \
  X(void, glActiveTexture, (GLenum texture))                                                               \
  X(void, glAttachShader, (GLuint program, GLuint shader))                                                 \
  X(void, glBindBuffer, (GLenum target, GLuint buffer))                                                    \
  X(void, glBindTexture, (GLenum target, GLuint texture))                                                  \
  X(void, glBindVertexArray, (GLuint array))                                                               \
  X(void, glBlendFuncSeparate, (GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha))           \
  X(void, glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))                  \
  X(void, glCompileShader, (GLuint shader))                                                                \
  X(GLuint, glCreateProgram, ())                                                                           \
  X(GLuint, glCreateShader, (GLenum type))                                                                 \
  X(void, glDeleteBuffers, (GLsizei n, const GLuint* buffers))                                             \
  X(void, glDeleteProgram, (GLuint program))                                                               \
  X(void, glDeleteShader, (GLuint shader))                                                                 \
  X(void, glDeleteTextures, (GLsizei n, const GLuint* textures))                                           \
  X(void, glDeleteVertexArrays, (GLsizei n, const GLuint* arrays))                                         \
  X(void, glDisable, (GLenum cap))                                                                         \
  X(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count))                                         \
  X(void, glEnable, (GLenum cap))                                                                          \
  X(void, glEnableVertexAttribArray, (GLuint index))                                                       \
  X(void, glGenBuffers, (GLsizei n, GLuint * buffers))                                                     \
  X(void, glGenTextures, (GLsizei n, GLuint * textures))                                                   \
  X(void, glGenVertexArrays, (GLsizei n, GLuint * arrays))                                                 \
  X(GLenum, glGetError, ())                                                                                \
  X(void, glGetIntegerv, (GLenum pname, GLint * data))                                                     \
  X(void, glGetProgramInfoLog, (GLuint program, GLsizei bufSize, GLsizei * length, GLchar * infoLog))      \
  X(void, glGetProgramiv, (GLuint program, GLenum pname, GLint * params))                                  \
  X(void, glGetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei * length, GLchar * infoLog))        \
  X(void, glGetShaderiv, (GLuint shader, GLenum pname, GLint * params))                                    \
  X(const GLubyte*, glGetString, (GLenum name))                                                            \
  X(GLint, glGetUniformLocation, (GLuint program, const GLchar* name))                                     \
  X(GLboolean, glIsEnabled, (GLenum cap))                                                                  \
  X(void, glLinkProgram, (GLuint program))                                                                 \
  X(void, glPixelStorei, (GLenum pname, GLint param))                                                      \
  X(void, glShaderSource, (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length)) \
  X(void, glTexImage2D,                                                                                    \
    (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,         \
     GLenum format, GLenum type, const void* pixels))                                                      \
  X(void, glTexParameteri, (GLenum target, GLenum pname, GLint param))                                     \
  X(void, glUniform1i, (GLint location, GLint v0))                                                         \
  X(void, glUniform2f, (GLint location, GLfloat v0, GLfloat v1))                                           \
  X(void, glUseProgram, (GLuint program))                                                                  \
  X(void, glVertexAttribPointer,                                                                           \
    (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* pointer))    \
  X(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height))

// Members carry the OpenGL names, so calls read as plain OpenGL: gl.glEnable(...).
struct GlUiFunctions {
// The entry for glUseProgram becomes void(APIENTRY* glUseProgram)(GLuint program) = nullptr.
// APIENTRY carries the calling convention of the platform's OpenGL library, and the loader casts
// to this same type; the two must stay alike or calls would pass their arguments wrongly.
#define BF_GL_UI_MEMBER(ret, name, params) ret(APIENTRY* name) params = nullptr;
  // A member cannot be renamed on its own, because the loader turns the same token into the string
  // it looks up. The members are plain pointers, so copying or destroying the struct touches no
  // OpenGL object.
  BF_GL_UI_FUNCTIONS(BF_GL_UI_MEMBER)
#undef BF_GL_UI_MEMBER

  // Loads every entry point from the current context; false names the first missing one.
  bool load(std::string& error);
};

}  // namespace bf
