/*
 * Flies the ticket image to endTicket with CollectCoin's routine, or does nothing without a
 * target.
 */
#include "game/ui/CollectTicket.h"

#include "engine/scene/GameObject.h"
#include "game/ui/CollectCoin.h"

void CollectTicket::Collect() {
    if (const rr::GameObject* target = endTicket.Get()) {
        StartCoroutine(CollectCoin::Fly(ticket, CollectCoin::kFlights[0], target->GetTransform().Position()));
    }
}
