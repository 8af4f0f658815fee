#pragma once

// The hint: the car the solver would drag next on the lot as it stands,
// pulsing, with an arrow along its way out. It goes away when any car is
// dragged off, so it never points at a lot that has changed under it.

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/timing/Behaviour.h"
#include "game/traffic/LotSolver.h"

#include <glm/glm.hpp>
#include <optional>

class LevelHint : public rr::SceneSingleton<LevelHint, rr::Behaviour> {
public:
    // The hint of the scene; set on creation, cleared when it goes.
    inline static LevelHint* instance = nullptr;

    void OnDestroy() override;
    void Update() override;

    // Shows the next drag on that level root; false (and nothing shown) when
    // no parked car has a clear way out.
    bool Show(rr::GameObject& level);
    void Hide();
    // Hides the scene's hint, if any: a drag has set a car moving.
    static void Dismiss();

    // The hinted car and its move; none while hidden.
    rr::GameObject* Car() const { return mCar.Get(); }
    const std::optional<SolveMove>& Move() const { return mMove; }
    rr::GameObject* Arrow() const { return mArrow.Get(); }

private:
    void PlaceArrow(rr::GameObject& level, const LotPuzzle& puzzle, const LotPuzzle::Car& car);
    void SetPulse(float scale);

    rr::Ref<rr::GameObject> mCar;
    rr::Ref<rr::GameObject> mArrow;
    std::optional<SolveMove> mMove;
    float mClock = 0.0f;
    glm::vec3 mBodyScale{1.0f};
};
