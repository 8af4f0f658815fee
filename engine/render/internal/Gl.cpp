/*
 * Adapts shader text to the GLSL dialect of the platform and drains OpenGL's error flags into the
 * log. Shaders are written once for desktop: ShaderWithDefines makes variants by adding switches
 * below the version line, and ShaderSource swaps that line for the ES header in Emscripten builds.
 */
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

constexpr std::string_view kDesktopVersion = "#version 330 core\n";
// GLSL ES gives fragment shaders no default precision for float, and none at all for
// sampler2DShadow, so shaders using them would not compile without these lines.
constexpr std::string_view kEsHeader = "#version 300 es\n"
                                       "precision highp float;\n"
                                       "precision highp int;\n"
                                       "precision highp sampler2D;\n"
                                       "precision highp sampler2DShadow;\n";

} // namespace

std::string ToGlslEs300(std::string_view desktopSource) {
    // The match includes the newline, so the whole version line is replaced. Text that begins in
    // another way, such as an already converted shader, passes through unchanged.
    if (!desktopSource.starts_with(kDesktopVersion)) {
        return std::string(desktopSource);
    }
    return std::string(kEsHeader) + std::string(desktopSource.substr(kDesktopVersion.size()));
}

// The defines go after the first line because GLSL wants #version ahead of them. With the name
// GLOSSY, the line "#define GLOSSY 1" lands between the version line and the body. A source
// without a newline gets one added, so the first define starts on its own line.
std::string ShaderWithDefines(std::string_view desktopSource, std::span<const std::string_view> names) {
    const std::size_t lineEnd = desktopSource.find('\n');
    const std::size_t bodyStart = lineEnd == std::string_view::npos ? desktopSource.size() : lineEnd + 1;
    std::string variant(desktopSource.substr(0, bodyStart));
    if (lineEnd == std::string_view::npos) {
        variant += '\n';
    }
    for (const std::string_view name : names) {
        variant += "#define " + std::string(name) + " 1\n";
    }
    return variant + std::string(desktopSource.substr(bodyStart));
}

std::string ShaderSource(std::string_view desktopSource) {
#ifdef __EMSCRIPTEN__
    return ToGlslEs300(desktopSource);
#else
    return std::string(desktopSource);
#endif
}

bool GlCheckErrors(std::string_view where) {
    bool clean = true;
    // A lost context reports errors forever; a bound keeps this from spinning.
    for (int i = 0; i < 16; ++i) {
        // Each call returns one recorded error and clears it, hence the loop. Errors left by
        // earlier, unchecked calls are also logged under this label.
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
