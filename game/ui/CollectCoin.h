#pragma once

// A burst of eleven coin images that fly from the burst's origin (this object)
// into the HUD coin icon: each first drifts off on its own hand-set leg, then
// dives to the icon, both legs with a sine ease-in, and hides back at the
// origin. The landing point is read once, when the burst starts.

#include "engine/scene/Ref.h"
#include "engine/timing/Behaviour.h"

#include <array>
#include <glm/glm.hpp>

namespace rr {
class GameObject;
}

// One coin's path: the offset of its first leg and the two legs' seconds.
struct CoinFlight {
    glm::vec2 offset;
    float firstLeg;
    float secondLeg;
};

class CollectCoin : public rr::ComponentOf<CollectCoin, rr::Behaviour> {
public:
    static constexpr std::size_t kCoins = 11;
    static const std::array<CoinFlight, kCoins> kFlights;

    rr::Ref<rr::GameObject> coin; // where the coins land
    std::array<rr::Ref<rr::GameObject>, kCoins> coins;

    // Starts the eleven flights at once.
    void Collect();

    // One image's flight to landing, as every burst flies it.
    static rr::Routine Fly(rr::Ref<rr::GameObject> image, CoinFlight flight, glm::vec3 landing);
};
