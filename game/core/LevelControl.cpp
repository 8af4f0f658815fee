#include "game/core/LevelControl.h"

#include "engine/scene/GameObject.h"
#include "game/traffic/ManMove.h"

void LevelControl::SetUpLevel() {
    SetLength();
    StopAllCoroutines();
    for (const rr::Ref<ManMove>& walker : man) {
        if (ManMove* pedestrian = walker.Get()) {
            pedestrian->StartCoroutine(pedestrian->moveRoutine());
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
    for (std::size_t i = 0; i < human->ChildCount(); ++i) {
        man.emplace_back(human->GetChild(i).GetGameObject().GetComponent<ManMove>());
    }
}

void LevelControl::SetManEnd() {
    for (const rr::Ref<ManMove>& walker : man) {
        if (ManMove* pedestrian = walker.Get()) {
            pedestrian->SetEnd();
        }
    }
}
