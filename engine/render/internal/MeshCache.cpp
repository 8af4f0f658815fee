/*
 * Keeps one GPU copy per MeshData, made on demand and freed once the source is gone. Get looks the
 * mesh up by address and calls Upload for a new one; Sweep, which is also registered with
 * UnusedAssets, drops the entries whose weak pointer has expired. Upload fixes the per-vertex
 * layout but only switches the per-instance attributes on, so BindInstances has to aim them at an
 * instance buffer before a draw.
 */
#include "engine/render/internal/MeshCache.h"

#include "engine/base/FreedPages.h"
#include "engine/render/RenderInstance.h"

#include <algorithm>
#include <cstddef>

namespace rr {

MeshCache::MeshCache() : mRegistration(UnusedAssets::Add([this] { return Sweep(); })) {}

MeshCache::~MeshCache() {
    for (auto& [key, entry] : mEntries) {
        Release(entry.gpu);
    }
}

const GpuMesh* MeshCache::Get(const std::shared_ptr<const MeshData>& data) {
    if (!data || data->indices.empty() || data->vertices.empty()) {
        return nullptr;
    }
    auto found = mEntries.find(data.get());
    if (found != mEntries.end()) {
        // While the old mesh lives its address cannot be reused, so an expired
        // entry is the only way a new mesh can sit at the same address.
        if (!found->second.source.expired()) {
            return &found->second.gpu;
        }
        Release(found->second.gpu);
        mEntries.erase(found);
    }
    // The map keeps its elements in place when it grows, so the pointer returned stays good until
    // this entry is erased.
    Entry& entry = mEntries[data.get()];
    entry.source = data;
    entry.gpu = Upload(*data);
    entry.gpu.upload = ++mUploads;
    return &entry.gpu;
}

std::size_t MeshCache::Sweep() {
    const std::size_t before = mEntries.size();
    for (auto it = mEntries.begin(); it != mEntries.end();) {
        if (it->second.source.expired()) {
            Release(it->second.gpu);
            it = mEntries.erase(it);
        } else {
            ++it;
        }
    }
    const std::size_t freed = before - mEntries.size();
    if (freed > 0) {
        FreedPages::Request();
    }
    return freed;
}

GpuMesh MeshCache::Upload(const MeshData& data) {
    GpuMesh mesh;
    glGenVertexArrays(1, &mesh.vertexArray);
    glBindVertexArray(mesh.vertexArray);

    glGenBuffers(1, &mesh.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(MeshVertex, position));
    attribute(1, 3, offsetof(MeshVertex, normal));
    attribute(2, 4, offsetof(MeshVertex, colour));
    attribute(3, 2, offsetof(MeshVertex, uv));

    glGenBuffers(1, &mesh.indexBuffer);
    // This binding is stored in the vertex array, so it must be made while that one is bound, and
    // is left in place.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());

    // Eight attributes that step once per instance: 4-7 for the model matrix, 8-10 for the normal
    // matrix and 11 for the colour.
    for (GLuint index = 4; index <= 11; ++index) {
        glEnableVertexAttribArray(index);
        glVertexAttribDivisor(index, 1);
    }
    glBindVertexArray(0);

    const MeshData::Box box = data.Bounds();
    // The sphere is centred on the box but reaches only to the farthest vertex, so it can be
    // smaller than one round the box's corners.
    mesh.centre = (box.min + box.max) * 0.5f;
    for (const MeshVertex& vertex : data.vertices) {
        mesh.radius = std::max(mesh.radius, glm::length(vertex.position - mesh.centre));
    }
    return mesh;
}

void MeshCache::Release(GpuMesh& mesh) {
    glDeleteBuffers(1, &mesh.indexBuffer);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteVertexArrays(1, &mesh.vertexArray);
    // Zeroed names make a second Release do nothing, as GL ignores deleting 0.
    mesh = {};
}

// The mesh's vertex array must be bound as well as the buffer: each pointer call records the
// current GL_ARRAY_BUFFER in it. A matrix takes one attribute per column, so column 2 of the model
// is read 32 bytes past its start.
void MeshCache::BindInstances(std::size_t offset) {
    constexpr GLsizei kStride = sizeof(RenderInstance);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(offset + offsetof(RenderInstance, model) +
                                                            column * sizeof(glm::vec4)));
    }
    for (GLuint column = 0; column < 3; ++column) {
        glVertexAttribPointer(8 + column, 3, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(offset + offsetof(RenderInstance, normal) +
                                                            column * sizeof(glm::vec3)));
    }
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offset + offsetof(RenderInstance, colour)));
}

} // namespace rr
