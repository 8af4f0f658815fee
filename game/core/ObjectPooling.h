#pragma once

// The catalogue of everything the game builds from: level and challenge
// layouts, car bodies per skin in three lengths, pedestrians, decorations per
// lot size, trails, the coin effect and the shop icons. It creates nothing;
// it answers lookups by index or by lot-size name. The content loader fills
// it before its object is activated, and it is read-only afterwards.
//
// Car models, environments, levels and challenges are LazyTemplate entries:
// the loader gives each a builder and it is built when first asked for. An environment is the
// heaviest template (its scenery mesh) and only one is shown at a time, so a
// GetEnvi lets go of every other environment; asked for again, it is built
// again, the same as before. Every car on the lot wears the player's one car
// skin, so asking for a car lets go of the models of every other car skin
// in all three lengths: a player who has won every skin holds the models of
// the one driven, not of all fourteen. Levels and challenges stay built once
// asked for (their number is fixed and each is small).
//
// Icons are texture ids of rr::TextureRegistry (0 = no texture): the shop and
// prize cards show them as images, so an id is all they need.
//
// Lookups by skin id are the only ones a saved value can reach, so an id
// outside the catalogue falls back to skin 0 with a log line instead of
// reading past the end; a level or challenge index outside the catalogue
// logs and returns an invalid template.

#include "engine/scene/SceneSingleton.h"
#include "engine/scene/Template.h"
#include "game/core/LazyTemplate.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The model variants of one car skin at one length; each has a child "Body".
struct LongCar {
    std::vector<LazyTemplate> cars;
    // One of cars, chosen uniformly at random on every call; invalid if none.
    rr::Template GetCar() const;
};

struct MediumCar {
    std::vector<LazyTemplate> cars;
    rr::Template GetCar() const;
};

struct ShortCar {
    std::vector<LazyTemplate> cars;
    rr::Template GetCar() const;
};

// The decorations of one lot-size class, indexed by environment skin id. A
// decoration may hold a child "Event" with the seasonal decorations.
struct Envi {
    std::vector<LazyTemplate> envis;
    // Element set; invalid (and logged) outside the record.
    rr::Template GetEnvi(int set) const;
};

class ObjectPooling : public rr::SceneSingleton<ObjectPooling> {
public:
    // Set on creation, cleared when it is destroyed.
    inline static ObjectPooling* instance = nullptr;

    std::vector<LongCar> longCars;     // by car skin id, length 3.0
    std::vector<MediumCar> mediumCars; // by car skin id, length 2.2
    std::vector<ShortCar> shortCars;   // by car skin id, length 1.7
    std::vector<rr::Template> mans;    // by man skin id
    std::vector<Envi> envis;           // by lot-size class, 0 to 6
    std::vector<rr::Template> trails;  // by trail skin id
    std::vector<LazyTemplate> levels;  // by level index, at least GameManager::MAX_LEVEL
    std::vector<LazyTemplate> challenges;
    std::vector<std::uint32_t> carImg;
    std::vector<std::uint32_t> manImg;
    std::vector<std::uint32_t> enviImg;
    std::vector<std::uint32_t> trailImg;
    rr::Template coin;  // the coin effect placed on every car
    rr::Template bump;  // the puff placed on every car, played where it bumps something
    rr::Template crash; // placed where a car hits a pedestrian; frees itself

    // The class of a lot-size name (exact, case-sensitive); -1 for any other.
    static int LotSizeClass(std::string_view size);

    // A random variant of the car skin set at that length.
    rr::Template GetLongCar(int set) const;
    rr::Template GetMediumCar(int set) const;
    rr::Template GetShortCar(int set) const;
    rr::Template GetMan(int set) const;
    rr::Template GetTrail(int set) const;
    // Decoration set of the lot-size class named size; invalid when size is
    // not one of the lot sizes (LotSize.h) (or the catalogue has no such entry).
    // Every other environment entry is released.
    rr::Template GetEnvi(std::string_view size, int set) const;
    rr::Template GetLevel(int level) const;
    rr::Template GetChallenge(int challenge) const;
    rr::Template GetCoin() const { return coin; }
    rr::Template GetBump() const { return bump; }
    rr::Template GetCrash() const { return crash; }
    // Icons, with the same fall-back to skin 0; 0 when there is no icon at all.
    std::uint32_t GetImgCar(int set) const;
    std::uint32_t GetImgMan(int set) const;
    std::uint32_t GetImgEnvi(int set) const;
    std::uint32_t GetImgTrail(int set) const;

private:
    // Lets go of the car models of every skin but the one set reads as.
    void ReleaseOtherCarSkins(int set) const;
};
