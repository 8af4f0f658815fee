#pragma once

// The challenge mode in the scene: its controller, the rows of the challenge
// list (inside the list dialog that GameDialogs frames), the clock and move
// panel of a running challenge, and the buttons of its win and lose screens.

class CanvasManager;
class UiKit;

namespace rr {
class Transform;
}

class ChallengeDialog {
public:
    // After GameDialogs has built the dialogs.
    static void Build(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens);
};
