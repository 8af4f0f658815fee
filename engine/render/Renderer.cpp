#include "engine/render/Renderer.h"

#include "engine/base/FreedPages.h"
#include "engine/base/Log.h"
#include "engine/render/CameraBackground.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/internal/FrameTarget.h"
#include "engine/render/internal/Gl.h"
#include "engine/render/internal/GlProgram.h"
#include "engine/render/internal/MeshCache.h"
#include "engine/render/internal/OverlayLayer.h"
#include "engine/render/internal/OverlayRenderer.h"
#include "engine/render/internal/ParticleRenderer.h"
#include "engine/render/internal/Shaders.h"
#include "engine/render/internal/ShadowMap.h"
#include "engine/render/internal/TextureCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <numeric>

namespace rr {
namespace {

// Frames between releases of GPU meshes whose MeshData is gone.
constexpr std::uint64_t kSweepInterval = 120;

// Where a variant of the mesh program sits in Renderer::mMeshPrograms.
std::size_t MeshVariant(bool cheapShadows, bool glossy) {
    return (cheapShadows ? 1U : 0U) | (glossy ? 2U : 0U);
}

Renderer::OverlayBuilder& OverlayHook() {
    static Renderer::OverlayBuilder hook;
    return hook;
}

// The six planes of a view volume, pointing inwards (Gribb and Hartmann).
struct Frustum {
    std::array<glm::vec4, 6> planes;

    explicit Frustum(const glm::mat4& viewProjection) {
        const glm::mat4 m = glm::transpose(viewProjection);
        planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
        for (glm::vec4& plane : planes) {
            plane /= glm::length(glm::vec3(plane));
        }
    }

    bool Sees(glm::vec3 centre, float radius) const {
        for (const glm::vec4& plane : planes) {
            if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) {
                return false;
            }
        }
        return true;
    }
};

// OpenGL 3.3 core, or OpenGL ES 3.0 (WebGL 2 in the browser build), which
// runs the same shaders in its own dialect.
bool VersionAtLeast33(const char* version) {
    int major = 0;
    int minor = 0;
    if (version != nullptr && std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) == 2) {
        return major >= 3;
    }
    if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2) {
        return false;
    }
    return major > 3 || (major == 3 && minor >= 3);
}

// A left-handed perspective for an eye `distance` in front of pixel `centre`
// of a frame of `frame` pixels: at that distance, view-space units are the
// frame's pixels. (glm's left-handed frustum mirrors an off-centre window.)
glm::mat4 OffCentrePerspective(glm::vec2 centre, glm::vec2 frame, float distance, float nearPlane,
                               float farPlane) {
    glm::mat4 projection(0.0f);
    projection[0][0] = 2.0f * distance / frame.x;
    projection[1][1] = 2.0f * distance / frame.y;
    projection[2][0] = 2.0f * centre.x / frame.x - 1.0f;
    projection[2][1] = 2.0f * centre.y / frame.y - 1.0f;
    projection[2][2] = (farPlane + nearPlane) / (farPlane - nearPlane);
    projection[2][3] = 1.0f;
    projection[3][2] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    return projection;
}

} // namespace

struct Renderer::DrawItem {
    const GpuMesh* mesh;
    const GpuMesh* shadowMesh; // what goes into the shadow map
    const Material* material;
    bool receiveShadows;
    bool visible;
    bool caster;
    bool blended;
    float depth; // along the camera's view, for back-to-front blending
    glm::vec3 centre;
    float radius;
    RenderInstance instance;
};

struct Renderer::Batch {
    const GpuMesh* mesh;
    std::uint32_t texture;
    bool unlit;
    bool receiveShadows;
    float gloss;
    std::size_t firstInstance;
    std::size_t count;
};

void Renderer::SetOverlay(OverlayBuilder build) {
    OverlayHook() = std::move(build);
}

std::string Renderer::DriverDescription() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string("OpenGL ") + (version != nullptr ? version : "?") + " on " +
           (device != nullptr ? device : "?");
}

