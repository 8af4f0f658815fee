/*
 * Simulates sprite particles on the CPU, from emission to expiry. Simulate ages and moves the live
 * ones first, then emits what the frame owes: RunCycles handles bursts and the time rate, and
 * Simulate itself handles distance travelled. Both go through EmitAt, which runs each newcomer
 * through the same Advance for the rest of the frame. mParticles and mStarts are parallel, so an
 * entry added, moved or dropped in one must be treated alike in the other. Begin resets the clock
 * and the debts for cycles, while Emit works without it.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/timing/Time.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace rr {
namespace {

// An edge-on flake still shows a sliver, as a real one glints.
constexpr float kThinnest = 0.12f;
constexpr float kBackShade = 0.72f;

// A cycle shorter than this would spin the emission loop for nothing.
constexpr float kMinimumDuration = 1e-3f;
// A cycle counts as finished this close to its end: 1/60 s frames summed in
// float fall a hair short of whole seconds.
constexpr float kCycleTolerance = 1e-5f;

// Uniform over the sphere: equal bands of height hold equal area, so a uniform y does not crowd
// the poles. A y of 0.6 leaves a horizontal length of 0.8. The max keeps rounding from handing
// sqrt a negative number.
glm::vec3 RandomDirection() {
    const float y = Random::Range(-1.0f, 1.0f);
    const float around = Random::Range(0.0f, glm::two_pi<float>());
    const float flat = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {flat * std::sin(around), y, flat * std::cos(around)};
}

// A direction tilted from +y by `tilt` radians towards the heading `around`.
glm::vec3 Tilted(float tilt, float around) {
    return {std::sin(tilt) * std::sin(around), std::cos(tilt), std::sin(tilt) * std::cos(around)};
}

struct ShapeSample {
    glm::vec3 position;
    glm::vec3 direction;
};

ShapeSample SampleShape(const EmitterShape& shape) {
    ShapeSample sample{glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f)};
    switch (shape.type) {
    case EmitterShapeType::Point:
        sample.direction = RandomDirection();
        break;
    case EmitterShapeType::Sphere: {
        const glm::vec3 direction = RandomDirection();
        // Volume grows with the cube of the radius, so the cube root spreads particles evenly
        // through the ball: a draw of 0.125 lands at half the radius. Without it they would crowd
        // the centre.
        sample.position = direction * (shape.radius * std::cbrt(Random::Value()));
        sample.direction = direction;
        break;
    }
    case EmitterShapeType::Cone: {
        const float rim = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f));
        const float around = Random::Range(0.0f, glm::two_pi<float>());
        if (shape.radius > 0.0f) {
            // Uniform over the disc; the spread grows with the distance from
            // the centre, as a nozzle fans out.
            const float reach = std::sqrt(Random::Value());
            // With a radius of 2, an angle of 30 and a draw of 0.25, reach is 0.5: the particle
            // starts 1 unit out and tilts 15 degrees.
            sample.position = shape.radius * reach * glm::vec3(std::sin(around), 0.0f, std::cos(around));
            sample.direction = Tilted(rim * reach, around);
        } else {
            // Uniform over the cap of directions within the rim angle.
            const float cosTilt = Random::Range(std::cos(rim), 1.0f);
            // Drawing the cosine rather than the angle gives equal areas of the cap equal chances.
            // The clamp keeps rounding from pushing acos outside its domain, which would give NaN.
            sample.direction = Tilted(std::acos(std::clamp(cosTilt, -1.0f, 1.0f)), around);
        }
        break;
    }
    case EmitterShapeType::Box: {
        const float x = Random::Range(-0.5f, 0.5f);
        const float y = Random::Range(-0.5f, 0.5f);
        const float z = Random::Range(-0.5f, 0.5f);
        sample.position = glm::vec3(x, y, z) * shape.boxSize;
        break;
    }
    }
    // Replaces the direction only after the shape has made its own draws, so switching this on
    // adds draws to a seeded run and leaves this particle's position as it was.
    if (shape.randomDirection) {
        sample.direction = RandomDirection();
    }
    sample.position += shape.offset;
    return sample;
}

// Piecewise linear through keys in increasing time, held flat outside them.
// Kept here, visible to the particle loop, so it inlines there: returned
// through a call, the vec4 costs a store-forwarding stall per particle.
inline glm::vec4 Sample(const std::vector<ColourKey>& keys, float time) {
    if (keys.empty()) {
        return glm::vec4(1.0f);
    }
    if (time <= keys.front().time) {
        return keys.front().colour;
    }
    // The first key later than time closes the segment. Since time is at or past the key before
    // it, the divisor is above zero even when two keys share a time; such a pair makes a step, and
    // the later key wins at that instant.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time < keys[i].time) {
            const ColourKey& a = keys[i - 1];
            const ColourKey& b = keys[i];
            return glm::mix(a.colour, b.colour, (time - a.time) / (b.time - a.time));
        }
    }
    return keys.back().colour;
}

// Same rules as the colour version: keys (0, 1) and (1, 0) sampled at 0.25 give 0.75.
inline float Sample(const std::vector<CurveKey>& keys, float time) {
    if (keys.empty()) {
        return 1.0f;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time < keys[i].time) {
            const CurveKey& a = keys[i - 1];
            const CurveKey& b = keys[i];
            return a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time);
        }
    }
    return keys.back().value;
}

} // namespace

float FloatRange::Draw() const {
    // Skipping the draw matters to seeded runs: widening a constant range uses one more number and
    // shifts every value drawn after it.
    return min == max ? min : Random::Range(min, max);
}

glm::vec4 ColourRange::Draw() const {
    if (!palette.empty()) {
        // The index needs the integer Range to stop short of its upper bound: with three colours
        // it must give 0, 1 or 2.
        return palette[static_cast<std::size_t>(Random::Range(0, static_cast<int>(palette.size())))];
    }
    // One draw blends all four channels together, so results lie on the straight line between the
    // two colours.
    return min == max ? min : glm::mix(min, max, Random::Value());
}

// The cosine of the flip narrows the height, and its sign picks front or back. With size 0.2 and
// aspect 0.5, a flip of 0.5 gives half extents 0.1 by 0.05 and shade 0.72; at 0.25 the sprite is
// edge on and kThinnest holds the half height at 0.006.
ParticleFace FaceOf(const Particle& particle, const ParticleSettings& settings) {
    const float facing = std::cos(glm::two_pi<float>() * particle.flip);
    const float half = particle.size * 0.5f;
    return {{half, half * settings.aspect * std::max(kThinnest, std::abs(facing))},
            glm::radians(particle.rotation),
            facing < 0.0f ? kBackShade : 1.0f};
}

// Goes through the same Sample as Advance, so a caller reads exactly the factor a particle gets.
glm::vec4 ColourGradient::Evaluate(float time) const {
    return Sample(keys, time);
}

float FloatCurve::Evaluate(float time) const {
    return Sample(keys, time);
}

// The object's pose over one Simulate, in the space particles live in.
struct ParticleSystem::Emitter {
    glm::mat3 shapeToSpace; // shape offsets into particle space (rotation and scale)
    glm::quat rotation;     // directions into particle space
    // EmitAt blends between these by how far into the frame a particle is due. They are equal for
    // a local-space system and for Emit.
    glm::vec3 from, to;     // where the emitter was at the frame's start and end
    glm::vec3 gravity;      // acceleration in particle space
};

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) {
        return {this};
    }
    std::vector<ParticleSystem*> family = GetGameObject().GetComponentsInChildren<ParticleSystem>();
    if (std::find(family.begin(), family.end(), this) == family.end()) {
        family.insert(family.begin(), this); // asked directly while inactive: still act on itself
    }
    return family;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        // Begin rather than Play, so that a child does not gather and start its own descendants a
        // second time.
        system->Begin();
    }
}

void ParticleSystem::Begin() {
    if (mEmitting) {
        return;
    }
    // Only warns; the setting keeps its value, and RunCycles applies the minimum itself.
    if (settings.duration < kMinimumDuration) {
        Log::Warning("ParticleSystem on '" + GetGameObject().Path() +
                     "': duration must be at least 0.001 s; playing 0.001 s cycles");
    }
    mPlaying = true;
    mEmitting = true;
    mTime = 0.0f;
    mRateDebt = 0.0f;
    mDistanceDebt = 0.0f;
    // Makes the next Simulate take its own position as the last one. A stale position would count
    // the whole move since the previous run as distance and pay it out as a trail.
    mHasLastPosition = false;
}

// The clock and the debts keep their values here; Begin resets them at the next Play.
void ParticleSystem::Stop(bool withChildren, bool clear) {
    for (ParticleSystem* system : Family(withChildren)) {
        system->mPlaying = false;
        system->mEmitting = false;
        if (clear) {
            system->mParticles.clear();
            system->mStarts.clear();
        }
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        system->mParticles.clear();
        system->mStarts.clear();
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    // Looking at itself first spares the hierarchy lookup while this system is busy, and counts it
    // even when the lookup leaves it out.
    if (mEmitting || !mParticles.empty()) {
        return true;
    }
    if (!withChildren) {
        return false;
    }
    for (const ParticleSystem* system : GetGameObject().GetComponentsInChildren<ParticleSystem>()) {
        if (system->mEmitting || !system->mParticles.empty()) {
            return true;
        }
    }
    return false;
}

void ParticleSystem::OnEnable() {
    if (settings.playOnAwake) {
        // Not the children: each has its own OnEnable and its own playOnAwake.
        Play(false);
    }
}

void ParticleSystem::OnDisable() {
    Stop(false, true);
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

// Velocity changes first and the new velocity moves the particle: rising at 10 with a pull of
// -9.81 and no drag, a 0.1 s step leaves 9.019 and moves it 0.9019. The caller works out keep, the
// drag factor, for this same deltaTime. Colour and size are rebuilt from the start values each
// time, because multiplying the current ones would compound the curves.
void ParticleSystem::Advance(Particle& particle, const Start& start, float deltaTime,
                             const glm::vec3& gravity, float keep) const {
    particle.velocity = (particle.velocity + gravity * deltaTime) * keep;
    particle.position += particle.velocity * deltaTime;
    Tumble(particle, deltaTime);
    particle.age += deltaTime;
    // A lifetime of zero or less reads as the end of life instead of dividing by zero.
    const float life = particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f;
    particle.colour = start.colour * Sample(settings.colourOverLife.keys, life);
    particle.size = start.size * Sample(settings.sizeOverLife.keys, life);
}

void ParticleSystem::Tumble(Particle& particle, float deltaTime) const {
    particle.rotation += particle.spin * deltaTime;
    if (particle.flipSpeed == 0.0f) {
        return;
    }
    const float before = particle.flip;
    particle.flip += particle.flipSpeed * deltaTime;
    if (settings.flutter != 0.0f) {
        const float turn = glm::two_pi<float>();
        // Adds the change in sway rather than the sway itself, so the path follows the flip
        // however the time is split into frames, and a random starting flip causes no jump. With
        // flutter 0.3, flipping from 0 to 0.25 shifts x by 0.3, and going on to 0.5 brings it
        // back.
        particle.position.x += settings.flutter * (std::sin(turn * particle.flip) - std::sin(turn * before));
    }
}

glm::mat4 ParticleSystem::SpaceToWorld() const {
    if (!settings.worldSpace) {
        return GetTransform().LocalToWorldMatrix();
    }
    const GameObject* frame = space.Get();
    return frame != nullptr ? frame->GetTransform().LocalToWorldMatrix() : glm::mat4(1.0f);
}

// Undoing the frame's matrix gives the pose relative to it: an object at x = 12 with an unturned,
// unscaled frame at x = 10 comes out at x = 2.
glm::mat4 ParticleSystem::PoseInWorld() const {
    const glm::mat4 world = GetTransform().LocalToWorldMatrix();
    const GameObject* frame = space.Get();
    return frame != nullptr ? glm::inverse(frame->GetTransform().LocalToWorldMatrix()) * world : world;
}

// Kept apart from the matrix so that directions turn without taking on scale: enlarging the object
// widens its shape but leaves the start speed alone.
glm::quat ParticleSystem::RotationInWorld() const {
    const GameObject* frame = space.Get();
    const glm::quat rotation = GetTransform().Rotation();
    return frame != nullptr ? glm::inverse(frame->GetTransform().Rotation()) * rotation : rotation;
}

void ParticleSystem::Simulate(float deltaTime) {
    // Negative time would make particles younger and run the cycle clock backwards.
    deltaTime = std::max(0.0f, deltaTime);
    const glm::mat4 world = PoseInWorld();
    const glm::vec3 position(world[3]);
    if (!mHasLastPosition) {
        mLastPosition = position;
        mHasLastPosition = true;
    }

    Emitter emitter{};
    const glm::vec3 down(0.0f, -kGravity * settings.gravityModifier, 0.0f);
    if (settings.worldSpace) {
        emitter.shapeToSpace = glm::mat3(world);
        emitter.rotation = RotationInWorld();
        emitter.from = mLastPosition;
        emitter.to = position;
        emitter.gravity = down;
    } else {
        // The Transform is applied later through SpaceToWorld, so applying it here as well would
        // count it twice.
        emitter.shapeToSpace = glm::mat3(1.0f);
        emitter.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        emitter.from = emitter.to = glm::vec3(0.0f);
        // Gravity pulls down the world's -y whichever way the object is turned.
        const glm::mat3 linear(world);
        // Undoing the scale too keeps the fall true in the world: at a uniform scale of 2 the
        // local pull is 4.905. An object flattened on an axis has no inverse, so it gets no
        // gravity.
        emitter.gravity = settings.gravityModifier != 0.0f && glm::determinant(linear) != 0.0f
                              ? glm::inverse(linear) * down
                              : glm::vec3(0.0f);
    }

    // Age and move what is already out, dropping the expired in place.
    const float keep = settings.drag > 0.0f ? std::exp(-settings.drag * deltaTime) : 1.0f;
    // The write slot never passes the read slot, so nothing unread is overwritten. If the second
    // of three expires, the third moves into its place and the order holds.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < mParticles.size(); ++i) {
        // Tests the age this step would reach, matching the check in EmitAt, so no particle is
        // left in the list at or past its lifetime.
        if (mParticles[i].age + deltaTime >= mParticles[i].lifetime) {
            continue;
        }
        // Move down first, then advance in place: copying a particle just
        // written field by field would stall on every one.
        if (kept != i) {
            mParticles[kept] = mParticles[i];
            mStarts[kept] = mStarts[i];
        }
        Advance(mParticles[kept], mStarts[kept], deltaTime, emitter.gravity, keep);
        ++kept;
    }
    mParticles.resize(kept);
    mStarts.resize(kept);

    // Emission comes after the ageing loop because EmitAt already brings newcomers to the frame's
    // end; the other order would advance them twice.
    if (mEmitting) {
        RunCycles(deltaTime, emitter);
        const float distance = glm::distance(mLastPosition, position);
        const float owed = settings.emissionRateOverDistance * distance;
        if (owed > 0.0f && deltaTime > 0.0f) {
            // With 2 per unit, 0.75 units moved and 0.25 already owed, owed is 1.5 and the debt
            // 1.75. One particle falls due at (1 - 0.25) / 1.5, halfway through the frame, and
            // 0.75 carries over.
            const float before = mDistanceDebt;
            mDistanceDebt += owed;
            for (int n = 1; mDistanceDebt >= 1.0f; ++n) {
                mDistanceDebt -= 1.0f;
                // Due where the emitter had covered the n-th unit of spacing.
                EmitAt(1, deltaTime * std::clamp((static_cast<float>(n) - before) / owed, 0.0f, 1.0f),
                       deltaTime, emitter);
            }
        }
    }

    mLastPosition = position;
    // Checked after emission, since a one-shot's closing burst may have added particles in this
    // very frame.
    if (mPlaying && !mEmitting && mParticles.empty()) {
        mPlaying = false;
    }
}

// Cuts the frame into pieces at cycle ends. With a duration of 1, the clock at 0.9 and a 0.3 s
// frame, the first piece takes 0.1 and the second runs from 0 to 0.2, with elapsed at 0.1 to place
// its particles within the frame.
void ParticleSystem::RunCycles(float deltaTime, const Emitter& emitter) {
    // The minimum lies well above kCycleTolerance, so each further lap uses up time and the loop
    // ends.
    const float duration = std::max(settings.duration, kMinimumDuration);
    float elapsed = 0.0f; // of this frame, at the start of the current piece
    for (;;) {
        const float begin = mTime;
        const float step = std::min(deltaTime - elapsed, duration - begin);
        const float end = begin + step;
        const bool cycleEnds = duration - end <= kCycleTolerance;

        for (const ParticleBurst& burst : settings.bursts) {
            // Start included, end excluded: a burst exactly on a boundary fires in the next piece,
            // not in both. The last piece of a cycle also takes in its end, since the clock then
            // returns to 0 and a burst at the full duration would be missed.
            if (burst.time >= begin && (burst.time < end || (cycleEnds && burst.time <= duration))) {
                EmitAt(burst.count, elapsed + std::clamp(burst.time - begin, 0.0f, step), deltaTime, emitter);
            }
        }
        if (settings.emissionRate > 0.0f && step > 0.0f) {
            // At 100 per second with 0.5 owed, a 0.02 s piece brings the debt to 2.5: particles
            // fall due at 0.005 and 0.015, and 0.5 carries into the next piece, even across a
            // loop.
            const float before = mRateDebt;
            mRateDebt += settings.emissionRate * step;
            for (int n = 1; mRateDebt >= 1.0f; ++n) {
                mRateDebt -= 1.0f;
                const float due = (static_cast<float>(n) - before) / settings.emissionRate;
                EmitAt(1, elapsed + std::clamp(due, 0.0f, step), deltaTime, emitter);
            }
        }

        elapsed += step;
        if (!cycleEnds) {
            mTime = end;
            return;
        }
        if (!settings.looping) {
            // Set to the full duration because the summed clock may stop a hair short of it.
            mTime = duration;
            mEmitting = false;
            return;
        }
        mTime = 0.0f;
        // With no time left the new cycle waits for the next frame, which then fires the bursts at
        // time 0.
        if (deltaTime - elapsed <= 0.0f) {
            return;
        }
    }
}

void ParticleSystem::Emit(int count) {
    Emitter emitter{};
    if (settings.worldSpace) {
        const glm::mat4 world = PoseInWorld();
        emitter.shapeToSpace = glm::mat3(world);
        emitter.rotation = RotationInWorld();
        emitter.from = emitter.to = glm::vec3(world[3]);
    } else {
        emitter.shapeToSpace = glm::mat3(1.0f);
        emitter.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        emitter.from = emitter.to = glm::vec3(0.0f);
    }
    // The frame has no length here, so Advance moves nothing and gravity has no effect.
    emitter.gravity = glm::vec3(0.0f);
    EmitAt(count, 0.0f, 0.0f, emitter);
}

void ParticleSystem::EmitAt(int count, float moment, float deltaTime, const Emitter& emitter) {
    const auto cap = static_cast<std::size_t>(std::max(0, settings.maxParticles));
    // A particle due 0.005 s into a 0.02 s frame has already lived 0.015 s, and starts a quarter
    // of the way along the emitter's path.
    const float age = std::max(0.0f, deltaTime - moment);
    const float along = deltaTime > 0.0f ? moment / deltaTime : 1.0f;
    const glm::vec3 origin = glm::mix(emitter.from, emitter.to, along);
    const float keep = settings.drag > 0.0f ? std::exp(-settings.drag * age) : 1.0f;
    // A full system stops before drawing anything, so reaching the cap changes which numbers later
    // draws get in a seeded run.
    for (int i = 0; i < count && mParticles.size() < cap; ++i) {
        // The order of draws is part of the seeded contract: lifetime, speed,
        // size, colour, the shape, then the tumble (none while it is still).
        const float lifetime = settings.startLifetime.Draw();
        const float speed = settings.startSpeed.Draw();
        const Start start{settings.startColour.Draw(), settings.startSize.Draw()};
        const ShapeSample sample = SampleShape(settings.shape);
        Particle particle{origin + emitter.shapeToSpace * sample.position,
                          emitter.rotation * sample.direction * speed,
                          start.colour,
                          start.size,
                          0.0f,
                          lifetime};
        particle.rotation = settings.startRotation.Draw();
        particle.spin = settings.spinSpeed.Draw();
        particle.flipSpeed = settings.flipSpeed.Draw();
        if (particle.flipSpeed != 0.0f) {
            particle.flip = Random::Value(); // flakes of one burst tumble out of step
        }
        // Tested after the draws, so a particle dropped here uses up as many numbers as one that
        // stays.
        if (lifetime <= age) {
            continue; // due and gone within the same frame
        }
        // Needed even at age 0, as it applies the life curves' first values to the colour and
        // size.
        Advance(particle, start, age, emitter.gravity, keep);
        mParticles.push_back(particle);
        mStarts.push_back(start);
    }
}

} // namespace rr
