#pragma once

// The dialogs of the game canvas, built hidden and handed to the screen
// controller's fields: settings, the win and lose screens, and the dialogs
// whose content arrives with the shop, chest, tasks, login and modes.

class CanvasManager;
class UiKit;

namespace rr {
class Transform;
}

namespace GameDialogs {

// The shared backdrops and every dialog, in drawing order, under canvas.
void Build(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens);

} // namespace GameDialogs
