#pragma once

#include "engine/render/Image.h"
#include "game/content/LevelFile.h"

// A top view of a level: grass, the ring road and exit, the lot and its
// cells, cars coloured by length (short green, medium blue, long red) with a
// pale nose, obstacles in orange, pedestrians' beats in magenta with a dot at
// the start, the barrier in yellow. +z is up in the picture.
rr::Image RenderPreview(const LevelFile& level, int pixelsPerCell = 24);
