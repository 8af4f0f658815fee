#include "engine/render/internal/Gl.h"
#include "engine/render/internal/Shaders.h"

#include <gtest/gtest.h>
#include <string>

namespace rr {
namespace {

// The browser's WebGL 2 compiles only what ToGlslEs300 turns into GLSL ES
// 3.00; a shader whose first line it does not know goes through unchanged and
// fails there alone, unseen by every desktop test.
TEST(ShaderDialectTest, EveryShaderTakesTheBrowsersVersionLineAndKeepsItsBody) {
    const std::string_view sources[] = {
        shaders::kMeshVertex,      shaders::kMeshFragment,     shaders::kDepthVertex,
        shaders::kDepthFragment,   shaders::kBackgroundVertex, shaders::kBackgroundFragment,
        shaders::kParticleVertex,  shaders::kParticleFragment, shaders::kOverlayVertex,
        shaders::kOverlayFragment, shaders::kFxaaVertex,       shaders::kFxaaFragment};
    for (const std::string_view source : sources) {
        const std::string es = ToGlslEs300(source);
        ASSERT_TRUE(es.starts_with("#version 300 es\n")) << source.substr(0, 40);
        EXPECT_NE(es.find("precision highp float;"), std::string::npos);
        EXPECT_NE(es.find("precision highp sampler2DShadow;"), std::string::npos);
        EXPECT_EQ(es.find("#version 330"), std::string::npos);
        const std::string_view body = source.substr(source.find('\n') + 1);
        EXPECT_TRUE(std::string_view(es).ends_with(body));
    }
}

} // namespace
} // namespace rr
