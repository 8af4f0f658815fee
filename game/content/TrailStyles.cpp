#include "game/content/TrailStyles.h"

#include "game/content/ParticlePresets.h"

#include <array>
#include <utility>
#include <vector>

namespace {

using rr::ColourGradient;
using rr::EmitterShapeType;
using rr::FloatCurve;
using rr::ParticleSettings;
using rr::ParticleSprite;

constexpr glm::vec4 Rgba(int hex, float alpha = 1.0f) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, alpha};
}

// Held at full strength, then faded out over the last part of the life.
ColourGradient FadeAfter(float from) {
    return ColourGradient{
        {{0.0f, glm::vec4(1.0f)}, {from, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}}};
}

// Swells in, holds, and shrinks away: small shapes pop instead of blinking.
const FloatCurve kPop{{{0.0f, 0.3f}, {0.15f, 1.0f}, {0.7f, 1.0f}, {1.0f, 0.0f}}};

// Every trail rides at this height behind the car, over the ground and the
// lot's markings, under the car's roof. Forty-five cars may drive at once
// on the big lot, so each trail keeps its particles' area (count, size and
// life) near the plain puffs it replaced: the software rasteriser pays for
// every blended pixel.
constexpr float kRideHeight = 0.3f;

// How a trail's shapes leave the car: how fast, how many per unit driven,
// and whether they scatter every way or drift up.
struct Throw {
    rr::FloatRange speed{0.3f, 0.8f};
    float perUnit = 6.0f;
    bool scatter = false;
};

// Shapes thrown out a little around the path.
ParticleSettings Shapes(ParticleSprite sprite, std::vector<glm::vec4> palette, float size, Throw how = {}) {
    ParticleSettings s = ParticlePresets::CarTrail();
    s.sprite = sprite;
    s.startColour.palette = std::move(palette);
    s.startSize = {0.8f * size, 1.2f * size};
    s.startLifetime = {0.55f, 0.8f};
    s.startSpeed = how.speed;
    s.emissionRateOverDistance = how.perUnit;
    s.shape.type = EmitterShapeType::Box;
    s.shape.boxSize = {0.5f, 0.2f, 0.3f};
    s.shape.randomDirection = how.scatter;
    s.shape.offset = {0.0f, kRideHeight, 0.0f};
    s.colourOverLife = FadeAfter(0.6f);
    s.sizeOverLife = kPop;
    return s;
}

ParticleSettings Smoke() {
    ParticleSettings s = ParticlePresets::CarTrail(Rgba(0xF1F3F6, 0.85f));
    s.startSize = {0.22f, 0.28f};
    s.startLifetime = {0.5f, 0.6f};
    s.emissionRateOverDistance = 9.0f;
    s.shape.offset = {0.0f, 0.18f, 0.0f};
    s.sizeOverLife = FloatCurve{{{0.0f, 0.8f}, {1.0f, 1.2f}}};
    return s;
}

ParticleSettings Sparkles() {
    return Shapes(ParticleSprite::Twinkle, {Rgba(0xFFFFFF), Rgba(0xFFF1A8), Rgba(0xFFD6F5)}, 0.3f,
                  {{0.1f, 0.4f}, 9.0f, true});
}

ParticleSettings Hearts() {
    return Shapes(ParticleSprite::Heart, {Rgba(0xFF4D6D), Rgba(0xFF8FAB), Rgba(0xE5383B)}, 0.3f);
}

ParticleSettings Stars() {
    return Shapes(ParticleSprite::Star, {Rgba(0xFFD60A), Rgba(0xFFC300), Rgba(0xFFF3B0)}, 0.32f,
                  {.scatter = true});
}

ParticleSettings Fire() {
    ParticleSettings s = ParticlePresets::CarTrail(glm::vec4(1.0f));
    s.startSize = {0.36f, 0.46f};
    s.startLifetime = {0.35f, 0.5f};
    s.startSpeed = {0.6f, 1.0f};
    s.shape.type = EmitterShapeType::Cone;
    s.shape.angle = 15.0f;
    s.shape.radius = 0.12f;
    s.shape.randomDirection = false;
    s.shape.offset = {0.0f, 0.24f, 0.0f};
    s.emissionRateOverDistance = 12.0f;
    s.colourOverLife = ColourGradient{{{0.0f, Rgba(0xFFF3B0)},
                                       {0.25f, Rgba(0xFFB703)},
                                       {0.6f, Rgba(0xF3722C, 0.9f)},
                                       {1.0f, Rgba(0x9D0208, 0.0f)}}};
    s.sizeOverLife = FloatCurve{{{0.0f, 1.0f}, {1.0f, 0.25f}}};
    return s;
}

ParticleSettings Bubbles() {
    ParticleSettings s = Shapes(ParticleSprite::Bubble, {Rgba(0xCAF0F8), Rgba(0x90E0EF), Rgba(0xFFFFFF)},
                                0.3f, {.speed = {0.2f, 0.5f}});
    s.startLifetime = {0.8f, 1.1f};
    return s;
}

