#pragma once

// The chest dialog's content: the crate standing in 3-D on the panel, the two
// rolls (a ticket, a rewarded ad), and the prize card over everything with
// its turning rays and its claim. The chest itself lives on the dialog.

class CanvasManager;
class UiKit;

namespace rr {
class Transform;
}

namespace ChestDialog {

// The dialog, built hidden under canvas and handed to screens.dialogChest.
void Build(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens);

} // namespace ChestDialog
