/*
 * Fills in particle settings for the game's effects and returns them by value, so a caller can
 * alter its own copy. The one-shot effects start from OneShot and override what differs, while the
 * two looping ones start from the defaults. CrashDust is built on BumpPuff, so a change to the
 * puff's drag, shape or curves reaches the dust as well. Where bursts are used, maxParticles is
 * kept above their sum, and a bigger burst needs a bigger limit.
 */
#include "game/content/ParticlePresets.h"

namespace ParticlePresets {
namespace {

using rr::ColourGradient;
using rr::EmitterShapeType;
using rr::FloatCurve;
using rr::ParticleSettings;
using rr::ParticleSprite;

// Alpha of the colour held until `from` of the life, then faded to zero.
ColourGradient FadeOut(float from) {
    // With `from` at 0 the first two keys coincide and the fade starts at birth, as CarTrail uses
    // it.
    return ColourGradient{
        {{0.0f, glm::vec4(1.0f)}, {from, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}}};
}

// A world-space one-shot on awake: one burst at its start, each particle
// living `lifetime` seconds, thrown at `speed`, `size` across.
ParticleSettings OneShot(float duration, int burst, rr::FloatRange lifetime, rr::FloatRange speed,
                         rr::FloatRange size) {
    ParticleSettings s;
    s.duration = duration;
    s.looping = false;
    s.playOnAwake = true;
    s.startLifetime = lifetime;
    s.startSpeed = speed;
    s.startSize = size;
    // A preset with a second burst assigns this whole list again, so its first count stands both
    // in the OneShot call and in that list.
    s.bursts = {{0.0f, burst}};
    s.worldSpace = true;
    return s;
}

// Thrown up +y from a disc of `radius`, fanning out to `angle` degrees at its rim.
void Cone(ParticleSettings& s, float angle, float radius) {
    s.shape.type = EmitterShapeType::Cone;
    s.shape.angle = angle;
    s.shape.radius = radius;
}

} // namespace

ParticleSettings CoinBurst() {
    ParticleSettings s = OneShot(0.3f, 8, {0.75f, 0.95f}, {4.5f, 6.5f}, {0.42f, 0.52f});
    s.startColour.palette = {
        {1.0f, 0.84f, 0.22f, 1.0f}, {1.0f, 0.76f, 0.12f, 1.0f}, {1.0f, 0.9f, 0.45f, 1.0f}};
    s.gravityModifier = 1.5f;
    s.drag = 0.6f;
    // Replaces the single burst from OneShot; this list decides the counts. 8 + 4 = 12 coins fit
    // the limit of 16, and the second burst at 0.08 s lies well within the 0.3 s duration.
    s.bursts = {{0.0f, 8}, {0.08f, 4}};
    Cone(s, 28.0f, 0.15f);
    s.sprite = ParticleSprite::Coin;
    s.flipSpeed = {2.0f, 3.5f};
    // A coin living 0.8 s stays opaque for 0.6 s, then fades while the size curve shrinks it.
    s.colourOverLife = FadeOut(0.75f);
    s.sizeOverLife = FloatCurve{{{0.0f, 0.4f}, {0.12f, 1.0f}, {0.8f, 1.0f}, {1.0f, 0.5f}}};
    s.maxParticles = 16;
    return s;
}

ParticleSettings CoinGlints() {
    ParticleSettings s = OneShot(0.4f, 6, {0.3f, 0.5f}, {1.0f, 2.5f}, {0.25f, 0.4f});
    s.startColour.palette = {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.95f, 0.6f, 1.0f}};
    s.shape.type = EmitterShapeType::Sphere;
    s.shape.radius = 0.3f;
    s.sprite = ParticleSprite::Twinkle;
    s.startRotation = {0.0f, 45.0f};
    s.spinSpeed = {-180.0f, 180.0f};
    // Growing from nothing and shrinking back to it hides both ends of a glint's life, so no alpha
    // fade is set.
    s.sizeOverLife = FloatCurve{{{0.0f, 0.0f}, {0.25f, 1.0f}, {1.0f, 0.0f}}};
    s.maxParticles = 8;
    return s;
}

ParticleSettings BumpPuff() {
    ParticleSettings s = OneShot(0.1f, 9, {0.25f, 0.4f}, {1.2f, 2.2f}, {0.2f, 0.34f});
    // OneShot turns this on; the puff has to wait until it is played, once for each bump.
    s.playOnAwake = false;
    s.startColour.palette = {{1.0f, 1.0f, 1.0f, 0.9f}, {0.92f, 0.9f, 0.86f, 0.85f}};
    s.drag = 5.0f;
    s.shape.type = EmitterShapeType::Sphere;
    s.shape.radius = 0.15f;
    s.shape.offset = {0.0f, 0.35f, 0.0f};
    s.colourOverLife = FadeOut(0.3f);
    // Puffs go on swelling while they fade: the largest, 0.34 across, ends at 0.34 × 1.3 = 0.44.
    s.sizeOverLife = FloatCurve{{{0.0f, 0.5f}, {0.4f, 1.1f}, {1.0f, 1.3f}}};
    s.maxParticles = 12;
    return s;
}

