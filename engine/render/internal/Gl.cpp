#include "engine/render/internal/Gl.h"

#include "engine/base/Log.h"

#include <string>

namespace rr {
namespace {

std::string_view ErrorName(GLenum error) {
    switch (error) {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    default:
        return "unknown GL error";
    }
}

} // namespace

bool GlCheckErrors(std::string_view where) {
    bool clean = true;
    // A lost context reports errors forever; a bound keeps this from spinning.
    for (int i = 0; i < 16; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) {
            break;
        }
        clean = false;
        Log::Error(std::string(where) + ": " + std::string(ErrorName(error)));
    }
    return clean;
}

} // namespace rr
