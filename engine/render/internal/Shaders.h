#pragma once

#include <string_view>

// GLSL 3.30 core sources of the renderer's programs. Attribute locations are
// fixed in the sources (layout qualifiers) and mirrored by the C++ that feeds
// them: see the comments in Shaders.cpp.
namespace rr::shaders {

extern const std::string_view kMeshVertex;
extern const std::string_view kMeshFragment;
extern const std::string_view kDepthVertex;
extern const std::string_view kDepthFragment;
extern const std::string_view kBackgroundVertex;
extern const std::string_view kBackgroundFragment;
extern const std::string_view kParticleVertex;
extern const std::string_view kParticleFragment;
extern const std::string_view kOverlayVertex;
extern const std::string_view kOverlayFragment;
extern const std::string_view kLayerVertex;
extern const std::string_view kLayerFragment;
extern const std::string_view kFxaaVertex;
extern const std::string_view kFxaaFragment;

} // namespace rr::shaders
