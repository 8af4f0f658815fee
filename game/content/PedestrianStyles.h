#pragma once

#include "game/content/PedestrianModels.h"

#include <string_view>

// The nine pedestrian skins: each a character of its own (office worker,
// jogger, chef …) with its look and its way of walking. Pure functions:
// callable from any thread.
class PedestrianStyles {
public:
    static constexpr int kStyles = 9;

    // How a character walks: one cycle is two steps.
    struct Gait {
        float cycle = 0.4f;
        // Degrees each way from hanging straight down.
        float stride = 40.0f;
        float armSwing = 30.0f;
        // How far the torso rises as the legs pass each other.
        float bob = 0.025f;
        // Degrees the upper body leans into the walk.
        float lean = 0.0f;
    };

    // Lower-case character name ("chef"), for logs and contact sheets.
    static std::string_view Name(int style);
    // The look and the gait; style is taken modulo the count.
    static const PedestrianModels::PedestrianLook& Look(int style);
    static Gait Walk(int style);
    // The whole model's size against a grown-up's (a child is smaller).
    static float Scale(int style);
};
