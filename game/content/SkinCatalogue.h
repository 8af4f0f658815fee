#pragma once

#include "engine/scene/Template.h"
#include "game/content/LevelFile.h"
#include "game/core/SkinCounts.h"

#include <cstdint>
#include <string_view>

// The skin kinds of the shop, in the shop's order.
enum class SkinKind { Car = 0, Trail = 1, Man = 2, Envi = 3 };

// The skins the game ships: procedural models and colour sets per id. Every
// template here has the hierarchy, names and volumes the controllers rely on
// (car models with a child "Body", pedestrians with "Body/Anim", environments
// with an "Event" group); their final look comes with the art.
class SkinCatalogue {
public:
    static constexpr int kCarSkins = SkinCounts::kCar;
    static constexpr int kManSkins = SkinCounts::kMan;
    static constexpr int kEnviSkins = SkinCounts::kEnvi;
    static constexpr int kTrailSkins = SkinCounts::kTrail;
    static constexpr int kCarVariants = 3; // model variants per car skin and length
    static constexpr int kLotClasses = 7;  // environment sets, one per lot size

    // Number of skins of a kind.
    static int Count(SkinKind kind);
    // "car", "trail", "man", "envi".
    static std::string_view KindName(SkinKind kind);
    // A saved skin id made safe for the catalogue: the id itself when the
    // catalogue covers it, otherwise 0 with one warning line naming the kind
    // and the id. Call it on every id read from the saved state.
    static int SafeId(SkinKind kind, int id);

    // Car model of a skin (its CarStyles body style), length and paint
    // variant: root "Car S L V", child "Body" (the visible model, its length
    // that of the car's trigger volume) with child "Shade" (its contact shadow).
    static rr::Template CarModel(int skin, CarLength length, int variant);
    // Pedestrian model of a skin (its PedestrianStyles character): root
    // "Man S", child "Body" with child "Anim", whose ClipAnimator walks the
    // parts "LegL", "LegR", "Torso", "Torso/ArmL", "Torso/ArmR" and
    // "Torso/Head" and rests them in ModelClips::kIdle.
    static rr::Template ManModel(int skin);
    // Decorations of an environment skin for a lot-size class (0 … 6): root
    // "Envi <size> <theme>" with the ground, lot, road and scenery, and child
    // "Event" whose children are the seasonal decorations in EventDeco order
    // from Halloween (inactive); see EnvironmentBuilder.
    static rr::Template Environment(int lotClass, int skin);
    // Trail effect of a trail skin (its TrailStyles settings): root
    // "Trail S" with a ParticleSystem that waits to be played.
    static rr::Template Trail(int skin);
    // The coin burst played when a car reaches the road: root "ParticleCoin".
    static rr::Template Coin();
    // The puff a car throws up where it bumps a car or an obstacle, played
    // when asked: root "ParticleBump".
    static rr::Template Bump();
    // Dust and stars where a car hits a pedestrian: plays when placed and
    // removes itself when it has played out. Root "ParticleCrash".
    static rr::Template Crash();
    // Shop icon of a skin: a 64 × 64 picture registered with
    // rr::TextureRegistry once per skin (later calls return the same id); a
    // car's is its medium model rendered, a pedestrian's its model standing,
    // a trail's its particles drawn.
    static std::uint32_t Icon(SkinKind kind, int skin);
};