std::unique_ptr<Renderer> Renderer::Create(const RendererSettings& settings) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version == nullptr) {
        Log::Error("Renderer: no OpenGL context is current; the window must create one first");
        return nullptr;
    }
    if (!VersionAtLeast33(version)) {
        Log::Error("Renderer: needs OpenGL 3.3 core, the driver offers " + std::string(version));
        return nullptr;
    }
    std::unique_ptr<Renderer> renderer(new Renderer(settings));
    if (!renderer->Build()) {
        return nullptr;
    }
    return renderer;
}

Renderer::Renderer(const RendererSettings& settings) : mSettings(settings) {}

bool Renderer::Build() {
    if (mSettings.antialiasing == Antialiasing::Automatic) {
        const auto* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string name = device != nullptr ? device : "";
        const bool software = name.find("llvmpipe") != std::string::npos ||
                              name.find("softpipe") != std::string::npos ||
                              name.find("SwiftShader") != std::string::npos;
        mSettings.antialiasing = software ? Antialiasing::Fxaa : Antialiasing::Msaa;
    }
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    mSettings.samples = mSettings.antialiasing == Antialiasing::Msaa
                            ? std::clamp(mSettings.samples, 1, std::max(1, static_cast<int>(maxSamples)))
                            : 1;

    for (const bool cheapShadows : {false, true}) {
        for (const bool glossy : {false, true}) {
            std::vector<std::string_view> defines;
            if (cheapShadows) {
                defines.push_back("CHEAP_SHADOWS");
            }
            if (glossy) {
                defines.push_back("GLOSSY");
            }
            mMeshPrograms[MeshVariant(cheapShadows, glossy)] = GlProgram::Create(
                "mesh", shaders::kMeshVertex, ShaderWithDefines(shaders::kMeshFragment, defines));
        }
    }
    mDepthProgram = GlProgram::Create("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment);
    mBackgroundProgram =
        GlProgram::Create("background", shaders::kBackgroundVertex, shaders::kBackgroundFragment);
    mFxaaProgram = GlProgram::Create("fxaa", shaders::kFxaaVertex, shaders::kFxaaFragment);
    mOverlay = OverlayRenderer::Create();
    mOverlayLayer = OverlayLayer::Create();
    mParticles = ParticleRenderer::Create();
    if (std::any_of(mMeshPrograms.begin(), mMeshPrograms.end(),
                    [](const auto& program) { return !program; }) ||
        !mDepthProgram || !mBackgroundProgram || !mFxaaProgram || !mOverlay || !mOverlayLayer ||
        !mParticles) {
        return false; // each logged its own line
    }
    // Every program the renderer draws with is linked by now: the compiler's
    // own state (a software driver's GLSL built-ins, some 6 MB) can go.
    glReleaseShaderCompiler();
    FreedPages::Request();
    for (const auto& program : mMeshPrograms) {
        program->Use();
        program->Set("uTexture", 0);
        program->Set("uShadowMap", 1);
    }

    mMeshes = std::make_unique<MeshCache>();
    mTextures = std::make_unique<TextureCache>();
    mTarget = std::make_unique<FrameTarget>();
    mDefaultLight = std::make_unique<Light>();
    glGenBuffers(1, &mInstanceBuffer);
    glGenVertexArrays(1, &mEmptyVertexArray);
    return GlCheckErrors("Renderer set-up");
}

Renderer::~Renderer() {
    glDeleteVertexArrays(1, &mEmptyVertexArray);
    glDeleteBuffers(1, &mInstanceBuffer);
}

void Renderer::Render(int width, int height, const RenderQuality& quality) {
    if (DrawFrame(width, height, quality, true) && !mTarget->ComposesOnWindow()) {
        mTarget->CopyTo(0);
    }
    // A swap flushes on a real display, but an offscreen window swaps a
    // pbuffer, which does not, and a frame that never changes framebuffer
    // (an overlay alone) would pile its draws into the software driver's
    // queue frame after frame, tens of megabytes before it flushed them
    // itself. Only then: a flush waits for the rasteriser, and the next
    // frame's first framebuffer change flushes a frame with a scene anyway.
    if (mStats.sceneHidden) {
        glFlush();
    }
}

Bitmap Renderer::RenderToBitmap(int width, int height, const RenderQuality& quality) {
    if (!DrawFrame(width, height, quality, false)) {
        return {};
    }
    Bitmap image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL reads bottom row first; images keep the top row first.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int row = 0; row < height / 2; ++row) {
        std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(row * rowBytes),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>((row + 1) * rowBytes),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - row) * rowBytes));
    }
    if (!GlCheckErrors("Renderer::RenderToBitmap")) {
        return {};
    }
    return image;
}

