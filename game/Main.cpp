#include "engine/app/Application.h"
#include "game/scene/GameScene.h"

int main(int argc, char** argv) {
    return rr::Application::Main(argc, argv, BuildGameScene);
}
