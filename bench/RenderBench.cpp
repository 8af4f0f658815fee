// Frame cost of the renderer on a full lot: a 15x25 ground with about 80
// movers of the three car lengths, a dozen pedestrians and cones, the sun's soft shadows, smooth edges
// (the renderer's automatic choice: FXAA on llvmpipe; MSAA 4x as a variant), drawn
// offscreen (SDL's offscreen driver + EGL) at the window's default size and at
// a phone's full size.
//
// Reported per frame: wall time (the benchmark's time, with glFinish so the
// GPU work is in it), `fps`, `main_cpu_ms` (the main thread: scene walk,
// batching, GL submission) and `process_cpu_ms` (every thread, so on Mesa's
// llvmpipe also the rasteriser's). Set RR_RENDER_BENCH_PNG=DIR to also write
// each scene's first frame to DIR for a look.

#include "engine/app/FrameLoop.h"
#include "engine/app/Window.h"
#include "engine/render/CameraBackground.h"
#include "engine/render/Light.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/internal/Gl.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Screen.h"
#include "game/content/CarModels.h"
#include "game/content/PedestrianModels.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <vector>

namespace {

using namespace rr;

constexpr int kLotWidth = 15;  // cells along x
constexpr int kLotLength = 25; // cells along z
constexpr int kMovers = 80;

// Bevelled boxes (about 100 triangles each), the procedural cars (about
// 420), or the cars casting their shadows from CarModels' shadow boxes.
enum class Movers { Boxes, Cars, CarsBoxShadows };

double CpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Pastel paints, as the game's skins use.
constexpr std::array<glm::vec4, 6> kPaints = {
    glm::vec4(0.96f, 0.45f, 0.42f, 1), glm::vec4(0.40f, 0.68f, 0.96f, 1), glm::vec4(0.99f, 0.80f, 0.35f, 1),
    glm::vec4(0.50f, 0.82f, 0.55f, 1), glm::vec4(0.74f, 0.56f, 0.92f, 1), glm::vec4(0.98f, 0.62f, 0.78f, 1),
};

// Returns one of the movers.
GameObject& BuildLot(Scene& scene, Movers movers) {
    GameObject& camera = scene.CreateGameObject("Main Camera");
    camera.SetTag(std::string(Camera::kMainCameraTag));
    camera.GetTransform().SetPosition({0.0f, 31.0f, -14.5f});
    camera.GetTransform().SetEulerAngles({66.0f, 0.0f, 0.0f});
    CameraBackground& sky = camera.AddComponent<CameraBackground>(glm::vec3(0.55f, 0.80f, 0.97f));
    sky.gradient = true;
    sky.bottomColour = {0.85f, 0.94f, 1.0f};
    camera.AddComponent<Camera>().fieldOfView = 50.0f;

    GameObject& sun = scene.CreateGameObject("Sun");
    sun.GetTransform().SetEulerAngles({55.0f, 35.0f, 0.0f});
    sun.AddComponent<Light>();

    const auto flat = [&scene](const char* name, glm::vec2 size, float y, glm::vec4 colour) {
        GameObject& object = scene.CreateGameObject(name);
        object.GetTransform().SetPosition({0.0f, y, 0.0f});
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>(
            std::make_shared<MeshData>(MeshLibrary::RoundedSlab(size, 0.6f, 0.1f, 4, colour)), Material{});
        renderer.castShadows = false;
        renderer.material.gloss = 0.0f;
    };
    flat("Grass", {60.0f, 80.0f}, -0.12f, {0.62f, 0.85f, 0.55f, 1});
    flat("Road", {kLotWidth + 5.0f, kLotLength + 5.0f}, -0.05f, {0.55f, 0.58f, 0.66f, 1});
    flat("Lot", {static_cast<float>(kLotWidth), static_cast<float>(kLotLength)}, 0.0f,
         {0.93f, 0.90f, 0.84f, 1});

    // Movers of lengths 2, 3 and 4 cells, filling columns of the lot.
    const std::array<CarModels::CarLength, 3> lengths = {
        CarModels::CarLength::Short, CarModels::CarLength::Medium, CarModels::CarLength::Long};
    std::array<std::shared_ptr<const MeshData>, 3 * kPaints.size()> meshes;
    std::array<std::shared_ptr<const MeshData>, 3> shadowBoxes;
    const bool cars = movers != Movers::Boxes;
    for (std::size_t l = 0; l < lengths.size(); ++l) {
        const glm::vec2 footprint = CarModels::Footprint(lengths[l]);
        for (std::size_t p = 0; p < kPaints.size(); ++p) {
            meshes[l * kPaints.size() + p] =
                cars ? std::make_shared<MeshData>(
                           CarModels::BuildCar(lengths[l], CarModels::CarColours{.body = kPaints[p]}))
                     : std::make_shared<MeshData>(
                           MeshLibrary::BevelledBox({footprint.x, 0.7f, footprint.y}, 0.12f, 2, kPaints[p]));
        }
        shadowBoxes[l] = std::make_shared<MeshData>(CarModels::BuildCarShadow(lengths[l]));
    }
    GameObject* first = nullptr;
    int placed = 0;
    for (int column = 0; column < kLotWidth && placed < kMovers; ++column) {
        int cell = column % 3; // stagger the columns
        for (int turn = column; placed < kMovers; ++turn) {
            const std::size_t l = static_cast<std::size_t>(turn % 3);
            const int cells = static_cast<int>(lengths[l]);
            if (cell + cells > kLotLength) {
                break;
            }
            GameObject& mover = scene.CreateGameObject("Mover");
            first = first != nullptr ? first : &mover;
            const float x = static_cast<float>(column) - kLotWidth * 0.5f + 0.5f;
            const float z = static_cast<float>(cell) + cells * 0.5f - kLotLength * 0.5f;
            mover.GetTransform().SetPosition({x, cars ? 0.0f : 0.35f, z});
            mover.GetTransform().SetEulerAngles({0.0f, (placed % 2) ? 0.0f : 180.0f, 0.0f});
            MeshRenderer& renderer = mover.AddComponent<MeshRenderer>(
                meshes[l * kPaints.size() + static_cast<std::size_t>(placed) % kPaints.size()], Material{});
            if (movers == Movers::CarsBoxShadows) {
                renderer.shadowMesh = shadowBoxes[l];
            }
            cell += cells + 1;
            ++placed;
        }
    }
    // Pedestrians on the road round the lot, and cones at its corners.
    const auto person = std::make_shared<const MeshData>(PedestrianModels::BuildPedestrian());
    const auto personShadow = std::make_shared<const MeshData>(PedestrianModels::BuildPedestrianShadow());
    ModelBuilder coneModel;
    coneModel.Add(MeshLibrary::Cone(0.28f, 0.8f, 12, true, {0.98f, 0.50f, 0.15f, 1.0f}),
                  {.position = {0, 0.4f, 0}});
    const auto cone = std::make_shared<const MeshData>(coneModel.Build());
    for (int i = 0; i < 12; ++i) {
        GameObject& walker = scene.CreateGameObject(i < 8 ? "Pedestrian" : "Cone");
        const float side = (i % 2) ? 1.0f : -1.0f;
        const float along = static_cast<float>(i / 2 % 4) * 6.0f - 9.0f;
        walker.GetTransform().SetPosition({side * (kLotWidth * 0.5f + 1.0f), 0.0f, along});
        MeshRenderer& renderer = walker.AddComponent<MeshRenderer>(i < 8 ? person : cone, Material{});
        if (movers == Movers::CarsBoxShadows && i < 8) {
            renderer.shadowMesh = personShadow;
        }
    }
    return *first;
}

// A HUD holding still over the lot, as the game's is most of the time: a top
// bar of two counters, a row of four round buttons, a bottom row of three and
// a banner, each with its shadow and outline, and labels of outlined text
// (eight offset copies under every glyph), in the 540-wide layout scaled to
// the frame.
std::vector<Quad> HudQuads(int width, int height) {
    const float k = static_cast<float>(width) / 540.0f;
    const float top = static_cast<float>(height);
    std::vector<Quad> quads;
    const auto button = [&](glm::vec2 min, glm::vec2 size, glm::vec4 colour) {
        quads.push_back({.min = min * k,
                         .max = (min + size) * k,
                         .colour = colour,
                         .cornerRadius = 14.0f * k,
                         .outlineWidth = 3.0f * k,
                         .outlineColour = {1, 1, 1, 1},
                         .shadowSize = 6.0f * k,
                         .shadowColour = {0, 0, 0, 0.3f},
                         .shadowOffset = glm::vec2(0.0f, -4.0f * k)});
    };
    const auto label = [&](glm::vec2 at, int glyphs, float size) {
        for (int copy = 0; copy < 9; ++copy) {
            const glm::vec2 offset = copy == 8
                                         ? glm::vec2(0.0f)
                                         : glm::vec2(std::cos(copy * 0.785f), std::sin(copy * 0.785f)) * 2.0f;
            for (int glyph = 0; glyph < glyphs; ++glyph) {
                const glm::vec2 min = at + glm::vec2(static_cast<float>(glyph) * size * 0.6f, 0.0f) + offset;
                quads.push_back({.min = min * k,
                                 .max = (min + glm::vec2(size * 0.55f, size)) * k,
                                 .colour = copy == 8 ? glm::vec4(1.0f) : glm::vec4(0.2f, 0.2f, 0.2f, 1.0f)});
            }
        }
    };
    const float row = top / k;
    button({45, row - 90}, {180, 52}, {0.3f, 0.4f, 0.3f, 0.8f});
    button({265, row - 90}, {140, 52}, {0.3f, 0.4f, 0.3f, 0.8f});
    label({150, row - 80}, 1, 32);
    label({330, row - 80}, 1, 32);
    label({175, row - 175}, 7, 48);
    for (int i = 0; i < 4; ++i) {
        button({58.0f + 120.0f * static_cast<float>(i), row - 300}, {64, 64}, {0.95f, 0.55f, 0.2f, 1});
        label({58.0f + 120.0f * static_cast<float>(i), row - 335}, 5, 22);
    }
    for (int i = 0; i < 3; ++i) {
        button({145.0f + 140.0f * static_cast<float>(i), 120}, {84, 84}, {0.3f, 0.55f, 0.95f, 1});
        label({150.0f + 140.0f * static_cast<float>(i), 85}, 5, 22);
    }
    button({30, 5}, {480, 60}, {1.0f, 0.96f, 0.88f, 1});
    label({170, 20}, 13, 26);
    return quads;
}

// The renderer: as the game gets it (automatic antialiasing: FXAA here),
// with MSAA 4x instead, or without shadows.
enum class Variant { Full, Msaa, NoShadows };

// A lot at rest reuses last frame's shadow map; one car nudged every frame
// (as while a car drives out) makes it redraw the map each frame.
enum class Motion { Still, OneMoving };

struct Offscreen {
    std::unique_ptr<Window> window;
    std::array<std::unique_ptr<Renderer>, 3> renderers; // by Variant
};

Offscreen& Context() {
    static Offscreen offscreen = [] {
        Offscreen made;
        std::string error;
        made.window =
            Window::Open({.title = "render bench", .width = 1080, .height = 1920, .offscreen = true}, error);
        if (!made.window) {
            std::cerr << "render_bench: " << error << "\n";
            return made;
        }
        made.renderers[0] = Renderer::Create();
        made.renderers[1] = Renderer::Create({.antialiasing = Antialiasing::Msaa});
        made.renderers[2] = Renderer::Create({.shadowMapSize = 0});
        std::cerr << "render_bench: " << Renderer::DriverDescription() << "\n";
        return made;
    }();
    return offscreen;
}

void BM_RenderLot(benchmark::State& state, const char* name, Movers movers, int width, int height,
                  Motion motion, Variant variant = Variant::Full, RenderQuality quality = {},
                  bool hud = false) {
    Offscreen& offscreen = Context();
    if (!offscreen.renderers[static_cast<std::size_t>(variant)]) {
        state.SkipWithError("no offscreen OpenGL context (needs EGL and Mesa)");
        return;
    }
    Screen::SetSize(width, height);
    FrameLoop loop;
    Transform& nudged = BuildLot(loop.GetScene(), movers).GetTransform();
    const std::vector<Quad> quads = hud ? HudQuads(width, height) : std::vector<Quad>{};
    Renderer::SetOverlay([&quads](QuadBatch& batch) { batch.quads = quads; });
    Renderer& renderer = *offscreen.renderers[static_cast<std::size_t>(variant)];
    renderer.Render(width, height); // uploads meshes, sizes buffers
    glFinish();
    if (const char* folder = std::getenv("RR_RENDER_BENCH_PNG");
        folder != nullptr && variant == Variant::Full && motion == Motion::Still) {
        std::string error;
        const std::string file = std::string(folder) + "/render_bench_" + name + ".png";
        if (!renderer.RenderToBitmap(width, height).WritePng(file, error)) {
            std::cerr << "render_bench: " << error << "\n";
        }
    }

    double mainCpu = 0.0;
    double processCpu = 0.0;
    float step = 0.01f;
    for (auto _ : state) {
        if (motion == Motion::OneMoving) {
            nudged.Translate({step, 0.0f, 0.0f});
            step = -step;
        }
        const double mainStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double processStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        renderer.Render(width, height, quality);
        glFinish();
        mainCpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainStart;
        processCpu += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["main_cpu_ms"] = mainCpu * 1000.0 / frames;
    state.counters["process_cpu_ms"] = processCpu * 1000.0 / frames;
    state.counters["draw_calls"] = renderer.LastStats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.LastStats().triangles);
    state.counters["meshes"] = renderer.LastStats().meshes;
    state.counters["shadow_map_kept"] = renderer.LastStats().shadowMapReused ? 1 : 0;
    state.counters["quads"] = renderer.LastStats().quads;
    state.counters["overlay_kept"] = renderer.LastStats().overlayReused ? 1 : 0;
    Renderer::SetOverlay({});
}

BENCHMARK_CAPTURE(BM_RenderLot, boxes_540x960, "boxes_540x960", Movers::Boxes, 540, 960, Motion::Still)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderLot, boxes_540x960_moving, "boxes_540x960_moving", Movers::Boxes, 540, 960,
                  Motion::OneMoving)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderLot, boxes_1080x1920, "boxes_1080x1920", Movers::Boxes, 1080, 1920, Motion::Still)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderLot, boxes_1080x1920_moving, "boxes_1080x1920_moving", Movers::Boxes, 1080, 1920,
                  Motion::OneMoving)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderLot, cars_540x960, "cars_540x960", Movers::Cars, 540, 960, Motion::Still)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderLot, cars_540x960_moving, "cars_540x960_moving", Movers::Cars, 540, 960,
                  Motion::OneMoving)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderLot, cars_1080x1920, "cars_1080x1920", Movers::Cars, 1080, 1920, Motion::Still)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderLot, cars_1080x1920_moving, "cars_1080x1920_moving", Movers::Cars, 1080, 1920,
                  Motion::OneMoving)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderLot, cars_box_shadows_540x960_moving, "cars_box_shadows_540x960_moving",
                  Movers::CarsBoxShadows, 540, 960, Motion::OneMoving)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderLot, cars_box_shadows_1080x1920_moving, "cars_box_shadows_1080x1920_moving",
                  Movers::CarsBoxShadows, 1080, 1920, Motion::OneMoving)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderLot, cars_1080x1920_moving_msaa, "cars_1080x1920_moving_msaa", Movers::Cars, 1080,
                  1920, Motion::OneMoving, Variant::Msaa)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// What the window's governor steps down to on a small machine.
