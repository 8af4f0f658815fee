#pragma once

// A pedestrian of a level (tag "Man", a child of the level's "Human"): it
// walks its legs in a loop, in bursts of about 0.5 s walking and 0.5 s
// standing, turning to face each leg; cars stop it at their sides and a loss
// freezes it for good.
//
// The walk loop, each leg and each turn are separate routines on the
// pedestrian that share only `_moveState` and the position. Legs step on
// physics steps.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/LevelWalker.h"

#include <glm/glm.hpp>
#include <vector>

class ClipAnimator;

// One straight leg of a walk, in the pedestrian's local units.
struct Routine {
    // Along local x; otherwise along local z when moveZ; neither: the leg passes at once.
    bool moveX = false;
    bool moveZ = false;
    // Signed length: positive walks towards +x (+z), zero or negative towards -x (-z).
    float distance = 0.0f;
};

class ManMove : public rr::ComponentOf<ManMove, LevelWalker> {
public:
    enum class MoveState { Move = 0, Stay = 1, Stop = 2, End = 3 };

    // Local units per second; 3 from the first activation on.
    float speed = 5.0f;
    // Local position when the pedestrian was activated.
    glm::vec3 startPos{0.0f};
    // The walk animation on the body's child "Anim"; made there if the body has none.
    rr::Ref<ClipAnimator> anim;
    // The legs, walked in order and repeated; set in the template.
    std::vector<Routine> routines;
    MoveState _moveState = MoveState::Stay;

    // Activation: remembers the start, re-dresses, enables the animation.
    void OnEnable() override;
    // Keeps a pedestrian whose walk is switched off breathing and looking
    // about, unless it is frozen for good.
    void Update() override;

    // Re-dresses with the man skin in use (the shop calls it on a skin change).
    void Init() override;
    // Enables the animation and plays "AnimMan" + skin id from its start.
    void AnimWalk();
    // Starts the walk loop moveRoutine() on this pedestrian.
    void MoveRoutine() override;
    // The walk loop; the level scripts start it directly too.
    rr::Routine moveRoutine();
    // Start one leg of dist local units (isReverse: towards -x / -z).
    void MoveX(float dist, bool isReverse);
    void MoveZ(float dist, bool isReverse);
    rr::Routine MoveDirX(float dist, bool isReverse);
    rr::Routine MoveDirZ(float dist, bool isReverse);
    // Turns by deg degrees about the vertical over about 0.15 s.
    rr::Routine RotateMe(float deg);

    void SetMove();
    void SetStay();
    void SetStop();
    void SetEnd() override;
    bool IsMove() const { return _moveState == MoveState::Move; }
    bool IsStay() const { return _moveState == MoveState::Stay; }
    bool IsStop() const { return _moveState == MoveState::Stop; }
    bool IsEnd() const { return _moveState == MoveState::End; }
    void SetSpeed(float _speed) { speed = _speed; }

private:
    // axis: 0 for local x, 2 for local z.
    rr::Routine MoveDir(int axis, float dist, bool isReverse);
    void SetAnimEnabled(bool enabled);
    // Enables the walk, starting it if the body has not walked yet (a fresh
    // body stands until then).
    void Walk();
};
