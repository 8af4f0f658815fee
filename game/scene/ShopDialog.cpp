/*
 * Builds the skin shop's dialog and stores its controls in the ShopManager it adds to the canvas.
 * Build frames the dialog, puts a full-screen close button behind the panel, then fills the panel
 * with four tabs, an empty grid, the purchases and the cover for the shuffle. The grid gets no
 * slots here, just a template to make them from. Later children are drawn over earlier ones, and
 * several pieces depend on it: the lock over the icon, the grey buttons over the purchases and the
 * cover over the whole panel.
 */
#include "game/scene/ShopDialog.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/Icon.h"
#include "game/meta/ItemShop.h"
#include "game/meta/ShopManager.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiPalette.h"

#include <string>

namespace {

constexpr glm::vec2 kPanelSize{1000.0f, 1560.0f};
constexpr glm::vec2 kSlotSize{210.0f, 210.0f};
// Four slots and three gaps make a row 888 wide, which fits the panel's 1000.
constexpr float kSlotGap = 16.0f;
constexpr int kColumns = 4;
// The catalogue's icons are 64 pixels square; shown this many times larger.
constexpr float kIconScale = 1.9f;
constexpr glm::vec2 kTabSize{220.0f, 120.0f};
constexpr glm::vec2 kPurchaseSize{430.0f, 170.0f};
constexpr float kPurchaseY = -620.0f;

// With zero alpha nothing is drawn, but the image is still there to take presses.
constexpr glm::vec4 kClear{0.0f};
// Light enough for the darkest icon, dark enough for the white ones.
constexpr glm::vec4 kSlotFace{0.80f, 0.87f, 0.95f, 1.0f};
constexpr glm::vec4 kLockShade{0.20f, 0.16f, 0.14f, 0.62f};
constexpr glm::vec4 kHighlight{1.0f, 0.86f, 0.15f, 0.6f};
constexpr glm::vec4 kGrey{0.62f, 0.60f, 0.58f, 1.0f};
constexpr glm::vec4 kBlue{0.22f, 0.55f, 0.95f, 1.0f};
constexpr glm::vec4 kPurple{0.55f, 0.38f, 0.85f, 1.0f};
constexpr glm::vec4 kTeal{0.15f, 0.70f, 0.70f, 1.0f};

// A full-size rect over parent that swallows every press under it.
rr::Image& Cover(const UiKit& kit, rr::Transform& parent, const std::string& name, glm::vec2 size,
                 glm::vec4 colour, float cornerRadius) {
    // The image is what catches the press: a bare rect would let it through. It is added by hand
    // to keep the default raycast setting, which the icon below has to switch off.
    rr::Image& cover = kit.Rect(parent, name, {0.0f, 0.0f}, size).GetGameObject().AddComponent<rr::Image>();
    cover.colour = colour;
    cover.cornerRadius = cornerRadius;
    return cover;
}

// One grid slot, the template of all of them: the icon and "Set N" on a pale
// card, the check mark in its corner, the lock over them and the highlight
// over everything. The lock is a silent button, so a skin not owned cannot be
// tapped on.
rr::Template Slot(const UiKit& kit, rr::Transform& parent) {
    // The pale card is the slot's root, and the pieces below are its children in drawing order:
    // icon, name, tick, lock, highlight.
    rr::Image& face = Cover(kit, parent, "itemShop", kSlotSize, kSlotFace, 30.0f);
    face.outlineWidth = 6.0f;
    face.outlineColour = UiPalette::kPanelEdge;
    rr::Transform& slot = face.GetTransform();

    rr::Image& icon =
        kit.Rect(slot, "icon", {0.0f, 18.0f}, {64.0f, 64.0f}).GetGameObject().AddComponent<rr::Image>();
    // The icon and the name give up their raycasts, so a tap on them reaches the card, which
    // carries the button.
    icon.raycastTarget = false;
    // The rect keeps the picture's 64 units and is scaled instead, to about 122 on a card of 210.
    icon.GetTransform().SetLocalScale(glm::vec3(kIconScale, kIconScale, 1.0f));
    rr::Text& name = kit.Label(slot, "txtName", {0.0f, -74.0f}, {190.0f, 50.0f}, "", 38.0f);
    name.raycastTarget = false;

    // The slot's half size is 105, so the centre lies at (75, 75) and the 72 wide disc reaches
    // 111, sticking out 6 past the card's corner.
    rr::Image& tick = kit.Shape(slot, "tick", {kSlotSize.x * 0.5f - 30.0f, kSlotSize.y * 0.5f - 30.0f},
                                {72.0f, 72.0f}, UiPalette::kGreen, 36.0f);
    tick.outlineWidth = 5.0f;
    tick.outlineColour = UiPalette::kCaption;
    kit.IconImage(tick.GetTransform(), "Check", {0.0f, 0.0f}, 48.0f, IconKind::Check).colour =
        UiPalette::kCaption;
    tick.GetGameObject().SetActive(false);

    rr::Image& lock = Cover(kit, slot, "itemLock", kSlotSize, kLockShade, 30.0f);
    kit.IconImage(lock.GetTransform(), "Lock", {0.0f, 14.0f}, 96.0f, IconKind::Lock).colour =
        UiPalette::kCaption;
    rr::Button& silent = lock.GetGameObject().AddComponent<rr::Button>();
    // A disabled button still takes the press but does nothing with it. The white disabled tint
    // keeps the lock's shade from being changed by that disabled look.
    silent.interactable = false;
    silent.disabledTint = glm::vec4(1.0f);

    // The highlight lies over the lock too, so the shuffle's cursor reads as
    // clearly on a locked skin as on an owned one.
    rr::Image& choose = kit.Shape(slot, "itemChoose", {0.0f, 0.0f}, kSlotSize + 16.0f, kHighlight, 36.0f);
    choose.outlineWidth = 12.0f;
    choose.outlineColour = {1.0f, 1.0f, 1.0f, 1.0f};
    // Tick and highlight start hidden, the lock starts shown, so a fresh slot looks locked and
    // unselected until told otherwise.
    choose.GetGameObject().SetActive(false);

    face.GetGameObject().AddComponent<rr::Button>().pressedScale = 0.94f;
    face.GetGameObject().AddComponent<ItemShop>();
    // The slot is complete and switched off before it is captured, so anything added to it after
    // the capture would not belong to the template's preparation.
    face.GetGameObject().SetActive(false);
    return rr::Template::Capture(face.GetGameObject());
}

rr::Button& Tab(const UiKit& kit, rr::Transform& panel, const std::string& name, int column,
                const std::string& caption, glm::vec4 colour) {
    // Centres four columns on the panel: a step is 220 + 14 = 234, so columns 0 to 3 land at -351,
    // -117, 117 and 351. The 1.5 holds for exactly four tabs and has to change with their number.
    const float x = (static_cast<float>(column) - 1.5f) * (kTabSize.x + 14.0f);
    rr::Button& tab = kit.Button(panel, name, {x, 540.0f}, kTabSize, colour, caption);
    tab.GetTransform().Find("Text")->GetGameObject().GetComponent<rr::Text>()->fontSize = 44.0f;
    // The bar that marks the open tab hangs below the button, its centre 22 under the lower edge.
    // It starts hidden on each tab, as no tab is open yet.
    rr::Image& mark = kit.Shape(tab.GetTransform(), "Choose", {0.0f, -kTabSize.y * 0.5f - 22.0f},
                                {kTabSize.x - 50.0f, 16.0f}, UiPalette::kInk, 8.0f);
    mark.GetGameObject().SetActive(false);
    return tab;
}

void BuildGrid(const UiKit& kit, rr::Transform& panel, ShopManager& shop) {
    // The list is a square of 4 x 210 + 3 x 16 = 888, room for four rows of four. Centred at -20
    // it spans 424 down to -464, between the tab marks, which end at 450, and the purchases, which
    // begin at -535.
    const float side = kColumns * kSlotSize.x + (kColumns - 1) * kSlotGap;
    rr::RectTransform& list = kit.Rect(panel, "itemList", {0.0f, -20.0f}, {side, side});
    rr::GridLayoutGroup& grid = list.GetGameObject().AddComponent<rr::GridLayoutGroup>();
    // The list keeps the size given above instead of taking it from its content, so a tab with
    // fewer skins does not shift the layout.
    grid.fitContent = false;
    grid.cellSize = kSlotSize;
    grid.spacing = {kSlotGap, kSlotGap};
    grid.columns = kColumns;
    shop.itemList = list.GetGameObject();
    // The model slot is built under the panel and not under the list, so the grid does not lay it
    // out as one of its cells.
    shop.itemShop = Slot(kit, panel);
}

void BuildPurchases(const UiKit& kit, rr::Transform& panel, ShopManager& shop) {
    // Half a button plus 15 puts the centres at -230 and 230, which leaves a gap of 30 between the
    // two.
    const float x = kPurchaseSize.x * 0.5f + 15.0f;
    rr::Button& buy = kit.Button(panel, "btnBuy", {-x, kPurchaseY}, kPurchaseSize, UiPalette::kGreen, "");
    kit.IconImage(buy.GetTransform(), "Coin", {-110.0f, 0.0f}, 100.0f, IconKind::Coin);
    shop.txtCoin = kit.HudLabel(buy.GetTransform(), "txtCoin", {50.0f, 0.0f}, {220.0f, 100.0f}, "", 72.0f);
    shop.btnBuy = buy;

    rr::Button& ads = kit.Button(panel, "btnAds", {x, kPurchaseY}, kPurchaseSize, kPurple, "");
    kit.IconImage(ads.GetTransform(), "Play", {-120.0f, 0.0f}, 90.0f, IconKind::Play).colour =
        UiPalette::kCaption;
    kit.HudLabel(ads.GetTransform(), "Caption", {45.0f, 0.0f}, {240.0f, 100.0f}, "Free", 72.0f);
    shop.btnAds = ads;

    // Each grey button has the place and size of the purchase it stands for and is created after
    // it, so once shown it hides that purchase and takes its presses. Both start hidden.
    rr::Button& cannotBuy = kit.Button(panel, "btnCannotBuy", {-x, kPurchaseY}, kPurchaseSize, kGrey, "");
    kit.IconImage(cannotBuy.GetTransform(), "Lock", {-165.0f, 0.0f}, 80.0f, IconKind::Lock).colour =
        UiPalette::kCaption;
    kit.HudLabel(cannotBuy.GetTransform(), "Caption", {45.0f, 0.0f}, {310.0f, 130.0f}, "Video only", 46.0f);
    cannotBuy.GetGameObject().SetActive(false);
    shop.btnCannotBuy = cannotBuy;

    rr::Button& cannotAds = kit.Button(panel, "btnCannotAds", {x, kPurchaseY}, kPurchaseSize, kGrey, "");
    kit.IconImage(cannotAds.GetTransform(), "Play", {-165.0f, 0.0f}, 80.0f, IconKind::Play).colour =
        UiPalette::kCaption;
    kit.HudLabel(cannotAds.GetTransform(), "Caption", {45.0f, 0.0f}, {310.0f, 130.0f}, "Tomorrow", 46.0f);
    cannotAds.GetGameObject().SetActive(false);
    shop.btnCannotAds = cannotAds;
}

// While a shuffle runs the whole panel is held under a see-through cover, so
// no tab, slot or purchase changes what the shuffle lands on.
void BuildHideBanner(const UiKit& kit, rr::Transform& panel, ShopManager& shop) {
    // Has the panel's full size and must be the last child added to it; anything added later would
    // lie over the cover and stay pressable during a shuffle.
    rr::Image& cover = Cover(kit, panel, "hideBanner", kPanelSize, kClear, 0.0f);
    // The pill hides both purchases: they span 890 by 170 together, and 906 by 186 leaves 8 to
    // spare on each side.
    rr::Image& pill =
        kit.Shape(cover.GetTransform(), "Pill", {0.0f, kPurchaseY},
                  {2.0f * kPurchaseSize.x + 46.0f, kPurchaseSize.y + 16.0f}, UiPalette::kInk, 60.0f);
    kit.HudLabel(pill.GetTransform(), "Text", {0.0f, 0.0f}, {660.0f, 120.0f}, "Picking a skin...", 64.0f);
    cover.GetGameObject().SetActive(false);
    shop.hideBanner = cover.GetGameObject();
}

} // namespace

