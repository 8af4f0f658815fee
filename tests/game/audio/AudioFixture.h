#pragma once

// The game scene's audio in miniature: a controller with one music source,
// one effect source and the engine loop, over an in-memory preferences store,
// run by a real FrameLoop with no audio device (sources keep their state).

#include "engine/app/FrameLoop.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "game/audio/MusicsManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A silent clip; only its name and length matter here.
inline rr::AudioClipPtr TestClip(std::string name, double seconds = 0.5) {
    return std::make_shared<const rr::AudioClip>(
        std::move(name), std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000)), 1000);
}

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rr::Preferences::Install(&prefs);
        rr::Scene& scene = loop.GetScene();
        rr::GameObject& root = scene.CreateGameObject("Audio");
        music = &scene.CreateGameObject("Music", &root.GetTransform()).AddComponent<rr::AudioSource>();
        music->loop = true;
        effects = &scene.CreateGameObject("Sound", &root.GetTransform()).AddComponent<rr::AudioSource>();
        engine = &scene.CreateGameObject("CarMove", &root.GetTransform()).AddComponent<rr::AudioSource>();
        engine->clip = TestClip("engine", 1.0);
        engine->loop = true;

        manager = &root.AddComponent<MusicsManager>();
        manager->Musics = {music};
        manager->Sounds = {effects};
        manager->carMove = engine;
        manager->coin = TestClip("coin");
        manager->win = TestClip("win");
        manager->carHorn = TestClip("horn");
        manager->carDrift = TestClip("drift");
        manager->confenti = TestClip("confetti");
        manager->slotMachine = TestClip("slot");
        manager->prize = TestClip("prize");
        manager->lose = TestClip("lose");
        manager->sound = TestClip("sound");
    }
    void TearDown() override { rr::Preferences::Install(nullptr); }

    // Saves the effect volume and runs the first frame, whose Start applies it.
    void StartWithSavedSound(float saved) {
        prefs.SetFloat("Sound", saved);
        loop.RunFrames(1);
    }

    // The one-shots now sounding on the effect source.
    std::vector<rr::AudioVoice> OneShots() const {
        std::vector<rr::AudioVoice> shots;
        for (const rr::AudioVoice& voice : effects->Voices()) {
            if (voice.oneShot) {
                shots.push_back(voice);
            }
        }
        return shots;
    }

    rr::MemoryPreferenceStore store;
    rr::Preferences prefs{store};
    rr::FrameLoop loop;
    MusicsManager* manager = nullptr;
    rr::AudioSource* music = nullptr;
    rr::AudioSource* effects = nullptr;
    rr::AudioSource* engine = nullptr;
};
