#pragma once

#include "engine/render/ParticleSprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <utility>
#include <vector>

namespace rr {

// A small CPU particle system: coin bursts, car trails, confetti, sparkles.
//
// Design note. A system runs cycles of `duration` seconds (one, or forever
// when looping); while a cycle runs it emits at `emissionRate` per second,
// `emissionRateOverDistance` per world unit its object moves, and each burst
// once when the cycle's clock passes the burst's time. Particles emitted
// between two frames are placed and aged as of the moment they were due
// (and, in world space, where the emitter was at that moment), so a trail
// behind a fast car stays even instead of clumping once per frame. Every
// random draw goes through rr::Random in a fixed order, so a seeded run
// repeats exactly. Particles are kept oldest first; expired ones are removed
// in place, keeping that order for the renderer.
//
// State: Play starts a cycle (emitting); Stop ends emission at once, and the
// particles already out live on unless cleared. IsPlaying is true from Play
// until Stop, or until a finished one-shot run has lost its last particle.
// Child systems (on descendant objects active in the hierarchy) follow the
// parent's Play, Stop and Clear unless withChildren is false.

// A value drawn uniformly between min and max (both included); no draw when equal.
struct FloatRange {
    float min = 1.0f;
    float max = 1.0f;

    float Draw() const;
};

// A colour picked from the palette when it is not empty; otherwise a blend
// between min and max by one uniform draw (none when they are equal).
struct ColourRange {
    glm::vec4 min{1.0f};
    glm::vec4 max{1.0f};
    std::vector<glm::vec4> palette;

    glm::vec4 Draw() const;
};

struct ColourKey {
    float time; // in [0, 1] of a particle's life
    glm::vec4 colour;
};

// Piecewise linear over life, keys in increasing time; held flat before the
// first key and after the last; white when empty.
struct ColourGradient {
    std::vector<ColourKey> keys;

    glm::vec4 Evaluate(float time) const;
};

struct CurveKey {
    float time; // in [0, 1] of a particle's life
    float value;
};

// Piecewise linear over life, keys in increasing time; held flat outside
// them; 1 when empty.
struct FloatCurve {
    std::vector<CurveKey> keys;

    float Evaluate(float time) const;
};

struct ParticleBurst {
    float time = 0.0f; // seconds into the cycle, in [0, duration]
    int count = 1;
};

enum class EmitterShapeType {
    Point,  // from the origin, in every direction
    Sphere, // from inside a ball of `radius`, outwards from its centre
    Cone,   // from a disc of `radius` in the xz plane, up +y, spreading out to `angle` at the rim
    Box,    // from inside a box of `boxSize`, up +y
};

// Where particles start and which way they fly, in the system's own space:
// rotate the object to aim a cone or a box.
struct EmitterShape {
    EmitterShapeType type = EmitterShapeType::Point;
    float radius = 0.5f;          // Sphere, Cone (0: a point with the cone's spread)
    float angle = 25.0f;          // Cone: degrees from +y at the rim, in [0, 90]
    glm::vec3 boxSize{1.0f};      // Box
    bool randomDirection = false; // fly in a random direction whatever the shape
    glm::vec3 offset{0.0f};       // where the shape's centre sits (a trail's height above the ground)
};

// Set-up of one system; a template's clone copies it.
struct ParticleSettings {
    float duration = 1.0f; // seconds of one emission cycle, > 0
    bool looping = false;
    bool playOnAwake = true; // Play(false) each time the component becomes enabled

    FloatRange startLifetime{1.0f, 1.0f}; // seconds
    FloatRange startSpeed{1.0f, 1.0f};    // units per second along the shape's direction
    FloatRange startSize{0.1f, 0.1f};     // diameter in units
    ColourRange startColour;

    float gravityModifier = 0.0f; // times 9.81 units/s^2 down the world's -y
    float drag = 0.0f;            // velocity lost per second, as a rate: v *= exp(-drag * dt)

    float emissionRate = 0.0f;             // particles per second while a cycle runs
    float emissionRateOverDistance = 0.0f; // particles per world unit the object moves while a cycle runs
    std::vector<ParticleBurst> bursts;
    EmitterShape shape;

    // World space: particles stay where they were emitted when the object moves
    // (trails). Local: they move with it, positions relative to its Transform.
    bool worldSpace = false;

