#pragma once

namespace rr {

class EngineCommands;

// Teaches the automation commands the UI widgets: `text PATH` reads a Text's
// string, `value PATH` a Slider's value or a Toggle's state, `interactable
// PATH` a Button's, Slider's or Toggle's flag, and `click PATH` presses at the
// centre of a RectTransform's screen rect (through the pointer router, so
// whatever lies on top there takes the press, as for a player). Call once,
// after making the EngineCommands.
void RegisterUiAutomation(EngineCommands& commands);

} // namespace rr