ParticleSettings Rainbow() {
    // Young particles by the car are red and the oldest violet, so the
    // ribbon behind a car reads as the bands of a rainbow.
    ParticleSettings s = ParticlePresets::CarTrail(glm::vec4(1.0f));
    s.startSize = {0.26f, 0.26f};
    s.startSpeed = {0.0f, 0.0f};
    s.startLifetime = {0.5f, 0.5f};
    s.emissionRateOverDistance = 12.0f;
    s.shape.radius = 0.0f;
    s.shape.offset = {0.0f, kRideHeight, 0.0f};
    s.colourOverLife = ColourGradient{{{0.0f, Rgba(0xFF595E)},
                                       {0.2f, Rgba(0xFF924C)},
                                       {0.4f, Rgba(0xFFCA3A)},
                                       {0.6f, Rgba(0x8AC926)},
                                       {0.8f, Rgba(0x1982C4)},
                                       {1.0f, Rgba(0x6A4C93, 0.0f)}}};
    s.sizeOverLife = FloatCurve{};
    return s;
}

ParticleSettings Confetti() {
    ParticleSettings s =
        Shapes(ParticleSprite::Square,
               {Rgba(0xF94144), Rgba(0xF9C74F), Rgba(0x90BE6D), Rgba(0x277DA1), Rgba(0xF15BB5)}, 0.16f,
               {{1.0f, 1.8f}, 10.0f, true});
    s.gravityModifier = 0.25f;
    s.drag = 2.0f;
    return s;
}

ParticleSettings Snow() {
    ParticleSettings s =
        Shapes(ParticleSprite::Soft, {Rgba(0xFFFFFF), Rgba(0xE3F2FD)}, 0.14f, {{0.2f, 0.5f}, 14.0f, true});
    s.shape.boxSize = {0.8f, 0.4f, 0.4f};
    s.gravityModifier = 0.04f;
    s.startLifetime = {0.8f, 1.1f};
    return s;
}

ParticleSettings Neon() {
    ParticleSettings s = Rainbow();
    s.startSize = {0.22f, 0.22f};
    s.colourOverLife =
        ColourGradient{{{0.0f, Rgba(0x5FF4FF)}, {0.5f, Rgba(0xB15CFF)}, {1.0f, Rgba(0xFF3FD8, 0.0f)}}};
    return s;
}

ParticleSettings Lightning() {
    ParticleSettings s = Shapes(ParticleSprite::Twinkle, {Rgba(0x9BF6FF), Rgba(0xFFFFFF), Rgba(0xFFF275)},
                                0.36f, {{0.5f, 1.5f}, 14.0f, true});
    s.startLifetime = {0.25f, 0.4f};
    return s;
}

ParticleSettings Toxic() {
    return Shapes(ParticleSprite::Bubble, {Rgba(0x80ED99), Rgba(0xC7F464), Rgba(0x38B000)}, 0.24f,
                  {{0.4f, 0.9f}, 9.0f});
}

ParticleSettings Candy() {
    return Shapes(ParticleSprite::Soft, {Rgba(0xFFAFCC), Rgba(0xA2D2FF), Rgba(0xFFF3B0), Rgba(0xCDB4DB)},
                  0.3f, {{0.0f, 0.2f}, 10.0f});
}

ParticleSettings Galaxy() {
    ParticleSettings s =
        Shapes(ParticleSprite::Star, {Rgba(0xB8C0FF), Rgba(0x7B2CBF), Rgba(0xFFFFFF), Rgba(0x4CC9F0)}, 0.22f,
               {{0.05f, 0.25f}, 8.0f, true});
    s.startLifetime = {0.8f, 1.2f};
    return s;
}

struct Style {
    const char* name;
    ParticleSettings (*make)();
};

constexpr std::array<Style, TrailStyles::kStyles> kLooks{{
    {"smoke", Smoke},
    {"sparkles", Sparkles},
    {"hearts", Hearts},
    {"stars", Stars},
    {"fire", Fire},
    {"bubbles", Bubbles},
    {"rainbow", Rainbow},
    {"confetti", Confetti},
    {"snow", Snow},
    {"neon", Neon},
    {"lightning", Lightning},
    {"toxic", Toxic},
    {"candy", Candy},
    {"galaxy", Galaxy},
}};

const Style& StyleOf(int style) {
    return kLooks[static_cast<std::size_t>((style % TrailStyles::kStyles + TrailStyles::kStyles) %
                                           TrailStyles::kStyles)];
}

} // namespace

std::string_view TrailStyles::Name(int style) {
    return StyleOf(style).name;
}

rr::ParticleSettings TrailStyles::Settings(int style) {
    return StyleOf(style).make();
}
