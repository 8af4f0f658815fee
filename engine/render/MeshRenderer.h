#pragma once

#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace rr {

// Draws a mesh at its object's Transform. Plain data: works headless, and the
// renderer (when there is one) draws every MeshRenderer that is enabled and
// active in the hierarchy. Meshes are shared and immutable: many renderers may
// point at one MeshData, which goes to the GPU once; to change a shape, assign
// a new MeshData.
class MeshRenderer final : public ComponentOf<MeshRenderer> {
public:
    std::shared_ptr<const MeshData> mesh; // nothing is drawn while empty
    Material material;
    bool castShadows = true; // large flat receivers (the ground) should turn this off
    // Drawn into the sun's shadow map instead of mesh when set: a few boxes
    // for a detailed model cast nearly the same shadow at a fraction of the
    // cost on a software rasteriser. Same space as mesh.
    std::shared_ptr<const MeshData> shadowMesh;
    bool receiveShadows = true;

    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const MeshData> meshData, Material look)
        : mesh(std::move(meshData)), material(look) {}
    MeshRenderer(const MeshRenderer& other) = default; // set-up fields; a clone registers on its OnEnable
    // Leaves the drawing list silently (scene teardown runs no OnDisable).
    ~MeshRenderer() override;

    // Every renderer that is enabled and active in the hierarchy, in the
    // order they were enabled. Valid until the next scene change.
    static const std::vector<MeshRenderer*>& Enabled() { return sEnabled; }

    void OnEnable() override;
    void OnDisable() override;

private:
    inline static std::vector<MeshRenderer*> sEnabled;
};

} // namespace rr
