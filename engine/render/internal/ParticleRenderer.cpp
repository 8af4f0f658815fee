/*
 * Turns the visible particles into one instance each on the CPU, sorts them, and draws them with a
 * single instanced call. Create builds the shader before the constructor sets up the vertex array,
 * whose layout then stays fixed while Draw refills the buffer behind it. The vectors Draw fills
 * are members that keep their capacity from call to call.
 */
#include "engine/render/internal/ParticleRenderer.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/internal/Shaders.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace rr {

std::unique_ptr<ParticleRenderer> ParticleRenderer::Create() {
    auto program = GlProgram::Create("particles", shaders::kParticleVertex, shaders::kParticleFragment);
    if (!program) {
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<ParticleRenderer>(new ParticleRenderer(std::move(program)));
}

ParticleRenderer::ParticleRenderer(std::unique_ptr<GlProgram> program) : mProgram(std::move(program)) {
    glGenVertexArrays(1, &mVertexArray);
    glGenBuffers(1, &mInstanceBuffer);
    glBindVertexArray(mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    // Attributes 0 to 2 are Instance's three vec4 members in order, at offsets 0, 16 and 32 of a
    // 48-byte stride. A divisor of 1 holds each value for the whole quad and steps once per
    // particle.
    for (GLuint index = 0; index < 3; ++index) {
        glEnableVertexAttribArray(index);
        glVertexAttribDivisor(index, 1);
        glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(index * sizeof(glm::vec4)));
    }
    glBindVertexArray(0);
}

ParticleRenderer::~ParticleRenderer() {
    glDeleteBuffers(1, &mInstanceBuffer);
    glDeleteVertexArrays(1, &mVertexArray);
}

ParticleRenderer::Result ParticleRenderer::Draw(const Camera& camera, const glm::mat4& viewProjection,
                                                const QuadBatch& overlay) {
    Scene* scene = Scene::Current();
    if (scene == nullptr) {
        return {};
    }
    const glm::vec3 eye = camera.Position();
    const glm::vec3 forward = camera.Forward();
    mInstances.clear();
    mDepths.clear();
    for (const ParticleSystem* system : scene->Root().GetComponentsInChildren<ParticleSystem>()) {
        if (!system->Enabled() || system->Particles().empty() || overlay.Owns(system->GetGameObject())) {
            continue;
        }
        const glm::mat4 toWorld = system->SpaceToWorld();
        const float sprite = static_cast<float>(system->settings.sprite);
        for (const Particle& particle : system->Particles()) {
            if (particle.colour.a <= 0.0f || particle.size <= 0.0f) {
                continue;
            }
            const glm::vec3 world(toWorld * glm::vec4(particle.position, 1.0f));
            const ParticleFace face = FaceOf(particle, system->settings);
            mInstances.push_back({glm::vec4(world, face.rotation),
                                  glm::vec4(glm::vec3(particle.colour) * face.shade, particle.colour.a),
                                  glm::vec4(face.halfSize, sprite, 0.0f)});
            // Depth along the view axis, not distance: from an eye at the origin facing +z, (3, 0,
            // 4) lies at 4, not 5.
            mDepths.push_back(glm::dot(world - eye, forward));
        }
    }
    if (mInstances.empty()) {
        return {};
    }
    // Back to front, so overlapping soft edges blend right.
    mOrder.resize(mInstances.size());
    std::iota(mOrder.begin(), mOrder.end(), std::size_t{0});
    // Indices are sorted so that mInstances and mDepths stay paired; depths 2, 9, 5 give the order
    // 1, 2, 0.
    std::sort(mOrder.begin(), mOrder.end(),
              [this](std::size_t a, std::size_t b) { return mDepths[a] > mDepths[b]; });
    mSorted.clear();
    for (std::size_t index : mOrder) {
        mSorted.push_back(mInstances[index]);
    }

    const glm::quat rotation = camera.GetTransform().Rotation();
    mProgram->Use();
    mProgram->Set("uViewProjection", viewProjection);
    // The quads are spanned by the camera's own right and up axes, so they lie parallel to the
    // view plane.
    mProgram->Set("uCameraRight", rotation * glm::vec3(1, 0, 0));
    mProgram->Set("uCameraUp", rotation * glm::vec3(0, 1, 0));
    // Culling stays off after the return, so a later pass that needs it must enable it.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mSorted.size() * sizeof(Instance)), mSorted.data(),
                 GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(mSorted.size()));
    glBindVertexArray(0);
    return {static_cast<int>(mSorted.size()), 1};
}

} // namespace rr
