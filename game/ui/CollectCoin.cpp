/*
 * Starts one Fly coroutine per coin image, pairing image k with row k of kFlights. The rows differ
 * in direction and timing, which spreads the coins out although they start together. Fly is static
 * and takes its image, path and landing point as arguments, so CollectTicket can use it too.
 */
#include "game/ui/CollectCoin.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

const std::array<CoinFlight, CollectCoin::kCoins> CollectCoin::kFlights = {{
    {{100.0f, -100.0f}, 0.5f, 0.5f},
    {{-120.0f, 110.0f}, 0.7f, 0.6f},
    {{-90.0f, -120.0f}, 0.6f, 0.4f},
    {{90.0f, -80.0f}, 0.8f, 0.3f},
    {{70.0f, -50.0f}, 0.4f, 0.7f},
    {{80.0f, -120.0f}, 0.5f, 0.6f},
    {{-115.0f, 85.0f}, 0.6f, 0.5f},
    {{-120.0f, 100.0f}, 0.4f, 0.7f},
    {{-80.0f, -80.0f}, 0.7f, 0.4f},
    {{80.0f, -60.0f}, 0.65f, 0.45f},
    {{-50.0f, 80.0f}, 0.45f, 0.65f},
}};

void CollectCoin::Collect() {
    const rr::GameObject* target = coin.Get();
    if (target == nullptr) {
        return;
    }
    const glm::vec3 landing = target->GetTransform().Position();
    for (std::size_t k = 0; k < kCoins; ++k) {
        StartCoroutine(Fly(coins[k], kFlights[k], landing));
    }
}

rr::Routine CollectCoin::Fly(rr::Ref<rr::GameObject> image, CoinFlight flight, glm::vec3 landing) {
    rr::GameObject* object = image.Get();
    if (object == nullptr) {
        co_return;
    }
    object->SetActive(true);
    rr::Transform& transform = object->GetTransform();
    // The drift is an offset in the parent's space, while the second leg aims at a world position,
    // hence LocalMove first and Move after.
    const glm::vec3 drift = transform.LocalPosition() + glm::vec3(flight.offset, 0.0f);
    co_await rr::Tweens::LocalMove(transform, drift, flight.firstLeg)
        .SetEase(rr::Ease::InSine)
        .WaitForCompletion();
    // The image may have gone during the first leg, and transform would then dangle.
    if (!image) {
        co_return;
    }
    co_await rr::Tweens::Move(transform, landing, flight.secondLeg)
        .SetEase(rr::Ease::InSine)
        .WaitForCompletion();
    if (rr::GameObject* still = image.Get()) {
        still->SetActive(false);
        // Back to the parent's position, which the image must have, or the next burst would add
        // its drift to the landing point.
        still->GetTransform().SetPosition(still->GetTransform().Parent()->Position());
    }
}
