#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

// Placed on a button or toggle of the interface: a press plays `sound` as a
// click through MusicsManager (or, with isPlayPloop, starts it as the music
// loop). A toggle plays it only when switched on. Wired on the first frame
// (Start), when the object's button and toggle are all in place.
class PlaySoundOnClick : public rr::ComponentOf<PlaySoundOnClick> {
public:
    rr::AudioClipPtr sound;
    bool isEnableSoundToggle = true; // a toggle on this object plays the sound when switched on
    bool isPlayPloop = false;        // play sound as the music loop instead of a one-shot
    bool isPlayStart = false;        // also play once when wired

    void Start() override;

    // Plays sound through MusicsManager::instance; nothing when there is none.
    void PlaySound();
};
