/*
 * Collects the current level's walkers and passes start and freeze calls on to them. SetCurLevel
 * must come before SetUpLevel, because SetLength looks for "Human" under curLevel.
 */
#include "game/core/LevelControl.h"

#include "engine/scene/GameObject.h"
#include "game/core/LevelWalker.h"

void LevelControl::SetUpLevel() {
    SetLength();
    StopAllCoroutines();
    for (const rr::Ref<LevelWalker>& walker : man) {
        if (LevelWalker* pedestrian = walker.Get()) {
            pedestrian->MoveRoutine();
        }
    }
}

void LevelControl::SetLength() {
    man.clear();
    rr::GameObject* level = curLevel.Get();
    if (level == nullptr) {
        return;
    }
    rr::Transform* human = level->GetTransform().Find("Human");
    if (human == nullptr) {
        return;
    }
    // A child without a LevelWalker still adds an empty entry, so man matches the child count and
    // its users check each Get for null.
    for (std::size_t i = 0; i < human->ChildCount(); ++i) {
        man.emplace_back(human->GetChild(i).GetGameObject().GetComponent<LevelWalker>());
    }
}

void LevelControl::SetManEnd() {
    for (const rr::Ref<LevelWalker>& walker : man) {
        if (LevelWalker* pedestrian = walker.Get()) {
            pedestrian->SetEnd();
        }
    }
}
