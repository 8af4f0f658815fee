/*
 * Checks what canvases put into a QuadBatch for things that are not plain images: 3D models and
 * particle systems. A model is not a quad; it is recorded beside the quads with the index at which
 * it is to be drawn, its pixel rectangle and its clip. Particles become ordinary quads, placed
 * through the frame of the holder that carries UiParticles. The batch also lists the canvas roots,
 * from which Owns tells whether an object belongs to the overlay or to the world. Each build
 * starts from an empty batch, so state changed between two builds shows up in the second.
 */
#include "UiFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/ParticleSpriteAtlas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiModel.h"
#include "engine/ui/UiParticles.h"

#include <vector>

namespace rr {
namespace {

class UiLayerTest : public UiTest {
protected:
    QuadBatch Build() {
        QuadBatch batch;
        Canvas::BuildAllQuads(batch);
        return batch;
    }
    UiModel& Model(const std::string& name, glm::vec2 position, glm::vec2 size, Transform* parent = nullptr) {
        return Rect(name, position, size, parent).GetGameObject().AddComponent<UiModel>();
    }
};

TEST_F(UiLayerTest, AModelTakesItsPlaceInSiblingOrderAndItsRectInPixels) {
    Image& panel = Panel("Panel", {0, 0}, {600, 600});
    UiModel& model = Model("Model", {100, 50}, {300, 200}, &panel.GetTransform());
    Panel("Button", {0, -200}, {200, 100}, &panel.GetTransform());
    Screen::SetSize(540, 960); // scale 0.5

    const QuadBatch batch = Build();
    ASSERT_EQ(batch.quads.size(), 2u);
    ASSERT_EQ(batch.models.size(), 1u);
    const OverlayModel& drawn = batch.models[0];
    EXPECT_EQ(drawn.at, 1u) << "after the panel, before the button";
    EXPECT_EQ(drawn.root, &model.GetGameObject());
    // At scale 0.5 the screen centre is (270, 480) and the model's offset (100, 50) becomes (25 +
    // 25, 25), giving a centre of (320, 505). Half its size is 75 by 50 pixels, hence 245 to 395
    // and 455 to 555.
    EXPECT_EQ(drawn.min, glm::vec2(245, 455));
    EXPECT_EQ(drawn.max, glm::vec2(395, 555));
    EXPECT_FLOAT_EQ(drawn.zScale, 0.5f) << "depth in pixels like x and y";
    EXPECT_FALSE(drawn.clipped);
    EXPECT_EQ(batch.screenRoots, std::vector<const GameObject*>{&canvas->GetGameObject()});
}

TEST_F(UiLayerTest, HiddenFadedAndDisabledModelsAddNothingAndMasksClipThem) {
    UiModel& model = Model("Model", {0, 0}, {100, 100});
    model.GetGameObject().SetActive(false);
    EXPECT_TRUE(Build().models.empty()) << "inactive";
    model.GetGameObject().SetActive(true);
    model.SetOpacity(0.0f);
    EXPECT_TRUE(Build().models.empty()) << "transparent";
    model.SetOpacity(1.0f);
    model.SetEnabled(false);
    EXPECT_TRUE(Build().models.empty()) << "disabled";

    Image& list = Panel("List", {0, 0}, {200, 200});
    list.GetGameObject().AddComponent<RectMask>();
    // The model spans x 50 to 150 and the list ends at 100, so half of it sticks out. It is still
    // recorded, with the list's rectangle as its clip.
    Model("Clipped", {100, 0}, {100, 100}, &list.GetTransform());
    const QuadBatch batch = Build();
    // One, not two: the first model is still disabled from the steps above.
    ASSERT_EQ(batch.models.size(), 1u);
    EXPECT_TRUE(batch.models[0].clipped);
    EXPECT_EQ(batch.models[0].clipMin, At({-100, -100}));
    EXPECT_EQ(batch.models[0].clipMax, At({100, 100}));
}

TEST_F(UiLayerTest, EverythingUnderAnyCanvasIsTheOverlaysEvenWithTheCanvasOff) {
    // The crate carries no UI component itself and sits below the model, so ownership has to be
    // found through its ancestors.
    GameObject& crate =
        loop.GetScene().CreateGameObject("Crate", &Model("Model", {0, 0}, {10, 10}).GetTransform());
    GameObject& world = loop.GetScene().CreateGameObject("Car");
    const QuadBatch on = Build();
    EXPECT_TRUE(on.Owns(crate));
    EXPECT_FALSE(on.Owns(world));
    canvas->SetEnabled(false);
    // Switching the canvas off stops its drawing but does not hand its objects to the world.
    EXPECT_TRUE(Build().Owns(crate));
}

// A holder scaled by 100 at (200, 300): a particle unit is 100 canvas units.
class UiParticlesTest : public UiLayerTest {
protected:
    UiParticlesTest() {
        holder = &Rect("Confetti", {200, 300}, {0, 0});
        holder->GetTransform().SetLocalScale(glm::vec3(100.0f));
    }
    // Each range has equal ends and playOnAwake is off, so particles come only from Emit and move
    // predictably. A size of 0.2 in a holder scaled by 100 is 20 canvas units, and the lifetime of
    // 10 seconds outlasts the simulated time.
    ParticleSystem& System(bool worldSpace, GameObject& on) {
        ParticleSettings settings;
        settings.playOnAwake = false;
        settings.startSpeed = {1, 1};
        settings.startSize = {0.2f, 0.2f};
        settings.startLifetime = {10, 10};
        settings.worldSpace = worldSpace;
        settings.shape = {.type = EmitterShapeType::Cone, .radius = 0.0f, .angle = 0.0f}; // straight up
        return on.AddComponent<ParticleSystem>(settings);
    }

