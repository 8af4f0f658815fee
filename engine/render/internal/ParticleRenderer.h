#pragma once

#include "engine/render/internal/GlProgram.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace rr {

class Camera;
struct QuadBatch;

// Draws the live particles of every ParticleSystem enabled and active in the
// current scene, but for those the overlay owns (the UI draws those), as camera-facing quads showing each
// system's sprite (turned and foreshortened as FaceOf says), blended back to front over the opaque scene
// (depth-tested, not depth-writing). The systems' CPU state is read as is; nothing here changes it. Needs the
// GL context current for its whole life.
class ParticleRenderer {
public:
    struct Result {
        int particles = 0;
        int drawCalls = 0;
    };

    // nullptr (logged) when the shaders do not build.
    static std::unique_ptr<ParticleRenderer> Create();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;
    ~ParticleRenderer();

    // Expects blending (premultiplied) and the depth test set up by the caller.
    Result Draw(const Camera& camera, const glm::mat4& viewProjection, const QuadBatch& overlay);

private:
    struct Instance {
        glm::vec4 centreRotation;
        glm::vec4 colour;
        glm::vec4 halfSizeSprite;
    };

    explicit ParticleRenderer(std::unique_ptr<GlProgram> program);

    std::unique_ptr<GlProgram> mProgram;
    GLuint mVertexArray = 0;
    GLuint mInstanceBuffer = 0;
    std::vector<Instance> mInstances;
    std::vector<float> mDepths;
    std::vector<std::size_t> mOrder;
    std::vector<Instance> mSorted;
};

} // namespace rr
