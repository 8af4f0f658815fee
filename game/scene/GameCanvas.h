#pragma once

// The game canvas: the HUD, the tutorials, the dialogs (GameDialogs), the
// coin and ticket bursts, the input block and the loading screen, under one
// canvas driven by CanvasManager.

class CanvasManager;

namespace rr {
class Scene;
}

namespace GameCanvas {

// Builds the canvas and its screen controller, active and wired.
CanvasManager& Build(rr::Scene& scene);

} // namespace GameCanvas