bool Renderer::DrawFrame(int width, int height, const RenderQuality& quality, bool toWindow) {
    mStats = {};
    if (width <= 0 || height <= 0) {
        return false;
    }
    if (++mFrames % kSweepInterval == 0) {
        mMeshes->Sweep();
    }
    mQuads.Clear();
    if (const OverlayBuilder& build = OverlayHook()) {
        build(mQuads);
    }
    // A full-screen panel (a splash, a loading screen) hides the scene: a
    // shown frame is then the overlay alone, and neither the scene's buffers
    // nor its shadow map are made for it.
    if (toWindow && mQuads.models.empty() && mQuads.HidesFrame(width, height) &&
        mTarget->ComposeOverlayOnWindow(width, height)) {
        mStats.sceneHidden = true;
        DrawOverlay(width, height, false);
        glBindVertexArray(0);
        return true;
    }
    const float scale = std::clamp(quality.scale, 0.0f, 1.0f);
    mStats.sceneSize = glm::max(glm::ivec2(1), glm::ivec2(glm::round(glm::vec2(width, height) * scale)));
    if (!mTarget->Prepare(width, height, mStats.sceneSize, mSettings.samples)) {
        return false;
    }
    // The overlay's models are drawn against a depth buffer, which the
    // window's framebuffer does not have.
    if (!mTarget->ComposeOnWindow(toWindow && mQuads.models.empty())) {
        return false;
    }

    const Camera* camera = Camera::Main();
    const CameraBackground* background =
        camera != nullptr ? camera->GetComponent<CameraBackground>() : nullptr;
    const Light* sun = Light::Main();
    const Light& light = sun != nullptr ? *sun : *mDefaultLight;
    const glm::vec3 lightDirection = sun != nullptr ? sun->Direction() : Light::DefaultDirection();

    bool shadows = false;
    Eye eye;
    FitShadowMapSide(quality.cheapShadows);
    if (camera != nullptr) {
        eye = {camera->ProjectionMatrix() * camera->ViewMatrix(), camera->Position(), camera->Forward()};
        mRenderers.clear();
        for (MeshRenderer* renderer : MeshRenderer::Enabled()) {
            if (!mQuads.Owns(renderer->GetGameObject())) {
                mRenderers.push_back(renderer);
            }
        }
        CollectMeshes(mRenderers, eye, nullptr);
        BuildBatches();
        shadows = light.shadows && light.shadowStrength > 0.0f && FitShadows(lightDirection);
        if (shadows) {
            DrawShadowCasters(lightDirection);
        } else {
            mShadowKey.clear();
        }
    }

    mTarget->BindScene();
    ClearScene(background);
    if (camera != nullptr) {
        UseMeshPrograms(eye, lightDirection, light, shadows, quality.cheapShadows);
        DrawMeshes(mOpaque, false);
    }
    // After the opaque surfaces, so that only the sky that shows is shaded.
    DrawBackground(background);
    if (camera != nullptr) {
        DrawBlended();
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        const ParticleRenderer::Result particles = mParticles->Draw(*camera, eye.viewProjection, mQuads);
        mStats.particles = particles.particles;
        mStats.drawCalls += particles.drawCalls;
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
    }

    const bool stretched = mStats.sceneSize != glm::ivec2(width, height);
    FinishScene(stretched);
    DrawOverlay(width, height, stretched);
    glBindVertexArray(0);
    return true;
}

