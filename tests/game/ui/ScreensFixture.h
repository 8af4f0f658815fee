#pragma once

// The level-flow scene with the real game canvas on top: the HUD, every
// dialog, the win and lose screens and the counters, as the game builds them.

#include "engine/base/NetworkReachability.h"
#include "engine/scene/Screen.h"
#include "game/scene/GameCanvas.h"
#include "game/ui/CanvasManager.h"
#include "tests/game/core/LevelFlowFixture.h"

class ScreensTest : public LevelFlowTest {
protected:
    ScreensTest() { rr::NetworkReachability::SetOverride(true); }
    ~ScreensTest() override { rr::NetworkReachability::SetOverride(std::nullopt); }

    // The scene and its canvas; the first frame starts the loading screen.
    void StartLoading(std::vector<rr::Template> levels = {}) {
        Build(std::move(levels));
        screens = &GameCanvas::Build(loop->GetScene());
        manager->screens = *screens;
        loop->RunFrames(1);
    }

    // The first level built, as at the end of the loading screen, and the
    // login calendar a first start opens then closed again, as the player
    // closes it: play as the tests of the other screens need it.
    void StartPlaying(std::vector<rr::Template> levels = {}) {
        StartLoading(std::move(levels));
        screens->FinishLoading();
        if (screens->IsLoginOpen()) {
            screens->OpenLogin(false);
        }
    }

    static bool Shown(const rr::Ref<rr::GameObject>& object) { return object && object->ActiveInHierarchy(); }
    static bool Shown(const rr::Ref<rr::Button>& button) {
        return button && button->GetGameObject().ActiveInHierarchy();
    }
    static std::string TextOf(const rr::Ref<rr::Text>& label) { return label->text; }

    CanvasManager* screens = nullptr;
};
