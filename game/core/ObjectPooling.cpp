/*
 * Answers catalogue lookups through a few shared helpers that decide what a bad index means: skin
 * ids fall back through SkinEntry, while layouts are refused by LayoutOf. Copying a lazy entry
 * into an rr::Template is what builds it, so a lookup can be costly the first time. Car and
 * environment lookups also release the entries they do not need, which bounds how many stay built.
 */
#include "game/core/ObjectPooling.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/core/LotSize.h"

#include <string>

namespace {

// Element id of a skin-indexed list; an id the list does not cover (a saved
// value from another build, a damaged store) falls back to skin 0.
template <class T>
const T* SkinEntry(const std::vector<T>& list, int id, std::string_view what) {
    // The sign is tested before the cast, since a negative id would turn into a huge unsigned
    // index.
    if (id >= 0 && static_cast<std::size_t>(id) < list.size()) {
        return &list[static_cast<std::size_t>(id)];
    }
    if (list.empty()) {
        rr::Log::Error("ObjectPooling: the catalogue has no " + std::string(what));
        return nullptr;
    }
    rr::Log::Warning("ObjectPooling: no " + std::string(what) + " " + std::to_string(id) +
                     " in the catalogue; using skin 0");
    return &list.front();
}

// The draw passes the list's size as the upper bound, so it relies on Range leaving that bound
// out. Only the variant drawn is built; the others stay as they are.
rr::Template RandomVariant(const std::vector<LazyTemplate>& cars) {
    if (cars.empty()) {
        rr::Log::Error("ObjectPooling: a car skin has no model variants");
        return {};
    }
    return cars[static_cast<std::size_t>(rr::Random::Range(0, static_cast<int>(cars.size())))];
}

template <class Record>
rr::Template CarOf(const std::vector<Record>& list, int set, std::string_view what) {
    const Record* record = SkinEntry(list, set, what);
    return record != nullptr ? record->GetCar() : rr::Template();
}

// Works for lists of ready and of lazy templates alike: the explicit conversion copies the first
// kind and calls Get on the second.
template <class Entry>
rr::Template TemplateOf(const std::vector<Entry>& list, int set, std::string_view what) {
    const Entry* found = SkinEntry(list, set, what);
    return found != nullptr ? rr::Template(*found) : rr::Template();
}

std::uint32_t IconOf(const std::vector<std::uint32_t>& list, int set, std::string_view what) {
    const std::uint32_t* found = SkinEntry(list, set, what);
    return found != nullptr ? *found : 0u;
}

// There is no fallback here, so callers must be ready for an invalid template. With 20 levels,
// index 20 is already refused.
rr::Template LayoutOf(const std::vector<LazyTemplate>& list, int index, std::string_view what) {
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
        return list[static_cast<std::size_t>(index)];
    }
    rr::Log::Error("ObjectPooling: no " + std::string(what) + " " + std::to_string(index) +
                   " (the catalogue has " + std::to_string(list.size()) + ")");
    return {};
}

} // namespace

rr::Template LongCar::GetCar() const {
    return RandomVariant(cars);
}

rr::Template MediumCar::GetCar() const {
    return RandomVariant(cars);
}

rr::Template ShortCar::GetCar() const {
    return RandomVariant(cars);
}

rr::Template Envi::GetEnvi(int set) const {
    return TemplateOf(envis, set, "environment skin");
}

int ObjectPooling::LotSizeClass(std::string_view size) {
    const LotSize* lot = FindLotSize(size);
    return lot != nullptr ? lot->envClass : -1;
}

// Other skins are released before this one is built, so the catalogue does not hold both sets of
// models at once.
rr::Template ObjectPooling::GetLongCar(int set) const {
    ReleaseOtherCarSkins(set);
    return CarOf(longCars, set, "long car skin");
}

rr::Template ObjectPooling::GetMediumCar(int set) const {
    ReleaseOtherCarSkins(set);
    return CarOf(mediumCars, set, "medium car skin");
}

rr::Template ObjectPooling::GetShortCar(int set) const {
    ReleaseOtherCarSkins(set);
    return CarOf(shortCars, set, "short car skin");
}

// The kept index follows SkinEntry's fallback, otherwise the skin about to be handed out would be
// released. With 4 skins, set 9 keeps skin 0 and releases 1 to 3. It is worked out per list, as
// the three lengths may hold different numbers of skins.
void ObjectPooling::ReleaseOtherCarSkins(int set) const {
    const auto release = [set](const auto& list) {
        const std::size_t kept =
            set >= 0 && static_cast<std::size_t>(set) < list.size() ? static_cast<std::size_t>(set) : 0u;
        for (std::size_t skin = 0; skin < list.size(); ++skin) {
            if (skin != kept) {
                for (const LazyTemplate& car : list[skin].cars) {
                    car.Release();
                }
            }
        }
    };
    release(longCars);
    release(mediumCars);
    release(shortCars);
}

rr::Template ObjectPooling::GetMan(int set) const {
    return TemplateOf(mans, set, "man skin");
}

rr::Template ObjectPooling::GetTrail(int set) const {
    return TemplateOf(trails, set, "trail skin");
}

// "4x8" is class 3, so the skin is looked up in envis[3]. An unknown size returns before anything
// is released.
rr::Template ObjectPooling::GetEnvi(std::string_view size, int set) const {
    const int lotClass = LotSizeClass(size);
    if (lotClass < 0 || static_cast<std::size_t>(lotClass) >= envis.size()) {
        return {};
    }
    rr::Template chosen = envis[static_cast<std::size_t>(lotClass)].GetEnvi(set);
    for (const Envi& others : envis) {
        for (const LazyTemplate& entry : others.envis) {
            // Compares with the template actually chosen rather than with set, so a fallback to
            // skin 0 keeps the right entry. If chosen is invalid no entry matches, and every built
            // environment that has a builder is released.
            if (!entry.Holds(chosen)) {
                entry.Release();
            }
        }
    }
    return chosen;
}

rr::Template ObjectPooling::GetLevel(int level) const {
    return LayoutOf(levels, level, "level");
}

rr::Template ObjectPooling::GetChallenge(int challenge) const {
    return LayoutOf(challenges, challenge, "challenge");
}

std::uint32_t ObjectPooling::GetImgCar(int set) const {
    return IconOf(carImg, set, "car icon");
}

std::uint32_t ObjectPooling::GetImgMan(int set) const {
    return IconOf(manImg, set, "man icon");
}

std::uint32_t ObjectPooling::GetImgEnvi(int set) const {
    return IconOf(enviImg, set, "environment icon");
}

std::uint32_t ObjectPooling::GetImgTrail(int set) const {
    return IconOf(trailImg, set, "trail icon");
}
