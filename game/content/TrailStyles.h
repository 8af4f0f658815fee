#pragma once

#include "engine/render/ParticleSystem.h"

#include <string_view>

// The fourteen trail skins: what a driving car leaves behind it (smoke,
// hearts, fire, a rainbow …). Each is one world-space system emitting per
// unit driven, so a standing car leaves nothing and the car controller's
// offset behind the car is the only placement it needs.
class TrailStyles {
public:
    static constexpr int kStyles = 14;

    // Lower-case style name ("rainbow"), for logs and contact sheets.
    static std::string_view Name(int style);
    // The settings of a style (taken modulo the count), playing on awake.
    static rr::ParticleSettings Settings(int style);
};
