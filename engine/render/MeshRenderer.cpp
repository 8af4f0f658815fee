/*
 * Keeps the shared list of enabled renderers in order of enabling, without duplicates and without
 * pointers to destroyed renderers.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace rr {

MeshRenderer::~MeshRenderer() {
    std::erase(sEnabled, this);
}

void MeshRenderer::OnEnable() {
    if (std::find(sEnabled.begin(), sEnabled.end(), this) == sEnabled.end()) {
        sEnabled.push_back(this);
    }
}

void MeshRenderer::OnDisable() {
    std::erase(sEnabled, this);
}

} // namespace rr
