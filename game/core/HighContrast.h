#pragma once

// The high-contrast palette. Colour-blind players lose hue, not lightness, so
// the lot, the road and the scenery go to dark neutral greys (keeping their
// order of lightness, so the road stays darker than the lot) and each car's
// paint becomes one of a few light colours chosen to stay apart under the
// three common kinds of colour blindness. Meshes are shared by every level, so
// the objects get recoloured copies.

#include "engine/scene/GameObject.h"

#include <cstddef>
#include <glm/glm.hpp>

namespace HighContrast {

// The paint of the car with that index.
glm::vec4 CarPaint(std::size_t index);
// The grey of a colour of the lot, the road or the scenery.
glm::vec4 WorldGrey(glm::vec4 colour);

// Recolours every mesh under root (root included) to WorldGrey.
void RecolourWorld(rr::GameObject& root);
// Repaints the body's own mesh: its most used colour becomes CarPaint(index).
void RepaintCar(rr::GameObject& body, std::size_t index);

} // namespace HighContrast
