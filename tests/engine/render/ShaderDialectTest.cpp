#include "engine/render/internal/Gl.h"
#include "engine/render/internal/Shaders.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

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

// A define above the version line would not compile anywhere, and the
// browser's form must still find that line first.
TEST(ShaderDialectTest, AVariantDefinesItsNamesUnderTheVersionLine) {
    const std::vector<std::string_view> names = {"CHEAP_SHADOWS", "GLOSSY"};
    const std::string variant = ShaderWithDefines(shaders::kMeshFragment, names);
    EXPECT_TRUE(variant.starts_with("#version 330 core\n#define CHEAP_SHADOWS 1\n#define GLOSSY 1\n"));
    const std::string_view body = shaders::kMeshFragment.substr(shaders::kMeshFragment.find('\n') + 1);
    EXPECT_TRUE(std::string_view(variant).ends_with(body));
    EXPECT_TRUE(ToGlslEs300(variant).starts_with("#version 300 es\n"));
    EXPECT_EQ(ShaderWithDefines(shaders::kMeshFragment, {}), shaders::kMeshFragment);
    EXPECT_EQ(ShaderWithDefines("#version 330 core", names),
              "#version 330 core\n#define CHEAP_SHADOWS 1\n#define GLOSSY 1\n");
}

} // namespace
} // namespace rr
