/*
 * Wires the settings dialog's controls in Start and keeps the captions, icons and saved choices in
 * step with them. A readability button reads the stored choice, writes its opposite, renews its
 * caption and, where the level's look depends on it, dresses the level again. The volume slider
 * saves first and then has the audio controller apply the value. Widgets the scene left unset are
 * skipped.
 */
#include "game/ui/SettingManager.h"

#include "engine/prefs/Preferences.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/audio/MusicsManager.h"
#include "game/common/SavedKeys.h"
#include "game/core/GameManager.h"
#include "game/traffic/CarControler.h"
#include "game/ui/CanvasManager.h"

#include <array>
#include <string>

namespace {

void Close() {
    if (CanvasManager::instance != nullptr) {
        CanvasManager::instance->CloseSetting();
    }
}

using Option = ReadabilityOptions::Option;
constexpr std::array<Option, 3> kOptions{Option::RoofArrows, Option::ReducedMotion, Option::HighContrast};

// The caption is built from the stored choice, so it has to be renewed after a change: with roof
// arrows switched on it reads "Roof arrows: On".
std::string Caption(Option option) {
    const std::string name = option == Option::RoofArrows      ? "Roof arrows"
                             : option == Option::ReducedMotion ? "Reduced motion"
                                                               : "High contrast";
    return name + (ReadabilityOptions::Get(option) ? ": On" : ": Off");
}

// The level in play dressed anew, so a palette or roof-arrow change shows at once.
void Redress() {
    GameManager* manager = GameManager::instance;
    if (manager == nullptr) {
        return;
    }
    manager->InitEnvi();
    if (const rr::GameObject* cars = manager->cars.Get()) {
        for (const auto& car : cars->Children()) {
            // Children without a CarControler are passed over.
            if (auto* controller = car->GetComponent<CarControler>()) {
                controller->InitCar();
            }
        }
    }
}

} // namespace

void SettingManager::Start() {
    for (const rr::Ref<rr::Button>& close : {btnClose, backgroundClose}) {
        if (rr::Button* button = close.Get()) {
            button->onClick.AddListener(Close);
        }
    }
    if (rr::Button* on = btnVibrate.Get()) {
        on->onClick.AddListener([this] { SetVibrate(true); });
    }
    if (rr::Button* off = btnNotVibrate.Get()) {
        off->onClick.AddListener([this] { SetVibrate(false); });
    }
    for (const Option option : kOptions) {
        if (rr::Button* button = ButtonOf(option)) {
            // The choice is read at the moment of the click, not when the listener is added, so
            // repeated clicks alternate. The option is captured by value because the loop variable
            // is gone by then.
            button->onClick.AddListener(
                [this, option] { SetOption(option, !ReadabilityOptions::Get(option)); });
        }
        // Shown here once so the caption matches the stored choice before the first click.
        ShowOption(option);
    }
    // The slider is wired last because a missing one ends Start here; wiring added below would be
    // skipped along with it.
    rr::Slider* slider = volumeBar.Get();
    if (slider == nullptr) {
        return;
    }
    // A volume that was never saved reads as 1. Setting it without notifying keeps this initial
    // value from counting as a move of the slider.
    slider->SetValueWithoutNotify(rr::Preferences::Shared().GetFloat(SavedKeys::SOUND, 1.0f));
    // The slider saves the volume, then the audio controller applies it.
    slider->onValueChanged.AddListener([this](float) {
        SetVolume();
        if (MusicsManager::instance != nullptr) {
            MusicsManager::instance->SetSound();
        }
    });
}

void SettingManager::SetVolume() {
    if (const rr::Slider* slider = volumeBar.Get()) {
        mVolume = slider->Value();
    }
    // Without a slider this writes the last known volume, which begins at 1.
    rr::Preferences::Shared().SetFloat(SavedKeys::SOUND, mVolume);
}

void SettingManager::SetVibrate(bool isVibrate) {
    mIsVibrate = isVibrate;
    // The two icons take opposite states, so one shows while the other is hidden.
    if (rr::GameObject* on = vibrate.Get()) {
        on->SetActive(isVibrate);
    }
    if (rr::GameObject* off = notVibrate.Get()) {
        off->SetActive(!isVibrate);
    }
}

void SettingManager::SetOption(ReadabilityOptions::Option option, bool on) {
    // Stored before the caption and the level are renewed, as Caption reads the choice back from
    // ReadabilityOptions.
    ReadabilityOptions::Set(option, on);
    ShowOption(option);
    if (option != Option::ReducedMotion) {
        Redress();
    }
}

rr::Button* SettingManager::ButtonOf(ReadabilityOptions::Option option) const {
    switch (option) {
    case Option::RoofArrows:
        return btnRoofArrows.Get();
    case Option::ReducedMotion:
        return btnReducedMotion.Get();
    case Option::HighContrast:
        // High contrast leaves the switch for the return below, which also gives the function a
        // result for a value outside the cases.
        break;
    }
    return btnHighContrast.Get();
}

void SettingManager::ShowOption(ReadabilityOptions::Option option) const {
    const rr::Button* button = ButtonOf(option);
    // The caption is the button's child named "Text", the name UiKit::Button gives it; with
    // another name the button still works but its caption stays as it was.
    rr::Transform* label = button != nullptr ? button->GetTransform().Find("Text") : nullptr;
    if (auto* text = label != nullptr ? label->GetGameObject().GetComponent<rr::Text>() : nullptr) {
        text->text = Caption(option);
    }
}
