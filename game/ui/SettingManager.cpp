#include "game/ui/SettingManager.h"

#include "engine/prefs/Preferences.h"
#include "game/audio/MusicsManager.h"
#include "game/common/SavedKeys.h"
#include "game/ui/CanvasManager.h"

namespace {

void Close() {
    if (CanvasManager::instance != nullptr) {
        CanvasManager::instance->CloseSetting();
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
    rr::Slider* slider = volumeBar.Get();
    if (slider == nullptr) {
        return;
    }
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
    rr::Preferences::Shared().SetFloat(SavedKeys::SOUND, mVolume);
}

void SettingManager::SetVibrate(bool isVibrate) {
    mIsVibrate = isVibrate;
    if (rr::GameObject* on = vibrate.Get()) {
        on->SetActive(isVibrate);
    }
    if (rr::GameObject* off = notVibrate.Get()) {
        off->SetActive(!isVibrate);
    }
}
