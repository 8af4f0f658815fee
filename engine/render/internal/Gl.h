#pragma once

// The OpenGL 3.3 core entry points, straight from the system's GL library.
//
// Mesa (and every desktop driver through GLVND's libOpenGL) exports all core
// functions up to its version, so the prototypes are declared directly and
// linked against libOpenGL; there is no loader table to fill. Only files of
// engine/render that talk to the GPU include this, and only with a context
// current (the window makes one; see engine/app/Window.h).

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#include <string_view>

namespace rr {

// Logs one line per pending GL error, naming where it was noticed; returns
// true when there was none. For checkpoints after set-up, not per draw.
bool GlCheckErrors(std::string_view where);

} // namespace rr
