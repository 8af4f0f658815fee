/*
 * Picks one car out of the game's "state" answer and turns it into the planner's terms: a point
 * and a heading on the ground plane.
 */
#include "tools/bot/CarView.h"

#include "tools/bot/GameFigures.h"

#include <algorithm>

std::optional<CarView> CarView::Find(const nlohmann::json& state, int index) {
    const std::string name = std::to_string(index);
    for (const nlohmann::json& car : state.value("cars", nlohmann::json::array())) {
        if (car.value("name", "") != name) {
            continue;
        }
        CarView view;
        view.path = car["path"].get<std::string>();
        // Elements 0 and 2 are x and z; the height is dropped.
        view.position = {car["position"][0].get<double>(), car["position"][2].get<double>()};
        view.forward = Heading(car["yaw"].get<double>());
        const int size = car.value("size", 0);
        // Clamped to the three sizes, so an unexpected 5 reads as 2 instead of past the table.
        view.halfLength = 0.5 * CarLengths::kLengths[static_cast<std::size_t>(std::clamp(size, 0, 2))];
        view.touch = car.value("touchStatus", "");
        view.isOut = car.value("isOut", false);
        view.isTurn = car.value("isTurn", false);
        return view;
    }
    return std::nullopt;
}
