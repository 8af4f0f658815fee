#pragma once

// The daily tasks' dialog: the day's count-down, the day bar with its three
// prizes and the five positions, built hidden; the board (DailyTaskManager)
// lives on the canvas object and the count-down on the dialog, so the day is
// checked exactly while the board is shown.

class CanvasManager;
class UiKit;

namespace rr {
class Transform;
}

namespace DailyDialog {

void Build(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens);

} // namespace DailyDialog