void Renderer::UseMeshPrograms(const Eye& eye, glm::vec3 lightDirection, const Light& light, bool shadows,
                               bool cheapShadows) {
    mCheapShading = cheapShadows || !shadows;
    for (const bool glossy : {false, true}) {
        GlProgram& program = MeshProgram(mCheapShading, glossy);
        program.Use();
        program.Set("uViewProjection", eye.viewProjection);
        program.Set("uCameraPosition", eye.position);
        program.Set("uLightDirection", lightDirection);
        program.Set("uLightColour", light.colour * light.intensity);
        program.Set("uSkyAmbient", light.skyAmbient);
        program.Set("uGroundAmbient", light.groundAmbient);
        program.Set("uShadowStrength", shadows ? std::clamp(light.shadowStrength, 0.0f, 1.0f) : 0.0f);
        if (mShadowMap) {
            program.Set("uShadowMatrix", mShadowMap->WorldToShadow());
            program.Set("uNormalOffset", mShadowMap->TexelWorldSize() * 1.5f);
            const float step = mSettings.shadowSoftness / static_cast<float>(mShadowMap->Size());
            program.Set("uShadowTexel", glm::vec2(step));
        }
    }
    if (mShadowMap) {
        mShadowMap->BindTexture(1);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // MeshData's winding
}

GlProgram& Renderer::MeshProgram(bool cheapShadows, bool glossy) const {
    return *mMeshPrograms[MeshVariant(cheapShadows, glossy)];
}

// Blended surfaces back to front over the opaque ones, leaving blending on,
// depth writes off and culling off.
void Renderer::DrawBlended() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // the shaders write premultiplied colour
    glDepthMask(GL_FALSE);
    DrawMeshes(mBlended, true);
    glDisable(GL_CULL_FACE);
}

// At a reduced quality a still overlay is composited from its layer; at full
// quality, and around models (which need the frame's depth), it is drawn
// quad by quad as it always was; an empty overlay needs no layer.
void Renderer::DrawOverlay(int width, int height, bool stretched) {
    mStats.quads = static_cast<int>(mQuads.quads.size());
    if (stretched && mQuads.models.empty() && !mQuads.quads.empty()) {
        mStats.drawCalls += mOverlayLayer->Draw(mQuads, width, height, *mOverlay, *mTextures);
        mStats.overlayReused = mOverlayLayer->Reused();
        const PixelRect redrawn = mOverlayLayer->Redrawn();
        mStats.overlayRedrawnPixels = (redrawn.max.x - redrawn.min.x) * (redrawn.max.y - redrawn.min.y);
        return;
    }
    mOverlayLayer->Release();
    std::size_t from = 0;
    for (const OverlayModel& model : mQuads.models) {
        const std::size_t at = std::clamp(model.at, from, mQuads.quads.size());
        mStats.drawCalls += mOverlay->Draw(mQuads, from, at, width, height, *mTextures);
        DrawOverlayModel(model, width, height);
        from = at;
    }
    mStats.drawCalls += mOverlay->Draw(mQuads, from, mQuads.quads.size(), width, height, *mTextures);
}

