/*
 * Builds the challenge mode's objects and wires them into ChallengeManager. Build creates the
 * controller, loads its data, then fills the list dialog with a scrolling grid and a captured row
 * template, adds the clock and move panel to the canvas, and connects the win and lose buttons.
 * The dialogs and the buttons kept in CanvasManager must exist beforehand, because their children
 * are looked up by name and dereferenced at once.
 */
#include "game/scene/ChallengeDialog.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"
#include "game/content/ChallengeLoader.h"
#include "game/content/Icon.h"
#include "game/modes/Challenge.h"
#include "game/modes/ChallengeManager.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/ChallengeFlow.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiPalette.h"

#include <string>

namespace {

// Sized with the list: three cells of 280 and two gaps of 20 make 880, which fits the 900 wide
// view. A wider row needs a wider view or fewer columns.
constexpr glm::vec2 kRow{280.0f, 300.0f};
constexpr glm::vec4 kCard{1.0f, 0.88f, 0.62f, 1.0f};
constexpr glm::vec4 kLocked{0.33f, 0.3f, 0.36f, 1.0f};

// The dialog must have a child named "Panel", since the result of Find is dereferenced without a
// check.
rr::Transform& PanelOf(const rr::Ref<rr::GameObject>& dialog) {
    return *dialog->GetTransform().Find("Panel");
}

// A limit of the row: its caption over its value.
rr::Text& Limit(const UiKit& kit, rr::Transform& row, const char* name, const char* caption, float x) {
    kit.Label(row, std::string(name) + "Caption", {x, 38.0f}, {136.0f, 40.0f}, caption, 30.0f);
    // The value starts empty and is the label returned; its object carries the plain name, while
    // the caption's name gets a suffix.
    return kit.Label(row, name, {x, -2.0f}, {136.0f, 50.0f}, "", 40.0f);
}

// One row: the number on its badge, time and moves, play under buy, and the
// lock over everything (it swallows the presses of both buttons).
rr::Template Row(const UiKit& kit, rr::Transform& parent) {
    // The row is assembled as a live object under parent, because the template is captured from a
    // real one.
    rr::RectTransform& root = kit.Rect(parent, "itemChallenge", {0.0f, 0.0f}, kRow);
    rr::Transform& row = root.GetTransform();
    kit.Shape(row, "Card", {0.0f, 0.0f}, kRow, kCard, 30.0f);
    rr::Image& badge = kit.Shape(row, "Badge", {0.0f, 102.0f}, {150.0f, 70.0f}, UiPalette::kPanelEdge, 35.0f);
    kit.HudLabel(badge.GetTransform(), "challengeTxt", {0.0f, 0.0f}, {140.0f, 70.0f}, "", 54.0f);
    // Each limit is 136 wide, so centres at -68 and 68 make the two columns meet in the middle and
    // span 272 of the card's 280.
    Limit(kit, row, "timeTxt", "Time", -68.0f);
    Limit(kit, row, "moveTxt", "Moves", 68.0f);

    kit.Button(row, "btnPlay", {0.0f, -92.0f}, {240.0f, 92.0f}, UiPalette::kGreen, "Play");
    rr::Button& buy = kit.Button(row, "btnBuy", {0.0f, -92.0f}, {240.0f, 92.0f}, UiPalette::kOrange, "");
    kit.IconImage(buy.GetTransform(), "Coin", {-70.0f, 0.0f}, 64.0f, IconKind::Coin);
    kit.HudLabel(buy.GetTransform(), "costTxt", {30.0f, 0.0f}, {150.0f, 70.0f}, "", 50.0f);

    rr::Image& lock = kit.Shape(row, "lockLevel", {0.0f, 0.0f}, kRow, kLocked, 30.0f);
    // The lock must be a raycast target to stop presses; otherwise they would go through to the
    // buttons beneath it.
    lock.raycastTarget = true;
    kit.IconImage(lock.GetTransform(), "Lock", {0.0f, 35.0f}, 110.0f, IconKind::Lock);
    kit.HudLabel(lock.GetTransform(), "lockLevelText", {0.0f, -75.0f}, {260.0f, 70.0f}, "", 50.0f);

    // No label or button is handed to the component here, so look at how Challenge finds them
    // before renaming a child.
    root.GetGameObject().AddComponent<Challenge>();
    // Captured once all children and the component are in place, and before the live row is
    // destroyed, so the panel keeps no stray row.
    rr::Template captured = rr::Template::Capture(root.GetGameObject());
    root.GetGameObject().GetScene().Destroy(root.GetGameObject());
    return captured;
}

// The scrolling list under the hearts: three rows across.
rr::GameObject& List(const UiKit& kit, rr::Transform& panel) {
    rr::Image& view =
        kit.Shape(panel, "Scroll", {0.0f, -155.0f}, {900.0f, 1090.0f}, UiPalette::kShadow, 30.0f);
    // Gives presses and drags that start in the gaps between cards something to hit.
    view.raycastTarget = true;
    view.GetGameObject().AddComponent<rr::RectMask>();
    rr::RectTransform& content = kit.Rect(view.GetTransform(), "Content", {0.0f, 0.0f}, {0.0f, 0.0f});
    // Anchored along the view's top edge with the pivot at top centre, so the content takes the
    // view's width and extra height grows downward.
    content.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content.pivot = {0.5f, 1.0f};
    rr::GridLayoutGroup& grid = content.GetGameObject().AddComponent<rr::GridLayoutGroup>();
    // With this padding, three lines of rows need 20 + 900 + 40 + 20 = 980 units and fit the 1090
    // high view; a fourth brings it to 1300, and the list has to scroll.
    grid.padding = {.left = 0.0f, .right = 0.0f, .top = 20.0f, .bottom = 20.0f};
    grid.cellSize = kRow;
    grid.spacing = {20.0f, 20.0f};
    grid.columns = 3;
    view.GetGameObject().AddComponent<rr::ScrollView>();
    // The content is returned, not the view, because rows must be placed under the grid to be laid
    // out.
    return content.GetGameObject();
}

// The running challenge's clock and moves, in the free corners of the
// bottom row beside replay and skip.
rr::GameObject& Condition(const UiKit& kit, rr::Transform& canvas, ChallengeManager& manager) {
    rr::RectTransform& panel = kit.Rect(canvas, "condition", {0.0f, 0.0f}, {0.0f, 0.0f});
    panel.Stretch();
    // Builds one counter and returns its value label, which the controller keeps for writing to.
    const auto pill = [&](const char* name, const char* caption, float x) -> rr::Text& {
        rr::Image& back =
            kit.Shape(panel.GetTransform(), name, {x, 0.0f}, {240.0f, 150.0f}, UiPalette::kCounter, 40.0f);
        rr::RectTransform& rect = *back.GetComponent<rr::RectTransform>();
        // Anchors move to the bottom centre first, then the position is set again, since it is
        // measured from them. With x = 395 and a width of 240, a pill covers 275 to 515 units from
        // the middle, leaving 550 between the two.
        rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        rect.anchoredPosition = {x, 200.0f};
        kit.HudLabel(back.GetTransform(), "Caption", {0.0f, 42.0f}, {230.0f, 50.0f}, caption, 36.0f);
        return kit.HudLabel(back.GetTransform(), "Value", {0.0f, -22.0f}, {230.0f, 80.0f}, "", 60.0f);
    };
    manager.timerText = pill("Time", "Time", -395.0f);
    manager.moveText = pill("Moves", "Moves", 395.0f);
    // Starts hidden; the controller gets the panel as its condition object.
    panel.GetGameObject().SetActive(false);
    return panel.GetGameObject();
}

} // namespace

