/*
 * Routes sound requests to audio sources and keeps the engine loop in step with the number of
 * cars. One-shots go through PlayOneShot to the first entry of Sounds, looped music through
 * PlayLoop to the first entry of Musics. soundOn links the parts: SetSound loads it from the
 * preferences, and later Coin one-shots and engine starts multiply by it. carCount must be updated
 * before StopCarMove is called, since that reads it to decide whether the loop may end.
 */
#include "game/audio/MusicsManager.h"

#include "engine/audio/AudioTweens.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/Tweens.h"
#include "game/common/SavedKeys.h"

namespace {

constexpr float kEngineVolume = 0.8f; // of the effect volume
constexpr float kEngineRise = 1.0f;   // seconds to full pitch
constexpr float kEngineFall = 2.0f;   // seconds to a standstill
constexpr float kWinScale = 0.5f;

} // namespace

void MusicsManager::Awake() {
    carCount = 0;
}

void MusicsManager::Start() {
    SetSound();
}

void MusicsManager::InitSound() {
    carCount = 0;
    if (carMove) {
        carMove->Stop();
    }
}

// Nothing clamps the count, so each entry needs exactly one exit: two entries and one exit leave
// 1, which still keeps StopCarMove from acting.
void MusicsManager::SetCarCount(bool isIncrease) {
    carCount += isIncrease ? 1 : -1;
}

void MusicsManager::PlayCarMove() {
    if (!carMove || carMove->IsPlaying()) {
        return;
    }
    // With soundOn at 0.5 the engine starts at 0.4.
    carMove->volume = soundOn * kEngineVolume;
    carMove->Play();
    IncreaseSound();
}

void MusicsManager::StopCarMove() {
    if (!carMove || !carMove->IsPlaying() || carCount > 0) {
        return;
    }
    DecreaseSound();
}

void MusicsManager::IncreaseSound() {
    if (!carMove) {
        return;
    }
    // An unfinished wind-down would otherwise go on pulling the pitch to 0 against this rise, and
    // its completion would stop the loop.
    rr::Tweens::Kill(rr::TweenTarget(*carMove));
    rr::AudioTweens::Pitch(*carMove, 1.0f, kEngineRise);
}

void MusicsManager::DecreaseSound() {
    if (!carMove) {
        return;
    }
    rr::Tweens::Kill(rr::TweenTarget(*carMove));
    // The callback runs two seconds later, when the source may be gone, so it holds a Ref and
    // tests it first.
    rr::AudioTweens::Pitch(*carMove, 0.0f, kEngineFall).OnComplete([engine = carMove] {
        if (engine) {
            engine->Stop();
        }
    });
}

void MusicsManager::PlayCoin() {
    PlayOneShot(coin, SourceAudio::Coin, 1.0f);
}
void MusicsManager::PlayCarDrift() {
    PlayOneShot(carDrift, SourceAudio::Coin, 1.0f);
}
void MusicsManager::PlayHorn() {
    PlayOneShot(carHorn, SourceAudio::Coin, 1.0f);
}
void MusicsManager::PlayLose() {
    PlayOneShot(lose, SourceAudio::Coin, 1.0f);
}
void MusicsManager::PlayWin() {
    PlayOneShot(win, SourceAudio::Coin, kWinScale);
}
void MusicsManager::PlayConfenti() {
    PlayOneShot(confenti, SourceAudio::Coin, 1.0f);
}
void MusicsManager::PlaySlotMachine() {
    PlayOneShot(slotMachine, SourceAudio::Coin, 1.0f);
}
void MusicsManager::PlayPrize() {
    PlayOneShot(prize, SourceAudio::Coin, 1.0f);
}

void MusicsManager::PlayOneShot(const rr::AudioClipPtr& clip, SourceAudio source, float volumeScale) {
    if (clip == nullptr) {
        return;
    }
    rr::AudioSource* effects = First(Sounds);
    if (effects == nullptr) {
        return;
    }
    switch (source) {
    case SourceAudio::Coin:
        // The win clip's scale of 0.5 at soundOn 0.6 gives 0.3.
        effects->PlayOneShot(clip, soundOn * volumeScale);
        break;
    case SourceAudio::Sound:
        // A click asks for 0: the source's own volume, untouched by soundOn.
        effects->PlayOneShot(clip, volumeScale == 0.0f ? 1.0f : volumeScale);
        break;
    case SourceAudio::Music:
    case SourceAudio::Effect:
        break;
    }
}

void MusicsManager::PlayLoop(const rr::AudioClipPtr& clip, SourceAudio source, float /*volumeScale*/) {
    if (source != SourceAudio::Music || clip == nullptr) {
        return;
    }
    rr::AudioSource* music = First(Musics);
    if (music == nullptr) {
        return;
    }
    music->clip = clip;
    music->Play();
}

void MusicsManager::SetSound() {
    for (const rr::Ref<rr::AudioSource>& effects : Sounds) {
        soundOn = rr::Preferences::Shared().GetFloat(SavedKeys::SOUND, 1.0f);
        if (carMove) {
            carMove->volume = soundOn;
        }
        const bool on = soundOn > 0.0f;
        // Both choices are members of one type, so the reference binds to the member itself and
        // copies no function. An unset hook is skipped below, as calling an empty std::function
        // throws.
        const std::function<void()>& hook = on ? TurnOnSound : TurnOffSound;
        if (hook) {
            hook();
        }
        if (effects) {
            effects->mute = !on;
        }
    }
}

void MusicsManager::PlaySounds(bool isTurnOn) {
    PlayAll(Sounds, isTurnOn);
}
void MusicsManager::PlayMusics(bool isTurnOn) {
    PlayAll(Musics, isTurnOn);
}

// Only the front entry counts: if its source is gone the result is nullptr, even when a later
// entry is alive.
rr::AudioSource* MusicsManager::First(const std::vector<rr::Ref<rr::AudioSource>>& sources) {
    return sources.empty() ? nullptr : sources.front().Get();
}

void MusicsManager::PlayAll(const std::vector<rr::Ref<rr::AudioSource>>& sources, bool isTurnOn) {
    for (const rr::Ref<rr::AudioSource>& source : sources) {
        if (!source) {
            continue;
        }
        if (isTurnOn) {
            source->Play();
        } else {
            source->Stop();
        }
    }
}
