#pragma once

// The task panel as a debug screen: nothing in the game's flow opens it, so
// the scene builds it hidden and the automation command `taskpanel` shows,
// refreshes and feeds it. Its controller lives on the canvas object.

class CanvasManager;
class UiKit;

namespace rr {
class GameObject;
class Transform;
} // namespace rr

namespace TaskPanelDialog {

inline constexpr const char* kName = "dialogTaskPanel";

void Build(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens);
// The panel's dialog, or none before the scene is built.
rr::GameObject* Find();

} // namespace TaskPanelDialog
