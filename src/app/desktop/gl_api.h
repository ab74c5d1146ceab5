/*
 * Names the drawing calls once, in a macro list that is expanded twice: here into the members of
 * GlApi, and in gl_api.cpp into the lookups that fill them. The two therefore can't drift apart. A
 * table starts out empty, and load must succeed with a context current before a call goes through
 * it.
 */
#pragma once
// The OpenGL entry points the desktop draws with, loaded through SDL from the
// current context. Only calls that OpenGL 3.3 core and OpenGL ES 3.0 share, so
// a phone port swaps the context, not the drawing code. A table per context,
// never process-wide pointers.
#include <GL/glcorearb.h>

#include <string>

namespace bf::desktop {

// Each row pairs a pointer type from glcorearb.h with the function's name without its gl prefix.
// X(PFNGLCLEARPROC, Clear) becomes the member `Clear` in the struct and a lookup of glClear in
// load. A new row makes that call required, since load fails on a missing entry, so it has to
// exist in both OpenGL versions. The loader casts to the type given here, so the compiler won't
// notice a type that belongs to another function.
#define BF_GL_FUNCTIONS(X)                                           \
  X(PFNGLGETSTRINGPROC, GetString)                                   \
  X(PFNGLGETERRORPROC, GetError)                                     \
  X(PFNGLVIEWPORTPROC, Viewport)                                     \
  X(PFNGLSCISSORPROC, Scissor)                                       \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                 \
  X(PFNGLCLEARPROC, Clear)                                           \
  X(PFNGLENABLEPROC, Enable)                                         \
  X(PFNGLDISABLEPROC, Disable)                                       \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                                   \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                   \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                   \
  X(PFNGLCULLFACEPROC, CullFace)                                     \
  X(PFNGLFRONTFACEPROC, FrontFace)                                   \
  X(PFNGLFINISHPROC, Finish)                                         \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                               \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                 \
  X(PFNGLCREATESHADERPROC, CreateShader)                             \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                             \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                           \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                               \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                     \
  X(PFNGLDELETESHADERPROC, DeleteShader)                             \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                           \
  X(PFNGLATTACHSHADERPROC, AttachShader)                             \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                               \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                             \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                   \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                           \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                 \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                 \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                     \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                 \
  X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                 \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                   \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                   \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                       \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                       \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                 \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                 \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                 \
  X(PFNGLBUFFERDATAPROC, BufferData)                                 \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                           \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                           \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)               \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)       \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)               \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                 \
  X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)

// Holds plain pointers and owns no GL objects, so it has nothing to release. A copy shares the
// same entry points and is tied to the same context as the table it came from.
struct GlApi {
// The null default keeps an unloaded entry from holding an indeterminate value.
#define BF_GL_MEMBER(type, name) type name = nullptr;
  // One member per row, in the list's order. The helper macro is undefined right after, but
  // BF_GL_FUNCTIONS stays defined because the loader expands it again.
  BF_GL_FUNCTIONS(BF_GL_MEMBER)
#undef BF_GL_MEMBER

  // Fills the table from the current context; false (and the missing name in
  // `error`) when an entry point is absent.
  bool load(std::string& error);
};

}  // namespace bf::desktop
