#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderInstance.h"
#include "engine/render/RenderQuality.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rr {

class Camera;
class CameraBackground;
class FrameTarget;
class GlProgram;
class Light;
class MeshCache;
class MeshRenderer;
class OverlayLayer;
class OverlayRenderer;
class ParticleRenderer;
class ShadowMap;
class TextureCache;

// How edges are smoothed. Multisampling is the better picture, but a software
// rasteriser pays for it on every sample of every layer drawn, so there a
// filter over the finished image keeps the frame rate.
enum class Antialiasing {
    Automatic, // FXAA on a software rasteriser (Mesa's llvmpipe, softpipe), MSAA on a GPU
    Msaa,      // RendererSettings::samples samples per pixel
    Fxaa,      // one filter pass over the 3D image before the overlay
    None,
};

struct RendererSettings {
    Antialiasing antialiasing = Antialiasing::Automatic;
    int samples = 4;              // with MSAA; clamped to what the driver offers
    int shadowMapSize = 1024;     // texels per side of the sun's shadow map; 0 turns shadows off
    float shadowDistance = 60.0f; // casters farther than this from the camera cast no shadow
    float shadowSoftness = 1.0f;  // tap spacing of the soft edge in shadow-map texels (the edge spans ~4)
};

// What the last frame drew.
struct RenderStats {
    int drawCalls = 0;            // every pass
    int meshes = 0;               // MeshRenderers in view
    int shadowCasters = 0;        // MeshRenderers in the shadow map
    bool shadowMapReused = false; // nothing it shows moved, so it was not redrawn
    int particles = 0;
    int quads = 0;                // overlay quads
    int overlayModels = 0;        // 3D models drawn inside the overlay
    bool overlayReused = false;   // composited from its layer as an earlier frame left it
    int overlayRedrawnPixels = 0; // of that layer, where the overlay changed
    std::size_t triangles = 0;
    glm::ivec2 sceneSize{0};  // pixels of the 3D passes (the frame's, at full scale)
    bool sceneHidden = false; // an opaque full-frame quad hid it: no 3D pass ran
};

// Draws the scene as Camera::Main() sees it, then the 2D overlay.
//
// Design note. A frame walks the enabled MeshRenderers once, culls them to
// the camera's view, and groups those that share a mesh and a material look
// into instanced draws (one draw call per group, per pass), so a lot full of
// identical cars and tiles costs a few dozen calls. Opaque groups go small
// meshes first, so the big ground comes last and the depth test spares
// shading what is covered. Passes: the sun's shadow map (ShadowMap; kept from
// the last frame while no caster and not the sun moved), opaque meshes, the
// background where nothing was drawn (CameraBackground), blended meshes back
// to front, particles, then the overlay on the finished image. The 3D passes
// go to an offscreen buffer (FrameTarget), multisampled or filtered after
// (Antialiasing), and may be drawn smaller and stretched (RenderQuality); the
// overlay draws its own smooth edges at the frame's own pixels. The overlay is
// built first, so that what lies under a canvas stays out of the 3D passes;
// its models are drawn between its quads, each over the finished image with
// a depth buffer cleared inside its rect, so a model sits on the quads before
// it and under those after it (no shadows, no antialiasing). Light comes from
// Light::Main() (defaults without one). Meshes and textures go to the GPU on
// first use and are freed once their CPU data is gone. The camera projects
// with Screen's aspect, so frames should be Screen's size.
//
// A Renderer needs the OpenGL 3.3 core context it was created in to be
// current whenever it is used or destroyed; main thread only.
class Renderer {
public:
    // Fills a frame's overlay; called once per drawn frame, before the 3D pass.
    using OverlayBuilder = std::function<void(QuadBatch&)>;

    // Builds the GPU resources in the current context; nullptr (one log line
    // naming the problem) when there is no usable OpenGL 3.3 context or a
    // shader does not build.
    static std::unique_ptr<Renderer> Create(const RendererSettings& settings = {});
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Draws one frame into the window's framebuffer of width x height pixels
    // (the caller presents it), the 3D scene at `quality`. The frame loop's
    // render phase.
    void Render(int width, int height, const RenderQuality& quality = {});
    // Draws the same frame offscreen and reads it back: the pixels Render
    // shows at that quality. Screenshots keep the full quality, the same
    // pixels on every machine. An empty Bitmap (logged) when the frame cannot
    // be drawn.
    Bitmap RenderToBitmap(int width, int height, const RenderQuality& quality = {});

