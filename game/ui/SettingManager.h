#pragma once

// The settings dialog: the effect volume slider (saved as "Sound" and applied
// through the audio controller as it moves), a two-button vibration switch
// with its two state icons, the readability switches (roof arrows, reduced
// motion, high contrast: each button flips its choice, saves it and re-dresses
// the level in play) and the close controls. Wired on the dialog's first
// frame, the first time it opens.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/core/ReadabilityOptions.h"

class SettingManager : public rr::ComponentOf<SettingManager> {
public:
    rr::Ref<rr::Slider> volumeBar;
    rr::Ref<rr::Button> btnClose;
    rr::Ref<rr::Button> backgroundClose;
    rr::Ref<rr::Button> btnVibrate;
    rr::Ref<rr::Button> btnNotVibrate;
    rr::Ref<rr::GameObject> vibrate;
    rr::Ref<rr::GameObject> notVibrate;
    rr::Ref<rr::Button> btnRoofArrows;
    rr::Ref<rr::Button> btnReducedMotion;
    rr::Ref<rr::Button> btnHighContrast;

    void Start() override;

    // Saves the slider's value as "Sound".
    void SetVolume();
    float GetVolume() const { return mVolume; }
    void SetVibrate(bool isVibrate);
    bool GetVibrate() const { return mIsVibrate; }
    void SetOption(ReadabilityOptions::Option option, bool on);

private:
    rr::Button* ButtonOf(ReadabilityOptions::Option option) const;
    void ShowOption(ReadabilityOptions::Option option) const;

    float mVolume = 1.0f;
    bool mIsVibrate = false;
};
