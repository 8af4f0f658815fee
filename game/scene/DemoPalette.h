#pragma once

#include "game/content/CarModels.h"

#include <glm/glm.hpp>

// The demo scene's colours, shared with the picture test that checks them.
namespace DemoPalette {

inline constexpr glm::vec4 kGrass{0.56f, 0.80f, 0.45f, 1.0f};
inline constexpr glm::vec4 kAsphalt{0.42f, 0.45f, 0.52f, 1.0f};
inline constexpr glm::vec4 kPanel{0.99f, 0.96f, 0.88f, 1.0f};
inline constexpr glm::vec4 kPanelEdge{0.95f, 0.66f, 0.25f, 1.0f};
inline constexpr glm::vec4 kInk{0.27f, 0.20f, 0.16f, 1.0f};
inline constexpr glm::vec4 kGreen{0.30f, 0.75f, 0.35f, 1.0f};
inline constexpr glm::vec4 kOrange{0.97f, 0.55f, 0.20f, 1.0f};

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
