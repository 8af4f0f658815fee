#pragma once

#include "game/content/CarModels.h"

#include <glm/glm.hpp>

// The demo scene's own colours, shared with the picture test that checks
// them; its panel and buttons wear the game's UiPalette.
namespace DemoPalette {

inline constexpr glm::vec4 kGrass{0.56f, 0.80f, 0.45f, 1.0f};
inline constexpr glm::vec4 kAsphalt{0.42f, 0.45f, 0.52f, 1.0f};

inline const CarModels::CarColours kRedCar{{0.91f, 0.27f, 0.26f, 1.0f},
                                           {0.95f, 0.95f, 0.95f, 1.0f},
                                           {0.35f, 0.55f, 0.75f, 1.0f},
                                           {1.0f, 0.85f, 0.30f, 1.0f}};
inline const CarModels::CarColours kYellowCar{{1.0f, 0.80f, 0.22f, 1.0f},
                                              {0.95f, 0.95f, 0.95f, 1.0f},
                                              {0.35f, 0.55f, 0.75f, 1.0f},
                                              {0.90f, 0.35f, 0.25f, 1.0f}};
inline const CarModels::CarColours kBlueCar{{0.25f, 0.52f, 0.92f, 1.0f},
                                            {0.95f, 0.95f, 0.95f, 1.0f},
                                            {0.35f, 0.55f, 0.75f, 1.0f},
                                            {1.0f, 0.85f, 0.30f, 1.0f}};

} // namespace DemoPalette