// Seen straight into the screen from in front of the model's rect, framed so
// that the screen plane z = 0 lands on the same pixels as the quads; depth
// reaches the rect's larger side in front of and behind that plane.
void Renderer::DrawOverlayModel(const OverlayModel& model, int width, int height) {
    const glm::vec2 low = model.clipped ? glm::max(model.min, model.clipMin) : model.min;
    const glm::vec2 high = model.clipped ? glm::min(model.max, model.clipMax) : model.max;
    if (model.root == nullptr || !(low.x < high.x && low.y < high.y)) {
        return;
    }
    mRenderers.clear();
    for (MeshRenderer* renderer : model.root->GetComponentsInChildren<MeshRenderer>()) {
        if (renderer->IsActiveAndEnabled()) {
            mRenderers.push_back(renderer);
        }
    }
    const glm::vec2 size = model.max - model.min;
    const glm::vec2 centre = (model.min + model.max) * 0.5f;
    const glm::vec2 frame(static_cast<float>(width), static_cast<float>(height));
    const float reach = std::max(size.x, size.y);
    Eye eye;
    if (model.fieldOfView > 0.0f) {
        const float distance = size.y * 0.5f / std::tan(glm::radians(model.fieldOfView) * 0.5f);
        eye.position = glm::vec3(centre, -distance);
        eye.viewProjection =
            OffCentrePerspective(centre, frame, distance, std::max(distance - reach, distance * 0.05f),
                                 distance + reach) *
            glm::translate(glm::mat4(1.0f), -eye.position);
    } else {
        eye.position = glm::vec3(centre, -10.0f * reach);
        eye.viewProjection = glm::orthoLH_NO(0.0f, frame.x, 0.0f, frame.y, -reach, reach);
    }
    CollectMeshes(mRenderers, eye, &model);
    BuildBatches();
    if (mOpaque.empty() && mBlended.empty()) {
        return;
    }
    ++mStats.overlayModels;
    const glm::ivec2 from(glm::floor(low));
    const glm::ivec2 to(glm::ceil(high));
    glEnable(GL_SCISSOR_TEST);
    glScissor(from.x, from.y, to.x - from.x, to.y - from.y);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    UseMeshPrograms(eye, glm::normalize(model.lightDirection), *mDefaultLight, false, false);
    DrawMeshes(mOpaque, false);
    DrawBlended();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::FinishScene(bool stretched) {
    // Before the overlay, the meshes counted are the scene's. A scene of sky
    // alone (the splash, the loading screen) has no edge the filter would
    // touch, and its shader is a software rasteriser's longest compile: the
    // first frame copies the scene instead. A scene drawn smaller is smoothed
    // by its filtered stretch: a filter pass before it would cost a small
    // machine a tenth of its frame for edges the stretch blurs anyway.
    const bool edges = mStats.meshes > 0 || mStats.particles > 0;
    if (mSettings.antialiasing != Antialiasing::Fxaa || !edges || stretched) {
        mTarget->Resolve();
        return;
    }
    mTarget->BindComposed();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    mFxaaProgram->Use();
    mFxaaProgram->Set("uScene", 0);
    mFxaaProgram->Set("uTexel", 1.0f / glm::vec2(mStats.sceneSize));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mTarget->SceneTexture());
    glBindVertexArray(mEmptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++mStats.drawCalls;
}

void Renderer::CollectMeshes(const std::vector<MeshRenderer*>& renderers, const Eye& eye,
                             const OverlayModel* overlay) {
    const Frustum frustum(eye.viewProjection);
    const glm::mat4 space = overlay != nullptr
                                ? glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, overlay->zScale))
                                : glm::mat4(1.0f);
    const glm::vec4 tint = overlay != nullptr ? overlay->colour : glm::vec4(1.0f);
    mItems.clear();
    for (const MeshRenderer* renderer : renderers) {
        const GpuMesh* mesh = mMeshes->Get(renderer->mesh);
        if (mesh == nullptr) {
            continue;
        }
        const glm::mat4 model = space * renderer->GetTransform().LocalToWorldMatrix();
        const glm::mat3 linear(model);
        const float determinant = glm::determinant(linear);
        if (!(std::abs(determinant) > 1e-12f)) {
            continue; // scaled to nothing (or not a number): nothing to see
        }
        DrawItem item{};
        item.mesh = mesh;
        item.material = &renderer->material;
        item.receiveShadows = renderer->receiveShadows;
        item.centre = glm::vec3(model * glm::vec4(mesh->centre, 1.0f));
        const float scale =
            std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
        item.radius = mesh->radius * scale;
        item.visible = frustum.Sees(item.centre, item.radius);
        const glm::vec4 colour = renderer->material.colour * tint;
        item.blended = colour.a < 1.0f;
        item.shadowMesh = mesh;
        if (renderer->shadowMesh) {
            if (const GpuMesh* proxy = mMeshes->Get(renderer->shadowMesh)) {
                item.shadowMesh = proxy;
            }
        }
        item.caster = overlay == nullptr && renderer->castShadows && !item.blended &&
                      !renderer->material.unlit &&
                      glm::length(item.centre - eye.position) - item.radius < mSettings.shadowDistance;
        if (!item.visible && !item.caster) {
            continue;
        }
        item.depth = glm::dot(item.centre - eye.position, eye.forward);
        item.instance.model = model;
        item.instance.normal = glm::inverseTranspose(linear);
        item.instance.colour = colour;
        mItems.push_back(item);
    }
}

