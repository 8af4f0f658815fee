#pragma once

#include "engine/render/ModelBuilder.h"
#include "game/content/EnvironmentTheme.h"

#include <glm/glm.hpp>

// The scenery pieces of the environments, low-poly and merged into a few
// meshes per lot: a software rasteriser pays per pixel and per draw, so a
// prop is a handful of coarse primitives and never a renderer of its own.
class EnvironmentProps {
public:
    // Where one prop stands, in the map's space (y = 0 is the ground).
    struct Spot {
        glm::vec3 at{0.0f};
        float yaw = 0.0f;  // degrees
        float size = 1.0f; // 1: a tree about a lot cell across
        unsigned salt = 0; // picks among the theme's colours and shapes
        // Seen from far off (a dozen pixels across on a phone): round parts
        // get fewer facets.
        bool distant = false;
    };

    // The meshes a prop adds to: lit surfaces, and glowing ones drawn unlit.
    struct Builders {
        rr::ModelBuilder& lit;
        rr::ModelBuilder& glow;
    };

    static void Add(PropKind kind, const EnvironmentTheme& theme, const Spot& spot, Builders out);

    // A flat disc of radius 1 on y = 0, facing up: pools of light and
    // painted shadows; with fewer facets when seen from far off.
    static const rr::MeshData& Disc(bool distant);

    // A jack-o'-lantern: an orange ribbed ball, a stem and a glowing face
    // turned towards -z (the camera's side).
    static void AddPumpkin(const Spot& spot, Builders out);
};
