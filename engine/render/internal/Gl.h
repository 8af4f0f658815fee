#pragma once

// The OpenGL 3.3 core entry points, straight from the system's GL library.
//
// Mesa (and every desktop driver through GLVND's libOpenGL) exports all core
// functions up to its version, so the prototypes are declared directly and
// linked against libOpenGL; there is no loader table to fill. Only files of
// engine/render that talk to the GPU include this, and only with a context
// current (the window makes one; see engine/app/Window.h).
//
// In the browser the context is WebGL 2, that is OpenGL ES 3.0: the same
// calls but for the draw-buffer one, and shaders in the GLSL ES 3.00 form
// (ShaderSource). WebGL has no texture swizzle (GL_TEXTURE_SWIZZLE_RGBA is
// not defined there): a one-channel texture samples as red.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
#include <span>
#include <string>
#include <string_view>

#ifdef __EMSCRIPTEN__
inline void glDrawBuffer(GLenum buffer) {
    glDrawBuffers(1, &buffer);
}
#endif

namespace rr {

// The shader text the current context compiles: the engine writes GLSL 3.30
// core; OpenGL ES 3.0 takes the same language under its own version line and
// with the default precisions it asks a fragment shader to declare.
std::string ShaderSource(std::string_view desktopSource);
// The GLSL ES 3.00 form of a GLSL 3.30 core shader.
std::string ToGlslEs300(std::string_view desktopSource);
// A variant of a GLSL 3.30 core shader: each name defined (as 1) on the
// lines after its version line, which stays first.
std::string ShaderWithDefines(std::string_view desktopSource, std::span<const std::string_view> names);

// Logs one line per pending GL error, naming where it was noticed; returns
// true when there was none. For checkpoints after set-up, not per draw.
bool GlCheckErrors(std::string_view where);

} // namespace rr
