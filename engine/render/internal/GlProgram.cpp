/*
 * Turns a pair of desktop shader sources into a linked GL program and answers uniform lookups on
 * it from a cache. Create compiles the vertex stage and then the fragment stage, links them, and
 * wraps the program in an object only when each step worked, so a GlProgram starts out holding a
 * linked program. A failed step logs one line and frees the GL objects made so far.
 */
#include "engine/render/internal/GlProgram.h"

#include "engine/base/Log.h"

#include <vector>

namespace rr {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL counts the closing zero in the length and reports 0 when there is no log; the one byte
    // kept then still makes text a readable empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    std::string message(text.data());
    // One log line: the driver's message often spans several.
    for (char& c : message) {
        if (c == '\n') {
            c = ' ';
        }
    }
    return message;
}

GLuint Compile(std::string_view name, GLenum stage, std::string_view desktopSource) {
    const GLuint shader = glCreateShader(stage);
    const std::string source = ShaderSource(desktopSource);
    const char* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        Log::Error("Shader '" + std::string(name) + "' (" +
                   (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   ") does not compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::unique_ptr<GlProgram> GlProgram::Create(std::string_view name, std::string_view vertexSource,
                                             std::string_view fragmentSource) {
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = vertex != 0 ? Compile(name, GL_FRAGMENT_SHADER, fragmentSource) : 0;
    // A fragment of 0 stands for either stage failing, as the second is not tried after the first;
    // GL ignores deleting shader 0.
    if (fragment == 0) {
        glDeleteShader(vertex);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Still attached, the shaders are only marked for deletion here and go when the program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        Log::Error("Shader program '" + std::string(name) + "' does not link: " + InfoLog(program, true));
        glDeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<GlProgram>(new GlProgram(program));
}

GlProgram::~GlProgram() {
    glDeleteProgram(mProgram);
}

GLint GlProgram::Uniform(const char* name) {
    const auto found = mUniforms.find(name);
    if (found != mUniforms.end()) {
        return found->second;
    }
    // A missing name is stored as -1 too, so the driver is asked once per name.
    const GLint location = glGetUniformLocation(mProgram, name);
    mUniforms.emplace(name, location);
    return location;
}

} // namespace rr
