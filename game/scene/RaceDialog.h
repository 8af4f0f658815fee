#pragma once

// The race in the scene: its controller, the rotating light of the
// introduction, the board that stays up for the whole race (its track panel
// parked above the screen's top edge between wins) and the prize dialog.

class CanvasManager;
class UiKit;

namespace rr {
class Transform;
}

class RaceDialog {
public:
    // After the introduction has been framed; builds the board and the prize
    // dialog in their drawing place.
    static void Build(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens);
};
