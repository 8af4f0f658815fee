#pragma once

#include "engine/render/internal/Gl.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rr {

// A linked vertex + fragment shader program. Needs the GL context it was built
// in to be current whenever it is used or destroyed.
class GlProgram {
public:
    // Compiles and links; on failure logs one line with the driver's message
    // (naming the program) and returns nullptr.
    static std::unique_ptr<GlProgram> Create(std::string_view name, std::string_view vertexSource,
                                             std::string_view fragmentSource);
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    void Use() const { glUseProgram(mProgram); }
    // Location of a uniform, -1 when the program has none of that name (the
    // compiler drops unused ones, and setting -1 is a no-op in GL).
    GLint Uniform(const char* name);

    // Setters for the program in use.
    void Set(const char* name, int value) { glUniform1i(Uniform(name), value); }
    void Set(const char* name, float value) { glUniform1f(Uniform(name), value); }
    void Set(const char* name, glm::vec2 value) { glUniform2f(Uniform(name), value.x, value.y); }
    void Set(const char* name, glm::vec3 value) { glUniform3f(Uniform(name), value.x, value.y, value.z); }
    void Set(const char* name, glm::vec4 value) {
        glUniform4f(Uniform(name), value.x, value.y, value.z, value.w);
    }
    void Set(const char* name, const glm::mat4& value) {
        glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, &value[0][0]);
    }

private:
    explicit GlProgram(GLuint program) : mProgram(program) {}

    GLuint mProgram;
    std::unordered_map<std::string, GLint> mUniforms;
};

} // namespace rr
