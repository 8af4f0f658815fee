/*
 * Registers three readers and one locator with the automation commands, each a small function that
 * looks for a widget component on the object it is given. An empty result means the object has no
 * suitable component, which keeps that case apart from a real value such as false or an empty
 * string.
 */
#include "engine/app/UiAutomation.h"

#include "engine/app/EngineCommands.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace rr {

void RegisterUiAutomation(EngineCommands& commands) {
    commands.AddReader("text", [](GameObject& object) -> std::optional<nlohmann::json> {
        if (const Text* text = object.GetComponent<Text>()) {
            return text->text;
        }
        return std::nullopt;
    });
    commands.AddReader("value", [](GameObject& object) -> std::optional<nlohmann::json> {
        if (const Slider* slider = object.GetComponent<Slider>()) {
            return slider->Value();
        }
        if (const Toggle* toggle = object.GetComponent<Toggle>()) {
            return toggle->IsOn();
        }
        return std::nullopt;
    });
    commands.AddReader("interactable", [](GameObject& object) -> std::optional<nlohmann::json> {
        if (const Selectable* selectable = object.GetComponent<Selectable>()) {
            return selectable->interactable;
        }
        return std::nullopt;
    });
    commands.AddLocator([](GameObject& object) -> std::optional<glm::vec2> {
        RectTransform* rect = object.GetComponent<RectTransform>();
        // Without a canvas the locator gives no point. The null test must come first because
        // GetCanvas is called through the pointer.
        if (rect == nullptr || rect->GetCanvas() == nullptr) {
            return std::nullopt;
        }
        return rect->GetWorldRect().Center();
    });
}

} // namespace rr