BENCHMARK_CAPTURE(BM_RenderLot, cars_540x960_moving_cheap_shadows, "cars_540x960_moving_cheap_shadows",
                  Movers::Cars, 540, 960, Motion::OneMoving, Variant::Full, RenderQuality{1.0f, true})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderLot, cars_540x960_moving_scale_0_7, "cars_540x960_moving_scale_0_7", Movers::Cars,
                  540, 960, Motion::OneMoving, Variant::Full, RenderQuality{0.7f, true})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderLot, cars_540x960_moving_scale_0_5, "cars_540x960_moving_scale_0_5", Movers::Cars,
                  540, 960, Motion::OneMoving, Variant::Full, RenderQuality{0.5f, true})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderLot, cars_1080x1920_moving_scale_0_7, "cars_1080x1920_moving_scale_0_7",
                  Movers::Cars, 1080, 1920, Motion::OneMoving, Variant::Full, RenderQuality{0.7f, true})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderLot, cars_1080x1920_moving_scale_0_5, "cars_1080x1920_moving_scale_0_5",
                  Movers::Cars, 1080, 1920, Motion::OneMoving, Variant::Full, RenderQuality{0.5f, true})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// With a HUD that holds still: drawn quad by quad at full scale, kept in the
// overlay's layer below it.
BENCHMARK_CAPTURE(BM_RenderLot, cars_1080x1920_moving_hud, "cars_1080x1920_moving_hud", Movers::Cars, 1080,
                  1920, Motion::OneMoving, Variant::Full, RenderQuality{}, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderLot, cars_540x960_moving_scale_0_5_hud, "cars_540x960_moving_scale_0_5_hud",
                  Movers::Cars, 540, 960, Motion::OneMoving, Variant::Full, RenderQuality{0.5f, true}, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderLot, cars_1080x1920_moving_scale_0_3_hud, "cars_1080x1920_moving_scale_0_3_hud",
                  Movers::Cars, 1080, 1920, Motion::OneMoving, Variant::Full, RenderQuality{0.3f, true}, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderLot, cars_1080x1920_moving_scale_0_3, "cars_1080x1920_moving_scale_0_3",
                  Movers::Cars, 1080, 1920, Motion::OneMoving, Variant::Full, RenderQuality{0.3f, true})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RenderLot, cars_1080x1920_no_shadows, "cars_1080x1920_no_shadows", Movers::Cars, 1080,
                  1920, Motion::Still, Variant::NoShadows)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
