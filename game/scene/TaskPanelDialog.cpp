/*
 * Builds a hidden-or-shown dialog with one slot per task and connects it to a TaskManager1 on the
 * canvas object. Each slot is made with its labels, bar and wait panel, gets its own countdown,
 * and is then stored in the controller's list under its number. The dialog is found again later by
 * its path in the scene, so it is hidden on closing and not destroyed.
 */
#include "game/scene/TaskPanelDialog.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Slider.h"
#include "game/meta/CountDownTask.h"
#include "game/meta/TaskManager.h"
#include "game/meta/TaskManager1.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/TaskBoardScreens.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiPalette.h"

#include <string>

namespace {

constexpr glm::vec2 kSlot{800.0f, 200.0f};
constexpr glm::vec4 kSlotColour{0.96f, 0.89f, 0.74f, 1.0f};
constexpr glm::vec4 kTrack{0.85f, 0.78f, 0.64f, 1.0f};

// Slot n is centred at 210 - 240 * n: slot 0 at 210, slot 1 at -30. With a height of 200 that
// leaves 40 between neighbours. n also indexes kWaits and taskList, so both need an entry for each
// slot.
void Slot(const UiKit& kit, rr::Transform& panel, int n, TaskManager1& manager) {
    rr::Image& slot = kit.Shape(panel, "Task" + std::to_string(n),
                                {0.0f, 210.0f - 240.0f * static_cast<float>(n)}, kSlot, kSlotColour, 28.0f);
    rr::Transform& rect = slot.GetTransform();
    rr::RectTransform& icon = kit.Rect(rect, "Icon", {-150.0f, 50.0f}, {460.0f, 64.0f});
    kit.Label(icon.GetTransform(), "Title", {0.0f, 0.0f}, {460.0f, 64.0f}, "", 44.0f);
    rr::RectTransform& reward = kit.Rect(rect, "Reward", {250.0f, 50.0f}, {240.0f, 64.0f});
    kit.Label(reward.GetTransform(), "TxtCoin", {-30.0f, 0.0f}, {160.0f, 64.0f}, "", 44.0f);
    kit.IconImage(reward.GetTransform(), "Coin", {80.0f, 0.0f}, 52.0f, IconKind::Coin);
    rr::Image& track = kit.Shape(rect, "Progress", {0.0f, -40.0f}, {720.0f, 56.0f}, kTrack, 28.0f);
    rr::Image& fill =
        kit.Shape(track.GetTransform(), "Fill", {0.0f, 0.0f}, {0.0f, 0.0f}, UiPalette::kGreen, 28.0f);
    rr::RectTransform& fillRect = *fill.GetGameObject().GetComponent<rr::RectTransform>();
    fillRect.anchorMin.y = 0.0f;
    fillRect.anchorMax.y = 1.0f;
    track.GetGameObject().AddComponent<rr::Slider>().interactable = false;
    kit.HudLabel(track.GetTransform(), "TxtProgress", {0.0f, 0.0f}, {720.0f, 56.0f}, "", 40.0f);

    // Same size and colour as the slot and made after its other parts, so while active it covers
    // the whole slot. There are no buttons here to keep clear.
    rr::Image& wait = kit.Shape(rect, "Wait", {0.0f, 0.0f}, kSlot, kSlotColour, 28.0f);
    kit.Label(wait.GetTransform(), "Caption", {0.0f, 40.0f}, {700.0f, 56.0f}, "New task in", 40.0f);
    // The countdown sits on the slot and not on the wait panel, so switching the panel off does
    // not switch off the object that carries the timer.
    CountDownTask& timer = slot.GetGameObject().AddComponent<CountDownTask>();
    timer.taskNum = n;
    timer.timeValue = TaskManager::kWaits[static_cast<std::size_t>(n)];
    timer.timerText = kit.Label(wait.GetTransform(), "Timer", {0.0f, -30.0f}, {700.0f, 70.0f}, "", 58.0f);
    timer.wait = wait.GetGameObject();
    wait.GetGameObject().SetActive(false);
    manager.taskList[static_cast<std::size_t>(n)] = slot.GetGameObject();
}

} // namespace

void TaskPanelDialog::Build(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens) {
    DialogParts parts = kit.Dialog(canvas, kName, {900.0f, 1000.0f}, "Task Panel");
    // The handler keeps a Ref and checks it on each click, so it does nothing if the dialog no
    // longer exists.
    rr::Ref<rr::GameObject> root(parts.root);
    parts.btnClose.onClick.AddListener([root] {
        if (rr::GameObject* dialog = root.Get()) {
            dialog->SetActive(false);
        }
    });
    TaskManager1& manager = screens.GetGameObject().AddComponent<TaskManager1>();
    // Takes the component that TaskBoardDialog::Build adds to the canvas, so that function must
    // have run first.
    manager.screens = screens.GetComponent<TaskBoardScreens>();
    for (int n = 0; n < TaskManager1::MAX_TASK; ++n) {
        Slot(kit, parts.panel.GetTransform(), n, manager);
    }
}

// Depends on the dialog being a direct child of a root object named "Canvas". The `taskpanel open`
// command uses it to reach the dialog while hidden, so the lookup must cover inactive objects too.
rr::GameObject* TaskPanelDialog::Find() {
    rr::Scene* scene = rr::Scene::Current();
    return scene != nullptr ? scene->Find(std::string("Canvas/") + kName) : nullptr;
}
