#pragma once

// Brings a freshly built level to life on the pedestrian side: collects the
// pedestrians of its "Human" node, starts their walk loops, and freezes them
// all when the level is lost. The level flow hands it every new level.

#include "engine/scene/Ref.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/timing/Behaviour.h"

#include <vector>

class LevelWalker;

class LevelControl : public rr::SceneSingleton<LevelControl, rr::Behaviour> {
public:
    // Set on creation, cleared when it is destroyed.
    inline static LevelControl* instance = nullptr;

    int level = 0; // template index in play; kept for the level flow only
    // The pedestrians of the level, in child order of its "Human" node.
    std::vector<rr::Ref<LevelWalker>> man;
    rr::Ref<rr::GameObject> curLevel;

    // After curLevel (and level) are set: collects the pedestrians and starts
    // each one's walk loop as a routine on that pedestrian.
    void SetUpLevel();
    // man ← the pedestrian of every child of curLevel's "Human" (empty without one).
    void SetLength();
    // Freezes every pedestrian for good (a car hit one).
    void SetManEnd();
    void SetLevel(int _level) { level = _level; }
    void SetCurLevel(rr::GameObject* _curLevel) { curLevel = _curLevel; }
};
