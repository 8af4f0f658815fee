#pragma once

#include "engine/render/Bitmap.h"
#include "game/content/LevelFile.h"

// A top view of a level: grass, the ring road and exit, the lot and its
// cells, cars coloured by length (short green, medium blue, long red) with a
// pale nose, obstacles in orange, pedestrians' beats in magenta with a dot at
// the start, the barrier in yellow. +z is up in the picture.
rr::Bitmap RenderPreview(const LevelFile& level, int pixelsPerCell = 24);
