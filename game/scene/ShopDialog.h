#pragma once

// The shop dialog's content: the four tabs, the grid of skin slots, the two
// purchases and their not-available states, and the cover that holds the
// dialog while a shuffle runs. The shop itself lives on the canvas object.

class CanvasManager;
class UiKit;

namespace rr {
class Transform;
}

namespace ShopDialog {

// The dialog, built hidden under canvas and handed to screens.dialogShop.
void Build(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens);

} // namespace ShopDialog
