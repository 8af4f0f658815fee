/*
 * Builds the daily tasks dialog from UiKit pieces and wires it to the objects that run it. Build
 * makes the dialog, puts a DailyTaskManager on the canvas object and a CountDownDailyTask on the
 * dialog root, then lets the helpers create the timer, the day bar with its prizes and the
 * template of a task row. The helpers store the widgets they make in the fields of the board and
 * the timer. No progress is worked out here: titles, counts and the timer start empty, and the
 * marks for taken prizes and finished tasks start hidden.
 */
#include "game/scene/DailyDialog.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/content/DailyTaskLoader.h"
#include "game/content/Icon.h"
#include "game/core/DataTask.h"
#include "game/meta/CountDownDailyTask.h"
#include "game/meta/DailyTaskManager.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiPalette.h"

#include <string>

namespace {

constexpr glm::vec2 kPanelSize{980.0f, 1640.0f};
constexpr glm::vec2 kRow{900.0f, 190.0f};
constexpr float kRowGap = 15.0f;
constexpr glm::vec4 kRowColour{0.96f, 0.90f, 0.78f, 1.0f};
constexpr glm::vec4 kTrack{0.27f, 0.20f, 0.16f, 0.22f};
constexpr glm::vec4 kDoneTint{0.30f, 0.75f, 0.35f, 0.22f};
constexpr glm::vec4 kShown{1.0f};

// The day bar runs from kBarLeft for kBarWidth; a prize stands over its
// points' place on it.
constexpr float kBarLeft = -250.0f;
constexpr float kBarWidth = 640.0f;
constexpr float kBarY = 300.0f;
constexpr float kPrizeY = 440.0f;
constexpr float kPrizeSize = 150.0f;

// Linear map from points to x in the panel: 0 points gives -250, half of kDayBarPoints gives 70
// and the full count gives 390. A prize 150 wide at the full count ends at 465, still inside the
// panel's half width of 490.
float BarX(int points) {
    return kBarLeft + kBarWidth * static_cast<float>(points) / static_cast<float>(DataTask::kDayBarPoints);
}

rr::Text& Aligned(rr::Text& text, rr::TextAlign alignment) {
    text.alignment = alignment;
    return text;
}

// A bar that shows a value and takes no part in input: a track with its
// fill, drawn in full colour though it cannot be dragged.
rr::Slider& ShowingBar(const UiKit& kit, rr::Transform& parent, const std::string& name, glm::vec2 position,
                       glm::vec2 size, glm::vec4 fill) {
    rr::Image& track = kit.Shape(parent, name, position, size, kTrack, size.y * 0.5f);
    // The slider moves the fill's right edge; it spans the track's height.
    kit.Shape(track.GetTransform(), "Fill", {0.0f, 0.0f}, {0.0f, 0.0f}, fill, size.y * 0.5f)
        .GetComponent<rr::RectTransform>()
        ->Stretch();
    rr::Slider& bar = track.GetGameObject().AddComponent<rr::Slider>();
    bar.interactable = false;
    bar.disabledTint = kShown;
    return bar;
}

// A prize over the day bar: its icon and amount on a button, the taken mark
// over it, and its points under the bar.
rr::Button& Prize(const UiKit& kit, rr::Transform& panel, int points, IconKind icon,
                  const std::string& amount, rr::Ref<rr::GameObject>& claimed) {
    // The points end the names of the button, the mark and the label, so two prizes need different
    // points to get different names.
    const std::string suffix = std::to_string(points);
    const float x = BarX(points);
    rr::Button& button =
        kit.Button(panel, "btnPrize" + suffix, {x, kPrizeY}, glm::vec2(kPrizeSize), UiPalette::kOrange, "");
    kit.IconImage(button.GetTransform(), "Icon", {0.0f, 18.0f}, 84.0f, icon);
    kit.HudLabel(button.GetTransform(), "txtPrize", {0.0f, -48.0f}, {kPrizeSize, 50.0f}, amount, 40.0f);
    rr::Image& mark = kit.Shape(button.GetTransform(), "claim" + suffix, {0.0f, 0.0f}, glm::vec2(kPrizeSize),
                                {0.2f, 0.2f, 0.2f, 0.55f}, 28.0f);
    kit.IconImage(mark.GetTransform(), "Check", {0.0f, 0.0f}, 100.0f, IconKind::Check).colour =
        UiPalette::kGreen;
    mark.GetGameObject().SetActive(false);
    claimed = mark.GetGameObject();
    kit.Label(panel, "points" + suffix, {x, kBarY - 60.0f}, {120.0f, 50.0f}, suffix, 40.0f);
    return button;
}

// The position template: the points badge, the title, the bar with its
// count, and at the right the replace-by-ad button or the done mark.
rr::Template TaskRow(const UiKit& kit, rr::Transform& parent) {
    rr::Image& row = kit.Shape(parent, "itemTask", {0.0f, 0.0f}, kRow, kRowColour, 30.0f);
    row.outlineWidth = 4.0f;
    row.outlineColour = UiPalette::kPanelEdge;
    rr::Transform& rect = row.GetTransform();
    // Covers the whole row and is created before the badge, texts and buttons, so that these later
    // siblings are drawn over the tint.
    rr::Image& done = kit.Shape(rect, "background", {0.0f, 0.0f}, kRow, kDoneTint, 30.0f);
    done.GetGameObject().SetActive(false);

    // Across the row, whose half width is 450, the badge takes x -430 to -300, the title and bar
    // -290 to 210, and the button or mark 235 to 425. Widening one of them means moving its
    // neighbours.
    rr::Image& badge =
        kit.Shape(rect, "Reward", {-365.0f, 0.0f}, {130.0f, 130.0f}, UiPalette::kOrange, 65.0f);
    kit.HudLabel(badge.GetTransform(), "txtReward", {0.0f, 14.0f}, {120.0f, 70.0f}, "", 60.0f);
    kit.HudLabel(badge.GetTransform(), "Unit", {0.0f, -36.0f}, {120.0f, 40.0f}, "pts", 30.0f);

    Aligned(kit.Label(rect, "nameTxt", {-40.0f, 42.0f}, {500.0f, 70.0f}, "", 50.0f),
            rr::TextAlign::MiddleLeft);
    rr::Slider& bar = ShowingBar(kit, rect, "progress", {-40.0f, -38.0f}, {500.0f, 56.0f}, UiPalette::kGreen);
    kit.HudLabel(bar.GetTransform(), "txtProgress", {0.0f, 0.0f}, {480.0f, 50.0f}, "", 38.0f);

    rr::Button& replace =
        kit.Button(rect, "newTask", {330.0f, 0.0f}, {190.0f, 130.0f}, UiPalette::kGreen, "");
    kit.IconImage(replace.GetTransform(), "Play", {-56.0f, 0.0f}, 56.0f, IconKind::Play);
    kit.HudLabel(replace.GetTransform(), "Caption", {28.0f, 0.0f}, {110.0f, 60.0f}, "New", 42.0f);

    // The mark has the same place and size as the newTask button, so only one of the two should be
    // visible at a time; the mark starts hidden.
    rr::RectTransform& mark = kit.Rect(rect, "completed", {330.0f, 0.0f}, {190.0f, 130.0f});
    kit.IconImage(mark.GetTransform(), "Check", {0.0f, 0.0f}, 110.0f, IconKind::Check).colour =
        UiPalette::kGreen;
    mark.GetGameObject().SetActive(false);

    row.GetGameObject().AddComponent<DailyTask>();
    // Switched off before the capture, so the model row does not show in the panel.
    row.GetGameObject().SetActive(false);
    return rr::Template::Capture(row.GetGameObject());
}

void DayTimer(const UiKit& kit, rr::Transform& panel, CountDownDailyTask& timer) {
    rr::Image& pill = kit.Shape(panel, "Timer", {0.0f, 580.0f}, {580.0f, 84.0f}, UiPalette::kInk, 42.0f);
    // The caption spans x -260 to 30 and the time 50 to 270, in a pill that reaches 290 to each
    // side, which leaves 20 units between them.
    kit.HudLabel(pill.GetTransform(), "Caption", {-115.0f, 0.0f}, {290.0f, 70.0f}, "New tasks in", 40.0f);
    timer.timerText =
        kit.HudLabel(pill.GetTransform(), "timerText", {160.0f, 0.0f}, {220.0f, 70.0f}, "", 44.0f);
    timer.timerText->colour = UiPalette::kGold;
}

void DayBar(const UiKit& kit, rr::Transform& panel, DailyTaskManager& board) {
    // Positions are centres, so the bar's left edge becomes a centre at -250 + 320 = 70. It has to
    // use the same constants as BarX, or the prizes would no longer stand over their points.
    board.progBar = ShowingBar(kit, panel, "progBar", {kBarLeft + kBarWidth * 0.5f, kBarY},
                               {kBarWidth, 52.0f}, UiPalette::kGold);
    board.txtProg =
        kit.HudLabel(board.progBar->GetTransform(), "txtProg", {0.0f, 0.0f}, {300.0f, 48.0f}, "", 38.0f);
    kit.IconImage(panel, "Star", {kBarLeft - 85.0f, kBarY}, 90.0f, IconKind::Trophy).colour =
        UiPalette::kGold;
    board.btnPrize15 = Prize(kit, panel, DailyTaskManager::kPrize15, IconKind::Coin,
                             std::to_string(DailyTaskManager::kPrize15Coins), board.claim15);
    board.btnPrize30 = Prize(kit, panel, DailyTaskManager::kPrize30, IconKind::Coin,
                             std::to_string(DailyTaskManager::kPrize30Coins), board.claim30);
    board.btnPrize50 = Prize(kit, panel, DailyTaskManager::kPrize50, IconKind::Ticket,
                             std::to_string(DailyTaskManager::kPrize50Tickets), board.claim50);
}

} // namespace

