/*
 * Connects the click and toggle events of its own object to PlaySound, which hands the clip to the
 * sound controller as a one-shot or as looped music.
 */
#include "game/audio/PlaySoundOnClick.h"

#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/audio/MusicsManager.h"

void PlaySoundOnClick::Start() {
    // The listeners live on widgets of this object; the handle keeps them
    // harmless should this component be destroyed on its own.
    const rr::Ref<PlaySoundOnClick> self(this);
    if (auto* button = GetComponent<rr::Button>()) {
        button->onClick.AddListener([self] {
            if (self) {
                self->PlaySound();
            }
        });
    }
    if (auto* toggle = GetComponent<rr::Toggle>(); toggle != nullptr && isEnableSoundToggle) {
        toggle->onValueChanged.AddListener([self](bool isOn) {
            if (isOn && self) {
                self->PlaySound();
            }
        });
    }
    if (isPlayStart) {
        PlaySound();
    }
}

void PlaySoundOnClick::PlaySound() {
    MusicsManager* manager = MusicsManager::instance;
    if (manager == nullptr) {
        return;
    }
    if (isPlayPloop) {
        manager->PlayLoop(sound, SourceAudio::Music, 0.0f);
    } else {
        // Scale 0 stands for full scale here: PlayOneShot turns it into 1 for kind Sound, whereas
        // kind Coin would multiply by it and be silent.
        manager->PlayOneShot(sound, SourceAudio::Sound, 0.0f);
    }
}
