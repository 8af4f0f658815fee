#pragma once

#include "engine/scene/Template.h"

// Builds the environment template of a lot-size class and an environment
// skin: everything drawn round the cars, in the map node's space.
//
//   Envi <size> <theme>
//     Ground        the theme's ground under everything
//     Lot           the lot's surface and its bay lines
//     Road          the ring and the exit road: edge lines, arrows pointing
//                   the clockwise way round, kerbs
//     Scenery       props round the ring (lit), with child "Glow" (unlit
//                   bulbs, windows, neon) in the themes that have any
//     Event         the seasonal groups in EventDeco order from Halloween,
//                   each inactive until the level flow switches it on:
//       Halloween   pumpkins, with child "Glow" (their faces and a string
//                   of lights along the road)
//
// Meshes are shared by every template and clone of the same lot and theme
// while any of them lives; the flat layers neither cast shadows nor take
// part in the shadow map's fit, and props carry a painted contact shadow
// instead of casting one, so the sun's map stays sized to the cars.
class EnvironmentBuilder {
public:
    // lotClass 0 … 6 and skin 0 … 7, both already made safe by the caller.
    static rr::Template Build(int lotClass, int skin);
};
