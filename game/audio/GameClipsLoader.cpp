/*
 * Starts the clip synthesis as one task, polls for it each frame and spreads the finished clips
 * over the sound controller's fields before destroying the component.
 */
#include "game/audio/GameClipsLoader.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/timing/WorkerLaunch.h"
#include "game/audio/GameClips.h"
#include "game/audio/MusicsManager.h"

#include <chrono>

void GameClipsLoader::Awake() {
    mClips = std::async(rr::kWorkerLaunch, GameClips::All).share();
}

void GameClipsLoader::Update() {
    // A zero wait only asks for the state. A deferred task reports deferred, not timeout, so it
    // passes this test and get() runs it right here.
    if (!mClips.valid() || mClips.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) {
        return;
    }
    HandOver(mClips.get());
    GetGameObject().GetScene().Destroy(*this);
}

void GameClipsLoader::HandOver(const std::vector<rr::AudioClipPtr>& clips) {
    MusicsManager* musics = GetGameObject().GetComponent<MusicsManager>();
    // Without a controller on this object the clips are dropped, and Update still removes the
    // loader.
    if (musics == nullptr) {
        return;
    }
    // GameClips::All's order.
    musics->carHorn = clips[0];
    musics->coin = clips[1];
    musics->carDrift = clips[2];
    if (rr::AudioSource* engine = musics->carMove.Get()) {
        engine->clip = clips[3];
    }
    musics->win = clips[4];
    musics->confenti = clips[5];
    musics->slotMachine = clips[6];
    musics->prize = clips[7];
    musics->lose = clips[8];
    musics->sound = clips[9];
}
