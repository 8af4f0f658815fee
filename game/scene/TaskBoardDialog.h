#pragma once

// The task board's rows on the win screen: the row template (title, reward,
// progress bar, skip button, and the wait panel with its timer and the
// get-now button) and the board's controller, which lives on the canvas
// object so that it counts from the first level on.

class CanvasManager;
class UiKit;

namespace rr {
class Transform;
}

namespace TaskBoardDialog {

// The win panel's centre on the canvas (below the middle, clear of the
// level label), and the rows' centres in the panel, top to bottom; the coin
// bursts of the rows sit over them.
inline constexpr float kWinPanelY = -60.0f;
inline constexpr float kRowY[] = {230.0f, 40.0f, -150.0f};

// The board under the win panel, its rows made from the template on the
// first frame; the controller and its screens door on the canvas.
void Build(const UiKit& kit, rr::Transform& panel, CanvasManager& screens);

} // namespace TaskBoardDialog
