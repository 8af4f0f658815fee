#pragma once

// The three car lengths, in one place: the level builder sizes each car's
// trigger from them and the controllers tell a car's length class back from
// its trigger. A car is 0.9 wide and 1 high.

#include <array>
#include <glm/glm.hpp>

namespace CarLengths {

// Short, medium and long, by length class 0, 1, 2.
inline constexpr std::array<float, 3> kLengths{1.7f, 2.2f, 3.0f};
// The length class of a long car.
inline constexpr int kLongClass = 2;
inline constexpr float kWidth = 0.9f;
inline constexpr float kHeight = 1.0f;

// Whether a trigger's size is the given one; sizes come from the template as
// written, so only a rounding error is allowed.
inline bool SameSize(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

// The trigger size of a car of lengthClass (0 short, 1 medium, 2 long).
constexpr glm::vec3 Trigger(int lengthClass) {
    return {kWidth, kHeight, kLengths[static_cast<std::size_t>(lengthClass)]};
}

} // namespace CarLengths
