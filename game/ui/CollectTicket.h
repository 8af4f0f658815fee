#pragma once

// The ticket's fly-in: one image on the first coin's path, from the burst's
// origin (this object) into the HUD ticket icon.

#include "engine/scene/Ref.h"
#include "engine/timing/Behaviour.h"

namespace rr {
class GameObject;
}

class CollectTicket : public rr::ComponentOf<CollectTicket, rr::Behaviour> {
public:
    rr::Ref<rr::GameObject> endTicket; // where the ticket lands
    rr::Ref<rr::GameObject> ticket;

    void Collect();
};
