#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace rr {

// A press-and-release target. A click is a press on the button and a release
// over the same button while it is interactable; onClick then runs, inside the
// input phase. Releasing elsewhere, or on something that now lies on top of
// it, is no click.
class Button final : public ComponentOf<Button, Selectable> {
public:
    UiEvent<> onClick;

    void OnUiRelease(glm::vec2 screen, bool over) override;
};

} // namespace rr