    // The process-wide overlay hook (the UI module sets it; an empty function
    // removes it). Kept while no renderer exists, so the UI may be built first.
    static void SetOverlay(OverlayBuilder build);

    const RenderStats& LastStats() const { return mStats; }
    // The settings in effect: Automatic resolved, samples 1 unless MSAA.
    const RendererSettings& Settings() const { return mSettings; }
    // "OpenGL <version> on <renderer>" of the current context, for logs.
    static std::string DriverDescription();

private:
    struct DrawItem;
    struct Batch;
    // Where meshes are seen from.
    struct Eye {
        glm::mat4 viewProjection{1.0f};
        glm::vec3 position{0.0f};
        glm::vec3 forward{0.0f, 0.0f, 1.0f};
    };

    explicit Renderer(const RendererSettings& settings);
    bool Build();
    // Draws into the frame target, leaving its resolved image bound; toWindow
    // composes the frame on the window's framebuffer where it can.
    bool DrawFrame(int width, int height, const RenderQuality& quality, bool toWindow);
    // model: the overlay model the renderers belong to, or nullptr for the scene's.
    void CollectMeshes(const std::vector<MeshRenderer*>& renderers, const Eye& eye,
                       const OverlayModel* model);
    void BuildBatches();
    // Sets the pass's uniforms on the variants it draws with (cheap
    // shadows, or none, take the one-comparison variant) and the state of
    // opaque drawing.
    void UseMeshPrograms(const Eye& eye, glm::vec3 lightDirection, const Light& light, bool shadows,
                         bool cheapShadows);
    void DrawBlended();
    void DrawOverlay(int width, int height, bool stretched);
    void DrawOverlayModel(const OverlayModel& model, int width, int height);
    void FitShadowMapSide(bool cheap);
    bool FitShadows(glm::vec3 lightDirection);
    void DrawShadowCasters(glm::vec3 lightDirection);
    void ClearScene(const CameraBackground* background);
    void DrawBackground(const CameraBackground* background);
    GlProgram& MeshProgram(bool cheapShadows, bool glossy) const;
    void DrawMeshes(const std::vector<Batch>& batches, bool blended);
    void FinishScene(bool stretched);

    RendererSettings mSettings;
    RenderStats mStats;
    std::unique_ptr<MeshCache> mMeshes;
    std::unique_ptr<TextureCache> mTextures;
    std::unique_ptr<FrameTarget> mTarget;
    std::unique_ptr<ShadowMap> mShadowMap;
    std::unique_ptr<OverlayRenderer> mOverlay;
    std::unique_ptr<OverlayLayer> mOverlayLayer;
    std::unique_ptr<ParticleRenderer> mParticles;
    // The mesh program's variants, by MeshVariant: cheap shadows or not,
    // glossy or not.
    std::array<std::unique_ptr<GlProgram>, 4> mMeshPrograms;
    bool mCheapShading = false; // the shadow variant this pass draws with
    std::unique_ptr<GlProgram> mDepthProgram;
    std::unique_ptr<GlProgram> mBackgroundProgram;
    std::unique_ptr<GlProgram> mFxaaProgram;
    std::unique_ptr<Light> mDefaultLight; // the look of a scene without a Light
    unsigned mInstanceBuffer = 0;
    unsigned mEmptyVertexArray = 0;
    std::vector<MeshRenderer*> mRenderers; // the ones this pass draws
    std::vector<DrawItem> mItems;
    std::vector<Batch> mOpaque;
    std::vector<Batch> mBlended;
    std::vector<Batch> mCasters;
    std::vector<RenderInstance> mInstances;
    QuadBatch mQuads;
    std::uint64_t mFrames = 0;
    // What the shadow map holds (sun direction, casters and their poses), to
    // redraw it only when that changes.
    std::vector<unsigned char> mShadowKey;
    std::vector<unsigned char> mNextShadowKey;
};

} // namespace rr
