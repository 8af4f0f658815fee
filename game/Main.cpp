/*
 * Registers a startup hook and the scene builders by name, then hands control to the engine's
 * Application::Main, which is given RegisterScenes as a callback.
 */
#include "engine/app/Application.h"
#include "engine/app/SceneLoader.h"
#include "game/content/GameIcons.h"
#include "game/scene/ArtSheets.h"
#include "game/scene/DemoScene.h"
#include "game/scene/GameScene.h"

namespace {

// The context lives for the whole run, so the builders and the hook may keep it.
void RegisterScenes(rr::GameContext& context) {
    // The lambdas only store the work: no service starts and no scene is built while this function
    // runs.
    context.scenes.AddStartupHook([&context] { StartServices(context); });
    context.scenes.AddScene("game", [&context] { BuildGameScene(context); });
    context.scenes.AddScene("demo", [&context] { BuildDemoScene(context); });
    context.scenes.AddScene("cars", [&context] { BuildCarSheetScene(context); });
    context.scenes.AddScene("trails", [&context] { BuildTrailSheetScene(context); });
    context.scenes.AddScene("men", [&context] { BuildMenSheetScene(context); });
}

} // namespace

int main(int argc, char** argv) {
    // Done before the application takes over, so the text sprites are registered before any scene
    // can be built.
    GameIcons::RegisterTextSprites();
    return rr::Application::Main(argc, argv, RegisterScenes);
}