void Renderer::BuildBatches() {
    mOpaque.clear();
    mBlended.clear();
    mCasters.clear();
    mInstances.clear();
    std::vector<std::size_t> order;

    // Appends the items of order (already sorted) as batches of runs that may
    // share a draw.
    const auto emit = [this, &order](std::vector<Batch>& batches, bool shadows) {
        for (std::size_t index : order) {
            const DrawItem& item = mItems[index];
            const GpuMesh* mesh = shadows ? item.shadowMesh : item.mesh;
            Batch* last = batches.empty() ? nullptr : &batches.back();
            const bool joins =
                last != nullptr && last->mesh == mesh &&
                (shadows ||
                 (last->receiveShadows == item.receiveShadows && last->texture == item.material->texture &&
                  last->unlit == item.material->unlit && last->gloss == item.material->gloss));
            if (joins) {
                ++last->count;
            } else {
                batches.push_back({mesh, item.material->texture, item.material->unlit, item.receiveShadows,
                                   item.material->gloss, mInstances.size(), 1});
            }
            mInstances.push_back(item.instance);
        }
    };
    // Opaque order: small meshes before large ones, so the ground and other
    // big backdrops come last and the depth test spares shading what the
    // cars already cover; then by look, so groups stay together; then near
    // to far within a group.
    const auto lookOrder = [this](std::size_t a, std::size_t b) {
        const DrawItem& x = mItems[a];
        const DrawItem& y = mItems[b];
        if (x.mesh->radius != y.mesh->radius) {
            return x.mesh->radius < y.mesh->radius;
        }
        if (x.mesh != y.mesh) {
            return std::less<>()(x.mesh, y.mesh);
        }
        if (x.material->texture != y.material->texture) {
            return x.material->texture < y.material->texture;
        }
        if (x.material->unlit != y.material->unlit) {
            return x.material->unlit < y.material->unlit;
        }
        if (x.receiveShadows != y.receiveShadows) {
            return x.receiveShadows < y.receiveShadows;
        }
        if (x.material->gloss != y.material->gloss) {
            return x.material->gloss < y.material->gloss;
        }
        return x.depth < y.depth;
    };

    for (std::size_t i = 0; i < mItems.size(); ++i) {
        if (mItems[i].visible && !mItems[i].blended) {
            order.push_back(i);
        }
    }
    std::sort(order.begin(), order.end(), lookOrder);
    emit(mOpaque, false);

    order.clear();
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        if (mItems[i].visible && mItems[i].blended) {
            order.push_back(i);
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return mItems[a].depth > mItems[b].depth; });
    emit(mBlended, false);

    order.clear();
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        if (mItems[i].caster) {
            order.push_back(i);
        }
    }
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return std::less<>()(mItems[a].shadowMesh, mItems[b].shadowMesh);
    });
    emit(mCasters, true);

    for (const Batch& batch : mOpaque) {
        mStats.meshes += static_cast<int>(batch.count);
        mStats.triangles += static_cast<std::size_t>(batch.mesh->indexCount / 3) * batch.count;
    }
    for (const Batch& batch : mBlended) {
        mStats.meshes += static_cast<int>(batch.count);
        mStats.triangles += static_cast<std::size_t>(batch.mesh->indexCount / 3) * batch.count;
    }
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mInstances.size() * sizeof(RenderInstance)),
                 mInstances.empty() ? nullptr : mInstances.data(), GL_STREAM_DRAW);
}

// Cheap shadows draw a map of half the side: a quarter of the fill each time
// a moving car or pedestrian makes it redraw, the cost that does not shrink
// with the render scale. The map is made by the first frame that draws the
// scene: a window that opens on a full-screen panel holds none.
void Renderer::FitShadowMapSide(bool cheap) {
    const int side = cheap ? mSettings.shadowMapSize / 2 : mSettings.shadowMapSize;
    if (side <= 0 || (mShadowMap && mShadowMap->Size() == side)) {
        return;
    }
    mShadowMap = std::make_unique<ShadowMap>(side);
    mShadowKey.clear(); // the new map holds nothing yet
}

