#include "game/scene/GameScene.h"

#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/scene/Angles.h"
#include "engine/scene/Camera.h"
#include "game/core/GridGenerate.h"
#include "game/core/SquareUnit.h"

namespace {

// The lot is seen from above and a little behind, as on a phone held upright.
void BuildCamera(rr::Scene& scene) {
    rr::GameObject& camera = scene.CreateGameObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.GetTransform().SetPosition({0.0f, 14.0f, -6.0f});
    camera.GetTransform().SetEulerAngles({66.0f, 0.0f, 0.0f});
    camera.AddComponent<rr::Camera>();
}

void BuildGround(rr::Scene& scene) {
    rr::TemplateNode tile("Tile");
    tile.AddComponent<SquareUnit>();
    rr::GameObject& ground = scene.CreateGameObject("Ground");
    ground.SetActive(false);
    GridGenerate& generator = ground.AddComponent<GridGenerate>();
    generator.x = 5;
    generator.z = 5;
    generator.groundUnit = rr::Template(std::move(tile));
    ground.SetActive(true);
}

} // namespace

void BuildGameScene(rr::GameContext& context) {
    rr::Scene& scene = context.loop.GetScene();
    BuildCamera(scene);
    BuildGround(scene);
}
