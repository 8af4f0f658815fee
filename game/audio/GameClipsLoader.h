#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

#include <future>
#include <vector>

// Makes the game's clips away from the frame: on Awake a worker thread
// synthesises GameClips::All() (in a browser page, which has no threads, the
// first Update does), and on the first Update after it is done the
// clips go to the MusicsManager on this object (the engine loop to its
// carMove source), after which the loader removes itself. Until then those
// fields stay empty and an effect asked for plays nothing, as for any
// missing clip; synthesis takes a fraction of a second, before the first
// level is on screen. The worker touches nothing but its own clips, and the
// fields are written on the main thread only. A loader destroyed early
// waits for its worker.
class GameClipsLoader : public rr::ComponentOf<GameClipsLoader> {
public:
    void Awake() override;
    void Update() override;

private:
    void HandOver(const std::vector<rr::AudioClipPtr>& clips);

    std::shared_future<std::vector<rr::AudioClipPtr>> mClips;
};
