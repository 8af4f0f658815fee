#include "engine/app/Application.h"
#include "game/content/GameIcons.h"
#include "game/scene/DemoScene.h"
#include "game/scene/GameScene.h"

#include <stdexcept>

namespace {

void BuildScene(rr::GameContext& context) {
    if (context.options.scene == "game") {
        BuildGameScene(context);
    } else if (context.options.scene == "demo") {
        BuildDemoScene(context);
    } else {
        throw std::runtime_error("unknown scene '" + context.options.scene + "' (game or demo)");
    }
}

} // namespace

int main(int argc, char** argv) {
    GameIcons::RegisterTextSprites();
    return rr::Application::Main(argc, argv, BuildScene);
}