void ChallengeDialog::Build(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens) {
    rr::Scene& scene = canvas.GetGameObject().GetScene();
    // The controller sits on an object of its own, not on the list dialog, so hiding that dialog
    // does not deactivate it.
    ChallengeManager& manager = scene.CreateGameObject("ChallengeManager").AddComponent<ChallengeManager>();
    manager.screens = screens;
    manager.challengeScreens = canvas.GetGameObject().AddComponent<ChallengeFlow>();
    manager.datas = ChallengeLoader::Load();

    rr::Transform& list = PanelOf(screens.dialogChallenge);
    // The hearts take the frame's icon place: the rows need the room.
    list.Find("Icon")->GetGameObject().SetActive(false);
    manager.challengeList = List(kit, list);
    // The panel is just a temporary parent here; the row is gone from it again when the template
    // comes back.
    manager.itemChallenge = Row(kit, list);
    manager.btnClose = list.Find("btnClose")->GetGameObject().GetComponent<rr::Button>();
    // A press beside the panel closes the list too.
    rr::Transform& root = screens.dialogChallenge->GetTransform();
    rr::RectTransform& outside = kit.Rect(root, "backgroundClose", {0.0f, 0.0f}, {0.0f, 0.0f});
    outside.Stretch();
    // Fully transparent, yet still an image, so the button has an area that presses can hit.
    outside.GetGameObject().AddComponent<rr::Image>().colour = glm::vec4(0.0f);
    manager.backgroundClose = outside.GetGameObject().AddComponent<rr::Button>();
    // The first sibling lies behind the others. Left last, this full-size button would cover the
    // panel and take its presses.
    outside.GetTransform().SetSiblingIndex(0);
    manager.condition = Condition(kit, canvas, manager);

    rr::Transform& win = PanelOf(screens.dialogChallengeWin);
    manager.btnAddCoin = win.Find("btnAddCoin")->GetGameObject().GetComponent<rr::Button>();
    manager.btnAddTicket = screens.btnAddTicket;

    // Losing offers the same challenge again (no heart) or the way back.
    rr::Transform& lose = PanelOf(screens.dialogLoseChallenge);
    rr::Button& replay =
        kit.Button(lose, "btnReplay", {0.0f, -20.0f}, {520.0f, 160.0f}, UiPalette::kGreen, "Try again");
    // Both listeners hold references, so the CanvasManager and the ChallengeManager must live as
    // long as these buttons can be pressed.
    replay.onClick.AddListener([&screens] { screens.ReplayLevel(); });
    screens.btnCancel->onClick.AddListener([&manager] { manager.CloseChallenge(); });
}
