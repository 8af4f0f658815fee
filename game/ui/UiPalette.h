#pragma once

#include <glm/glm.hpp>

// The colours of the game's screens and dialogs: warm cream panels with an
// orange rim, dark brown ink, and saturated buttons that read at a glance on
// a phone held at arm's length.
namespace UiPalette {

inline constexpr glm::vec4 kPanel{0.99f, 0.96f, 0.88f, 1.0f};
inline constexpr glm::vec4 kPanelEdge{0.95f, 0.66f, 0.25f, 1.0f};
inline constexpr glm::vec4 kInk{0.27f, 0.20f, 0.16f, 1.0f};
inline constexpr glm::vec4 kCaption{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kGreen{0.30f, 0.75f, 0.35f, 1.0f};
inline constexpr glm::vec4 kOrange{0.97f, 0.55f, 0.20f, 1.0f};
inline constexpr glm::vec4 kRed{0.90f, 0.30f, 0.28f, 1.0f};
// Trophies, stars and prize light.
inline constexpr glm::vec4 kGold{1.0f, 0.78f, 0.2f, 1.0f};
inline constexpr glm::vec4 kBackdrop{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.3f};
inline constexpr glm::vec4 kCounter{0.0f, 0.0f, 0.0f, 0.35f};

} // namespace UiPalette