    ParticleSprite sprite = ParticleSprite::Soft; // what each particle is drawn as in the scene
    float aspect = 1.0f;                          // the sprite's height over its width (0.5: a paper strip)
    FloatRange startRotation{0.0f, 0.0f};         // degrees, the sprite turned in its own plane
    FloatRange spinSpeed{0.0f, 0.0f};             // degrees per second in that plane (negative: clockwise)
    // Turns per second about the sprite's own width: it narrows to an edge and
    // opens again, its back shaded, as a coin or a paper flake tumbles.
    FloatRange flipSpeed{0.0f, 0.0f};
    // Side-to-side sway along the space's x, in units, in step with the flip:
    // tumbling paper glides one way, then the other, as it falls.
    float flutter = 0.0f;
    ColourGradient colourOverLife; // multiplies the start colour
    FloatCurve sizeOverLife;       // multiplies the start size
    int maxParticles = 1000;       // emission beyond this many live particles is dropped
};

struct Particle {
    glm::vec3 position; // world space if worldSpace, else local to the system's Transform
    glm::vec3 velocity; // in the same space
    glm::vec4 colour;
    float size;
    float age;              // seconds since emission
    float lifetime;         // seconds; the particle is removed once age reaches it
    float rotation = 0.0f;  // degrees in the sprite's plane
    float spin = 0.0f;      // degrees per second
    float flip = 0.0f;      // turns about the sprite's width: whole and half turns face the viewer
    float flipSpeed = 0.0f; // turns per second
};

// How one particle is drawn: its sprite quad's half extents (units), its turn
// in the viewer's plane (radians, anticlockwise) and the shade its colour
// takes (1 face on, darker while its back shows). Both the scene's and the
// UI's particle drawing use it, so a flake looks the same in either.
struct ParticleFace {
    glm::vec2 halfSize;
    float rotation;
    float shade;
};
ParticleFace FaceOf(const Particle& particle, const ParticleSettings& settings);

class ParticleSystem final : public ComponentOf<ParticleSystem> {
public:
    static constexpr float kGravity = 9.81f;

    ParticleSettings settings;
    // The frame the system treats as the world when set: a world-space
    // system's particles live in this object's space, and gravity pulls down
    // its -y. A UI layer sets it (a canvas's world is screen pixels, but
    // particles count in the layer's own units); not copied by a clone.
    Ref<GameObject> space;

    ParticleSystem() = default;
    // Settings given up front, so that playOnAwake sees them when AddComponent enables it.
    explicit ParticleSystem(ParticleSettings initial) : settings(std::move(initial)) {}
    // Copies the settings only: a clone starts stopped, with no particles.
    ParticleSystem(const ParticleSystem& other) : ComponentOf(other), settings(other.settings) {}

    // Starts a cycle from time 0 unless one is already emitting; live
    // particles carry on. Main thread, any phase.
    void Play(bool withChildren = true);
    // Ends emission now; live particles run out their lives, or vanish with clear.
    void Stop(bool withChildren = true, bool clear = false);
    // Removes every live particle; emission state is untouched.
    void Clear(bool withChildren = true);
    // Emits count particles now, at age 0, whether or not the system plays
    // (still capped by maxParticles).
    void Emit(int count);

    bool IsPlaying() const { return mPlaying; }
    bool IsEmitting() const { return mEmitting; }
    // Emitting, or particles still live (here, or on a child system).
    bool IsAlive(bool withChildren = true) const;
    // Seconds into the current cycle.
    float PlaybackTime() const { return mTime; }

    // Live particles, oldest first; valid until the next Simulate, Emit or Clear.
    const std::vector<Particle>& Particles() const { return mParticles; }
    // From where the particles' positions are given to the scene's world: the
    // object's Transform for a local-space system, else the space's (or none).
    glm::mat4 SpaceToWorld() const;

    // Advances the system by deltaTime game seconds: ages, moves and removes
    // particles, then emits what falls due. Update calls it with
    // Time::DeltaTime(); tools and tests may call it directly.
    void Simulate(float deltaTime);

    void OnEnable() override;
    // Stops and clears this system (a pooled effect comes back empty).
    void OnDisable() override;
    void Update() override;

private:
    struct Start {
        glm::vec4 colour;
        float size;
    };
    // Seconds since the particle left: turns its sprite and sways it with its flip.
    void Tumble(Particle& particle, float deltaTime) const;
    struct Emitter; // the object's pose for one Simulate

    std::vector<ParticleSystem*> Family(bool withChildren);
    // The object's pose and rotation in the frame that counts as the world.
    glm::mat4 PoseInWorld() const;
    glm::quat RotationInWorld() const;
    void Begin();
    void RunCycles(float deltaTime, const Emitter& emitter);
    // Emits count particles due `moment` seconds into a frame of deltaTime.
    void EmitAt(int count, float moment, float deltaTime, const Emitter& emitter);
    void Advance(Particle& particle, const Start& start, float deltaTime, const glm::vec3& gravity,
                 float keep) const;

    std::vector<Particle> mParticles;
    std::vector<Start> mStarts; // parallel to mParticles
    float mTime = 0.0f;
    float mRateDebt = 0.0f;     // fraction of a particle owed to emissionRate
    float mDistanceDebt = 0.0f; // same for emissionRateOverDistance
    glm::vec3 mLastPosition{0.0f};
    bool mHasLastPosition = false;
    bool mPlaying = false;
    bool mEmitting = false;
};

} // namespace rr