    // The centre of the only quad built.
    glm::vec2 DrawnAt() {
        const QuadBatch batch = Build();
        // EXPECT instead of ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. An empty batch gives (-1, -1) so that quads[0] is not read.
        EXPECT_EQ(batch.quads.size(), 1u);
        return batch.quads.empty() ? glm::vec2(-1) : (batch.quads[0].min + batch.quads[0].max) * 0.5f;
    }

    RectTransform* holder = nullptr;
};

// Within a hundredth of a pixel: the holder's frame goes through an inverse.
::testing::AssertionResult Near(glm::vec2 seen, glm::vec2 expected) {
    if (glm::all(glm::lessThan(glm::abs(seen - expected), glm::vec2(0.01f)))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << seen.x << ", " << seen.y << ") is not (" << expected.x << ", " << expected.y << ")";
}

TEST_F(UiParticlesTest, ParticlesAreSpriteQuadsInTheHoldersUnitsAndWorldOnesLiveInItsSpace) {
    GameObject& emitter = loop.GetScene().CreateGameObject("Emitter", &holder->GetTransform());
    // One unit along x is 100 canvas units, so the emitter sits at 200 + 100 = 300. Half a unit of
    // rise then lifts the particle from 300 to 350.
    emitter.GetTransform().SetLocalPosition({1, 0, 0});
    for (const bool worldSpace : {false, true}) {
        SCOPED_TRACE(worldSpace);
        ParticleSystem& system = System(worldSpace, emitter);
        // Added after the system, which it takes over on being enabled.
        holder->GetGameObject().AddComponent<UiParticles>();
        EXPECT_EQ(system.space, &holder->GetGameObject()) << "adopted when enabled";
        system.Emit(1);
        system.Simulate(0.5f); // half a unit up the emitter's +y

        const QuadBatch batch = Build();
        ASSERT_EQ(batch.quads.size(), 1u);
        const Quad& quad = batch.quads[0];
        EXPECT_TRUE(Near((quad.min + quad.max) * 0.5f, At({300, 350})));
        EXPECT_FLOAT_EQ(quad.max.x - quad.min.x, 20.0f);
        EXPECT_FLOAT_EQ(quad.max.y - quad.min.y, 20.0f);
        EXPECT_EQ(quad.texture, ParticleSpriteAtlas::Texture()) << "drawn as the sprite, a soft disc";
        EXPECT_TRUE(quad.alphaTexture);
        EXPECT_EQ(quad.uvMin, ParticleSpriteAtlas::CellOf(ParticleSprite::Soft).uvMin);
        EXPECT_TRUE(batch.Owns(emitter));

        emitter.GetTransform().SetLocalPosition({2, 0, 0});
        // The emitter moves after the particle was emitted: a local particle follows it to 200 + 2
        // * 100 = 400, a world-space one stays at 300.
        EXPECT_TRUE(Near(DrawnAt(), At({worldSpace ? 300.0f : 400.0f, 350.0f})))
            << "world-space particles stay put in the holder while the emitter moves";
        emitter.GetTransform().SetLocalPosition({1, 0, 0});
        // Both components go before the second pass; a system left over would add its own quad and
        // break the checks for exactly one.
        loop.GetScene().Destroy(system);
        loop.GetScene().Destroy(*holder->GetComponent<UiParticles>());
        loop.RunFrames(1);
    }
}

// Paper strips: twice as wide as tall, turning at 90 degrees a second and
// tumbling a full turn a second: a fifth of a turn shows them foreshortened,
// half a turn their darker back.
TEST_F(UiParticlesTest, ConfettiStripsSpinTumbleAndShowTheirBack) {
    ParticleSystem& system = System(false, holder->GetGameObject());
    system.settings.sprite = ParticleSprite::Square;
    // The width stays at 0.2 * 100 = 20, and an aspect of 0.5 makes the height 10.
    system.settings.aspect = 0.5f;
    system.settings.startSpeed = {0, 0};
    system.settings.spinSpeed = {90, 90};
    system.settings.flipSpeed = {1, 1};
    holder->GetGameObject().AddComponent<UiParticles>();
    system.Emit(1);
    ASSERT_EQ(system.Particles().size(), 1u);
    const float startFlip = system.Particles()[0].flip;
    // flip counts turns and advances by one a second, so running the remaining 1 - startFlip
    // seconds completes the turn. With a start of 0.3 that is 0.7 seconds.
    system.Simulate(1.0f - startFlip); // to the moment it faces the viewer

    struct Step {
        float seconds;
        float height; // pixels; the width stays 20
        float shade;
    };
    // The steps add up, as each one simulates on from the last. After 0.2 and 0.3 seconds the
    // strip is half a turn round, where it has its full height again but shows the darker side.
    const std::vector<Step> steps{
        {0.0f, 10.0f, 1.0f},
        {0.2f, 3.09f, 1.0f}, // cos(72 degrees) of its height
        {0.3f, 10.0f, 0.72f},
    };
    // Read after the strip was brought to face the viewer, because it spun during that time too.
    // The particle keeps degrees while the quad has radians.
    float turned = glm::radians(system.Particles()[0].rotation);
    for (const Step& step : steps) {
        system.Simulate(step.seconds);
        turned += glm::radians(90.0f * step.seconds);
        SCOPED_TRACE(turned);
        const QuadBatch batch = Build();
        ASSERT_EQ(batch.quads.size(), 1u);
        const Quad& quad = batch.quads[0];
        EXPECT_NEAR(quad.rotation, turned, 1e-3f);
        EXPECT_NEAR(quad.max.x - quad.min.x, 20.0f, 1e-3f);
        EXPECT_NEAR(quad.max.y - quad.min.y, step.height, 0.05f);
        EXPECT_NEAR(quad.colour.r, step.shade, 1e-3f);
        EXPECT_EQ(quad.uvMin, ParticleSpriteAtlas::CellOf(ParticleSprite::Square).uvMin);
    }
}

} // namespace
} // namespace rr
