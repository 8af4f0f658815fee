/*
 * Lays out the win screen's task board and puts its controller on the canvas object. Build makes
 * an empty column under the panel, then gives the controller the task data, the column as the
 * rows' parent and a template to make them from. The template comes from Row, which assembles one
 * row piece by piece, switches it off and captures it. A row is built in its running state: the
 * skip button is on, while the wait panel and the get-now button are off.
 */
#include "game/scene/TaskBoardDialog.h"

#include "engine/scene/Template.h"
#include "engine/ui/Slider.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/content/Icon.h"
#include "game/content/TaskLoader.h"
#include "game/meta/CountDownTask.h"
#include "game/meta/TaskItem.h"
#include "game/meta/TaskManager.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/TaskBoardScreens.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiPalette.h"

namespace {

constexpr glm::vec2 kRow{880.0f, 170.0f};
constexpr glm::vec4 kRowColour{0.96f, 0.89f, 0.74f, 1.0f};
constexpr glm::vec4 kTrack{0.85f, 0.78f, 0.64f, 1.0f};
constexpr glm::vec4 kWaitColour{0.89f, 0.82f, 0.68f, 1.0f};
// The left part of a row holds the title and the bar; the right part the
// reward over the ad button.
constexpr float kLeftX = -130.0f;
// Centred on kLeftX, the left part runs from -410 to 150. The button at kRightX runs from 190 to
// 420, inside the row's half width of 440.
constexpr float kLeftWidth = 560.0f;
constexpr float kRightX = 305.0f;
constexpr glm::vec2 kAdButton{230.0f, 120.0f};

// The caption is looked up by the name "Text" and used unchecked, so the kit's button must have a
// child of that name. It moves 28 to the right to make room for the icon, which spans -105 to -51
// in a button whose left edge is at -115.
void AdButton(const UiKit& kit, rr::Transform& row, const std::string& name, const std::string& caption,
              glm::vec4 colour) {
    rr::Button& button = kit.Button(row, name, {kRightX, 0.0f}, kAdButton, colour, caption);
    rr::Transform& text = *button.GetTransform().Find("Text");
    text.GetGameObject().GetComponent<rr::Text>()->fontSize = 40.0f;
    text.GetGameObject().GetComponent<rr::RectTransform>()->anchoredPosition = {28.0f, 0.0f};
    kit.IconImage(button.GetTransform(), "Ad", {-78.0f, 0.0f}, 54.0f, IconKind::Play).colour =
        UiPalette::kCaption;
}

rr::Template Row(const UiKit& kit, rr::Transform& parent) {
    rr::Image& row = kit.Shape(parent, "itemTask", {0.0f, 0.0f}, kRow, kRowColour, 28.0f);
    rr::Transform& rowRect = row.GetTransform();

    // The title and the reward share the top line, the bar runs under them.
    rr::Text& title =
        kit.Label(rowRect, "Title", {kLeftX - 70.0f, 38.0f}, {kLeftWidth - 140.0f, 64.0f}, "", 40.0f);
    title.alignment = rr::TextAlign::MiddleLeft;
    title.wrap = false;
    // The centre is -130 + 280 - 100 = 50, so with a width of 200 the reward ends at 150, flush
    // with the right end of the bar.
    rr::RectTransform& reward =
        kit.Rect(rowRect, "Reward", {kLeftX + kLeftWidth * 0.5f - 100.0f, 38.0f}, {200.0f, 64.0f});
    rr::Text& amount = kit.Label(reward.GetTransform(), "Text", {-10.0f, 0.0f}, {160.0f, 64.0f}, "", 40.0f);
    amount.alignment = rr::TextAlign::MiddleRight;
    kit.IconImage(reward.GetTransform(), "Coin", {96.0f, 0.0f}, 48.0f, IconKind::Coin);

    rr::Image& track = kit.Shape(rowRect, "Progress", {kLeftX, -36.0f}, {kLeftWidth, 56.0f}, kTrack, 28.0f);
    rr::Image& fill =
        kit.Shape(track.GetTransform(), "Fill", {0.0f, 0.0f}, {0.0f, 0.0f}, UiPalette::kGreen, 28.0f);
    // The slider spans the fill across; it fills the track's height.
    rr::RectTransform& fillRect = *fill.GetGameObject().GetComponent<rr::RectTransform>();
    fillRect.anchorMin.y = 0.0f;
    fillRect.anchorMax.y = 1.0f;
    // The bar only displays progress; the player cannot drag it.
    track.GetGameObject().AddComponent<rr::Slider>().interactable = false;
    kit.HudLabel(track.GetTransform(), "Text", {0.0f, 0.0f}, {kLeftWidth, 56.0f}, "", 40.0f);

    AdButton(kit, rowRect, "btnSkip", "Skip", UiPalette::kOrange);

    // Over the title, the reward and the bar while the row waits.
    rr::Image& wait = kit.Shape(rowRect, "Wait", {kLeftX + 5.0f, 0.0f}, {kLeftWidth + 50.0f, kRow.y - 20.0f},
                                kWaitColour, 24.0f);
    // The wait panel spans -430 to 180: far enough to hide the coin, which ends at 170, but short
    // of the buttons, which start at 190 and stay usable.
    kit.Label(wait.GetTransform(), "Caption", {0.0f, 36.0f}, {kLeftWidth, 56.0f}, "New task in", 40.0f);
    kit.Label(wait.GetTransform(), "Timer", {0.0f, -28.0f}, {kLeftWidth, 70.0f}, "", 58.0f);
    wait.GetGameObject().SetActive(false);
    // Shares its place and size with btnSkip, so only one of the two should be active at a time.
    AdButton(kit, rowRect, "btnGetNow", "Now", UiPalette::kGreen);
    rowRect.Find("btnGetNow")->GetGameObject().SetActive(false);

    row.GetGameObject().AddComponent<CountDownTask>();
    row.GetGameObject().AddComponent<TaskItem>();
    row.GetGameObject().SetActive(false);
    return rr::Template::Capture(row.GetGameObject());
}

} // namespace

void TaskBoardDialog::Build(const UiKit& kit, rr::Transform& panel, CanvasManager& screens) {
    // Sized for exactly three rows: 230 + 150 + 170 = 550 high, centred on the middle row.
    // Changing kRowY or kRow changes this with it.
    rr::RectTransform& board =
        kit.Rect(panel, "TaskBoard", {0.0f, kRowY[1]}, {kRow.x, kRowY[0] - kRowY[2] + kRow.y});
    rr::VerticalLayoutGroup& layout = board.GetGameObject().AddComponent<rr::VerticalLayoutGroup>();
    layout.fitContent = false;
    // The gap left between two rows: 230 - 40 - 170 = 20. It assumes the entries of kRowY are
    // evenly spaced.
    layout.spacing = kRowY[0] - kRowY[1] - kRow.y;
    rr::GameObject& canvas = screens.GetGameObject();
    TaskManager& manager = canvas.AddComponent<TaskManager>();
    manager.datas = TaskLoader::Load();
    manager.ItemParents = board.GetGameObject();
    // Built under the panel and not under the board, so the original is not laid out as one of the
    // rows.
    manager.itemTask = Row(kit, panel);
    // TaskPanelDialog::Build fetches this component from the canvas, so the board has to be built
    // before the task panel.
    manager.screens = canvas.AddComponent<TaskBoardScreens>();
}
