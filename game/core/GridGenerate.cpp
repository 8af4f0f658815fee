#include "game/core/GridGenerate.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <string>

void GridGenerate::Awake() {
    GanerateGrid();
}

void GridGenerate::GanerateGrid() {
    if (!groundUnit.IsValid()) {
        return;
    }
    rr::Scene& scene = GetGameObject().GetScene();
    rr::Transform& self = GetTransform();
    // Integer halves truncate towards zero; an even count drops the last
    // column / row so exactly x columns and z rows are made.
    const int halfX = x / 2;
    const int halfZ = z / 2;
    for (int i = -halfX; i <= halfX; ++i) {
        if (x % 2 == 0 && i == halfX) {
            continue;
        }
        for (int j = -halfZ; j <= halfZ; ++j) {
            if (z % 2 == 0 && j == halfZ) {
                continue;
            }
            rr::GameObject& tile = scene.Instantiate(
                groundUnit, &self, glm::vec3(static_cast<float>(i), 0.0f, static_cast<float>(j)),
                self.Rotation());
            tile.SetName("Tile " + std::to_string(i) + " " + std::to_string(j));
        }
    }
}