ParticleSettings CrashDust() {
    ParticleSettings s = BumpPuff();
    // Undoes the puff's setting, so the dust starts as soon as it is attached.
    s.playOnAwake = true;
    s.startLifetime = {0.45f, 0.7f};
    s.startSpeed = {2.0f, 4.0f};
    s.startSize = {0.35f, 0.6f};
    s.startColour.palette = {{0.86f, 0.8f, 0.7f, 0.9f}, {0.96f, 0.94f, 0.9f, 0.85f}};
    s.bursts = {{0.0f, 16}};
    // The puff's limit of 12 would cut the burst of 16 short.
    s.maxParticles = 20;
    return s;
}

ParticleSettings CrashStars() {
    ParticleSettings s = OneShot(0.2f, 10, {0.6f, 0.8f}, {3.0f, 5.0f}, {0.3f, 0.45f});
    s.startColour.palette = {{1.0f, 0.86f, 0.2f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.55f, 0.25f, 1.0f}};
    s.gravityModifier = 0.8f;
    s.drag = 1.5f;
    // A much wider cone than the coins' 28 degrees, so the stars fly outwards as well as up.
    Cone(s, 60.0f, 0.2f);
    s.shape.offset = {0.0f, 0.5f, 0.0f};
    s.sprite = ParticleSprite::Star;
    s.startRotation = {0.0f, 72.0f};
    s.spinSpeed = {-360.0f, 360.0f};
    s.colourOverLife = FadeOut(0.6f);
    s.maxParticles = 12;
    return s;
}

ParticleSettings CarTrail(glm::vec4 colour) {
    ParticleSettings s;
    s.duration = 1.0f;
    s.looping = true;
    s.playOnAwake = true;
    s.startLifetime = {0.45f, 0.55f};
    s.startSpeed = {0.0f, 0.2f};
    s.startSize = {0.22f, 0.3f};
    // Equal ends of the range give each puff exactly the caller's colour, alpha included.
    s.startColour.min = s.startColour.max = colour;
    // Counted by distance: three units driven leave 42 puffs. With lives of up to 0.55 s, the
    // limit of 200 covers about 14 units driven in one lifetime, or some 26 units a second.
    s.emissionRateOverDistance = 14.0f;
    s.shape.type = EmitterShapeType::Sphere;
    s.shape.radius = 0.06f;
    s.shape.randomDirection = true;
    s.worldSpace = true;
    s.colourOverLife = FadeOut(0.0f);
    s.sizeOverLife = FloatCurve{{{0.0f, 1.0f}, {1.0f, 0.2f}}};
    s.maxParticles = 200;
    return s;
}

ParticleSettings Confetti() {
    ParticleSettings s = OneShot(0.5f, 90, {2.5f, 3.5f}, {7.0f, 11.0f}, {0.22f, 0.3f});
    s.startColour.palette = {{0.96f, 0.26f, 0.35f, 1.0f}, {1.0f, 0.78f, 0.16f, 1.0f},
                             {0.25f, 0.78f, 0.42f, 1.0f}, {0.2f, 0.6f, 0.98f, 1.0f},
                             {0.7f, 0.38f, 0.95f, 1.0f},  {1.0f, 0.55f, 0.2f, 1.0f}};
    s.gravityModifier = 0.5f;
    s.drag = 1.6f;
    // The first strips live at least 2.5 s, so both bursts are in the air together and the limit
    // must hold 90 + 50 = 140.
    s.bursts = {{0.0f, 90}, {0.15f, 50}};
    Cone(s, 30.0f, 0.5f);
    s.sprite = ParticleSprite::Square;
    s.aspect = 0.5f;
    s.startRotation = {0.0f, 360.0f};
    s.spinSpeed = {-400.0f, 400.0f};
    s.flipSpeed = {0.8f, 2.2f};
    s.flutter = 0.25f;
    s.colourOverLife = FadeOut(0.8f);
    s.maxParticles = 160;
    return s;
}

ParticleSettings Sparkles(glm::vec3 area) {
    ParticleSettings s;
    s.duration = 1.0f;
    s.looping = true;
    s.playOnAwake = true;
    s.startLifetime = {0.5f, 0.9f};
    s.startSpeed = {0.1f, 0.4f};
    s.startSize = {0.2f, 0.34f};
    s.startColour.palette = {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.95f, 0.6f, 1.0f}};
    // At 12 a second and at most 0.9 s of life about 11 glints show at once. The rate does not
    // follow `area`, so a larger box looks sparser.
    s.emissionRate = 12.0f;
    s.shape.type = EmitterShapeType::Box;
    s.shape.boxSize = area;
    s.shape.randomDirection = true;
    s.worldSpace = false;
    s.sprite = ParticleSprite::Twinkle;
    s.startRotation = {0.0f, 45.0f};
    s.spinSpeed = {-90.0f, 90.0f};
    s.sizeOverLife = FloatCurve{{{0.0f, 0.0f}, {0.3f, 1.0f}, {1.0f, 0.0f}}};
    s.maxParticles = 60;
    return s;
}

} // namespace ParticlePresets