bool Renderer::FitShadows(glm::vec3 lightDirection) {
    if (!mShadowMap || mCasters.empty()) {
        return false;
    }
    glm::vec3 low(INFINITY);
    glm::vec3 high(-INFINITY);
    for (const DrawItem& item : mItems) {
        if (item.caster) {
            low = glm::min(low, item.centre - item.radius);
            high = glm::max(high, item.centre + item.radius);
        }
    }
    mShadowMap->Fit(lightDirection, low, high);
    return true;
}

void Renderer::DrawShadowCasters(glm::vec3 lightDirection) {
    // A lot at rest is most frames of a puzzle: while no caster moves and
    // the sun holds still, last frame's map is this frame's.
    mNextShadowKey.clear();
    const auto append = [this](const void* data, std::size_t size) {
        const std::size_t at = mNextShadowKey.size();
        mNextShadowKey.resize(at + size);
        std::memcpy(mNextShadowKey.data() + at, data, size);
    };
    append(&lightDirection, sizeof lightDirection);
    for (const Batch& batch : mCasters) {
        append(&batch.mesh->upload, sizeof batch.mesh->upload);
        for (std::size_t i = 0; i < batch.count; ++i) {
            append(&mInstances[batch.firstInstance + i].model, sizeof(glm::mat4));
        }
    }
    if (mNextShadowKey == mShadowKey) {
        mStats.shadowMapReused = true;
        for (const Batch& batch : mCasters) {
            mStats.shadowCasters += static_cast<int>(batch.count);
        }
        return;
    }
    std::swap(mShadowKey, mNextShadowKey);

    mShadowMap->BeginCasters();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Faces towards the sun only: that halves what the rasteriser handles, and
    // the depth bias below keeps lit faces from shadowing themselves.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    mDepthProgram->Use();
    mDepthProgram->Set("uLightViewProjection", mShadowMap->LightViewProjection());
    for (const Batch& batch : mCasters) {
        glBindVertexArray(batch.mesh->vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
        MeshCache::BindInstances(batch.firstInstance * sizeof(RenderInstance));
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.count));
        ++mStats.drawCalls;
        mStats.shadowCasters += static_cast<int>(batch.count);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::ClearScene(const CameraBackground* background) {
    const glm::vec3 top = background != nullptr ? background->colour : CameraBackground::kDefaultColour;
    glDepthMask(GL_TRUE);
    glClearColor(top.r, top.g, top.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::DrawBackground(const CameraBackground* background) {
    if (background != nullptr && !background->gradient) {
        return; // the clear colour is the background
    }
    const glm::vec3 top = background != nullptr ? background->colour : CameraBackground::kDefaultColour;
    const glm::vec3 bottom =
        background != nullptr ? background->bottomColour : CameraBackground::kDefaultBottomColour;
    // On the far plane, where the depth test lets it through only where
    // nothing was drawn.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    mBackgroundProgram->Use();
    mBackgroundProgram->Set("uTop", top);
    mBackgroundProgram->Set("uBottom", bottom);
    glBindVertexArray(mEmptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    ++mStats.drawCalls;
}

void Renderer::DrawMeshes(const std::vector<Batch>& batches, bool blended) {
    const GlProgram* current = nullptr;
    std::uint32_t boundTexture = 0;
    for (const Batch& batch : batches) {
        GlProgram& program = MeshProgram(mCheapShading, batch.gloss > 0.0f);
        if (&program != current) {
            program.Use();
            program.Set("uBlended", blended ? 1 : 0);
            current = &program;
        }
        program.Set("uUnlit", batch.unlit ? 1 : 0);
        program.Set("uReceiveShadows", batch.receiveShadows ? 1 : 0);
        program.Set("uGloss", batch.gloss);
        program.Set("uTextured", batch.texture != 0 ? 1 : 0);
        if (batch.texture != 0 && batch.texture != boundTexture) {
            mTextures->Bind(batch.texture);
            boundTexture = batch.texture;
        }
        glBindVertexArray(batch.mesh->vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
        MeshCache::BindInstances(batch.firstInstance * sizeof(RenderInstance));
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.count));
        ++mStats.drawCalls;
    }
}

} // namespace rr
