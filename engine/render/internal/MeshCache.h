#pragma once

#include "engine/render/MeshData.h"
#include "engine/render/internal/Gl.h"
#include "engine/scene/UnusedAssets.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>

namespace rr {

// A mesh uploaded to the GPU: a vertex array with its buffers, and the
// bounding sphere the renderer culls with (in the mesh's own space).
struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    std::uint64_t upload = 0; // unique per upload, so a reused address never passes for the old mesh
};

// GPU copies of MeshData, keyed by the MeshData's address. A mesh is uploaded
// the first time it is drawn; MeshData is immutable, so it never needs to go
// up again. Entries whose MeshData has been freed are released by Sweep (the
// weak pointer tells, even when a new mesh reuses the address), and by
// UnusedAssets::Unload. Needs the GL context current for its whole life.
class MeshCache {
public:
    MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;
    ~MeshCache();

    // The GPU mesh for data (uploading it now if needed); nullptr for an empty mesh.
    const GpuMesh* Get(const std::shared_ptr<const MeshData>& data);
    // Frees the GPU copies of meshes nobody holds any more; returns how many.
    std::size_t Sweep();
    std::size_t Size() const { return mEntries.size(); }

    // Points the per-instance attributes (4-11, see Shaders.cpp) of a mesh's
    // vertex array at offset bytes into the bound instance buffer.
    static void BindInstances(std::size_t offset);

private:
    struct Entry {
        std::weak_ptr<const MeshData> source;
        GpuMesh gpu;
    };

    static GpuMesh Upload(const MeshData& data);
    static void Release(GpuMesh& mesh);

    std::unordered_map<const MeshData*, Entry> mEntries;
    std::uint64_t mUploads = 0;
    UnusedAssets::Registration mRegistration;
};

} // namespace rr