// Expects the canvas the dialog is to live on; the manager is added to that canvas and not to the
// dialog, so it does not depend on the dialog being active.
void ShopDialog::Build(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens) {
    DialogParts parts = kit.Dialog(canvas, "dialogShop", kPanelSize, "Shop");
    // The shared backdrop dims the game already.
    parts.root.GetComponent<rr::Image>()->colour = kClear;
    ShopManager& shop = canvas.GetGameObject().AddComponent<ShopManager>();
    shop.btnClose = parts.btnClose;

    rr::RectTransform& outside =
        kit.Rect(parts.root.GetTransform(), "backgroundClose", {0.0f, 0.0f}, {0.0f, 0.0f});
    // Fills the dialog's root, so a press anywhere beside the panel lands on this invisible
    // button.
    outside.Stretch();
    outside.GetGameObject().AddComponent<rr::Image>().colour = kClear;
    shop.backgroundClose = outside.GetGameObject().AddComponent<rr::Button>();
    // Moved to the back because the kit has already made the panel; in front of it, this button
    // would take the presses meant for the shop.
    outside.GetTransform().SetSiblingIndex(0);

    rr::Transform& panel = parts.panel.GetTransform();
    shop.btnCar = Tab(kit, panel, "btnCar", 0, "Cars", UiPalette::kOrange);
    shop.btnMan = Tab(kit, panel, "btnMan", 1, "People", kBlue);
    shop.btnEnvi = Tab(kit, panel, "btnEnvi", 2, "Scenery", kTeal);
    shop.btnTrail = Tab(kit, panel, "btnTrail", 3, "Trails", UiPalette::kRed);
    BuildGrid(kit, panel, shop);
    BuildPurchases(kit, panel, shop);
    // Comes last for the sake of the drawing order, so that the cover lies over the tabs, the grid
    // and the purchases.
    BuildHideBanner(kit, panel, shop);
    screens.dialogShop = parts.root;
}
