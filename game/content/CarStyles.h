#pragma once

#include "engine/render/MeshData.h"

#include <glm/glm.hpp>
#include <string_view>

// The fourteen car skins: each a body style of its own (sedan, taxi, bus,
// fire truck …) in a few paint variants, built at any of the lot's car
// lengths. Models are in CarModels' space (front towards +z) and exactly as
// long as asked. Pure functions: callable from any thread.
class CarStyles {
public:
    static constexpr int kStyles = 14;
    static constexpr int kVariants = 3;

    // Lower-case style name ("fire truck"), for logs and contact sheets.
    static std::string_view Name(int style);
    // The body colour of a variant: what the shop's tile is tinted by.
    static glm::vec4 Paint(int style, int variant);
    // The visible model; style and variant are taken modulo their counts.
    static rr::MeshData Build(int style, float length, int variant);
    // A few boxes casting nearly the model's shadow.
    static rr::MeshData Shadow(int style, float length);
};