void DailyDialog::Build(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens) {
    DialogParts daily = kit.Dialog(canvas, "dialogDaily", kPanelSize, "Daily Tasks");
    // The listener keeps a reference to screens, so the CanvasManager has to live as long as the
    // close button can be pressed.
    daily.btnClose.onClick.AddListener([&screens] { screens.OpenDaily(false); });
    rr::Transform& panel = daily.panel.GetTransform();
    DailyTaskManager& board = canvas.GetGameObject().AddComponent<DailyTaskManager>();
    board.datas = DailyTaskLoader::Load();

    CountDownDailyTask& timer = daily.root.AddComponent<CountDownDailyTask>();
    DayTimer(kit, panel, timer);
    board.countDown = timer;
    DayBar(kit, panel, board);

    // One gap fewer than rows: five rows give 5 * 205 - 15 = 1010. Centred at y -290, the list
    // then runs from 215 down to -795, just below the points labels and inside the panel's half
    // height of 820.
    const float height = DailyTaskManager::MAX_TASK * (kRow.y + kRowGap) - kRowGap;
    rr::RectTransform& list = kit.Rect(panel, "ItemParents", {0.0f, -290.0f}, {kRow.x, height});
    rr::GridLayoutGroup& grid = list.GetGameObject().AddComponent<rr::GridLayoutGroup>();
    grid.fitContent = false;
    grid.cellSize = kRow;
    grid.spacing = {0.0f, kRowGap};
    board.ItemParents = list.GetGameObject();
    board.itemTask = TaskRow(kit, panel);
    screens.dialogDaily = daily.root;
}
