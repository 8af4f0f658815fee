#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneSingleton.h"

#include <cstdint>
#include <functional>
#include <vector>

// How PlayOneShot and PlayLoop play a clip. Effect plays nothing.
enum class SourceAudio : std::int32_t { Music = 0, Sound = 1, Effect = 2, Coin = 3 };

// The game's one audio controller: owns the game scene's audio sources, plays
// the effects other controllers ask for by name, keeps the car-engine loop
// running while cars drive on the road ring, and applies the saved effect
// volume "Sound" (0 to 1, 0 meaning effects off).
//
// Effects of kind Coin are scaled by the effect volume soundOn; kind Sound
// (interface clicks) plays at its own scale and is silenced only by the mute
// SetSound puts on the effect sources. Music is never scaled or muted here.
// The engine loop starts at the first car's road entry, rising in pitch to 1
// over a second; once no car is left on the road it winds down by pitch to 0
// over two seconds and stops. Every pitch change first cancels the one running.
// The saved volume is first applied on the first frame (Start), and after that
// whenever the volume control calls SetSound. Main thread only.
class MusicsManager : public rr::SceneSingleton<MusicsManager> {
public:
    // The live controller, set on creation; nullptr when there is none.
    inline static MusicsManager* instance = nullptr;

    int carCount = 0;                             // cars now driving on the road ring
    std::vector<rr::Ref<rr::AudioSource>> Musics; // element 0 plays the looped music
    std::vector<rr::Ref<rr::AudioSource>> Sounds; // element 0 plays every one-shot effect
    rr::AudioClipPtr sound;                       // set in the scene, played by no operation
    rr::AudioClipPtr coin;
    rr::AudioClipPtr win;
    rr::AudioClipPtr carHorn;
    rr::AudioClipPtr carDrift;
    rr::AudioClipPtr confenti;
    rr::AudioClipPtr slotMachine;
    rr::AudioClipPtr prize;
    rr::AudioClipPtr lose;
    // Raised by SetSound (only the two sound hooks), once per effect source.
    std::function<void()> TurnOnMusic;
    std::function<void()> TurnOffMusic;
    std::function<void()> TurnOnSound;
    std::function<void()> TurnOffSound;
    rr::Ref<rr::AudioSource> carMove; // the car-engine loop
    float soundOn = 1.0f;             // the effect volume in force, 0 to 1

    void Awake() override;
    void Start() override;

    // Level start, challenge start, lose screen: no car on the road, engine cut at once.
    void InitSound();
    // A car entered the road ring (true) or passed the exit barrier (false).
    void SetCarCount(bool isIncrease);
    int GetCarCount() const { return carCount; }
    // A car entered a road trigger: start the engine loop unless it is playing.
    void PlayCarMove();
    // A car passed the exit barrier: wind the loop down when no car is left.
    void StopCarMove();
    // Pitch of the engine loop to 1 over 1 s.
    void IncreaseSound();
    // Pitch of the engine loop to 0 over 2 s, then stop it.
    void DecreaseSound();

    void PlayCoin();
    void PlayCarDrift();
    void PlayHorn();
    void PlayLose();
    void PlayWin();
    void PlayConfenti();
    void PlaySlotMachine();
    void PlayPrize();

    // Once on the first effect source; nothing for a missing clip, Music or Effect.
    void PlayOneShot(const rr::AudioClipPtr& clip, SourceAudio source, float volumeScale);
    // Music only: the first music source takes clip and plays it. volumeScale is unused.
    void PlayLoop(const rr::AudioClipPtr& clip, SourceAudio source, float volumeScale);
    // Applies the saved "Sound": effect volume, engine volume, effect mutes.
    void SetSound();
    // Starts (true) or stops (false) every effect source / every music source.
    void PlaySounds(bool isTurnOn);
    void PlayMusics(bool isTurnOn);

private:
    // The first source of a list, or nullptr when the list is empty or it is gone.
    static rr::AudioSource* First(const std::vector<rr::Ref<rr::AudioSource>>& sources);
    static void PlayAll(const std::vector<rr::Ref<rr::AudioSource>>& sources, bool isTurnOn);
};
