/*
 * Takes the solver's first move for the lot as it stands, pulses that car's body and lays an arrow
 * from its leading end to just past the lot's edge. Show stores the car, its move and its body
 * scale before placing the arrow, and Update scales from that stored size. Hide undoes both and
 * runs before each new hint, so one car at most is altered at a time.
 */
#include "game/traffic/LevelHint.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/timing/Time.h"
#include "game/core/MotionSettings.h"
#include "game/traffic/ArrowMesh.h"
#include "game/traffic/LotReader.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>

namespace {

constexpr glm::vec4 kArrowColour{1.0f, 0.84f, 0.10f, 0.9f};
constexpr float kArrowWidth = 0.9f;
// How far past the lot's edge the arrow reaches: onto the road.
constexpr float kPastEdge = 1.0f;
constexpr float kPulsesPerSecond = 2.0f;
constexpr float kPulseScale = 0.08f;

rr::Transform* BodyOf(rr::GameObject* car) {
    return car == nullptr ? nullptr : car->GetTransform().Find("Body");
}

} // namespace

void LevelHint::OnDestroy() {
    Hide();
}

void LevelHint::Update() {
    if (!mCar) {
        return;
    }
    mClock += rr::Time::UnscaledDeltaTime();
    const float wave = std::sin(mClock * kPulsesPerSecond * glm::two_pi<float>());
    // The absolute value keeps the factor between 1 and 1.08, so the body never drops below its
    // stored size. With reduced motion it stays at 1 and the arrow alone marks the move.
    SetPulse(MotionSettings::reduced ? 1.0f : 1.0f + kPulseScale * std::fabs(wave));
}

bool LevelHint::Show(rr::GameObject& level) {
    // The old hint must go first: it puts its body back to full size, which would otherwise be
    // read mid-pulse as the new base scale if the same car is hinted again.
    Hide();
    const LotReader::View view = LotReader::Read(level);
    const SolveResult solved = SolveLot(view.puzzle);
    if (solved.moves.empty()) {
        return false;
    }
    const SolveMove& move = solved.moves.front();
    mMove = move;
    mCar = view.cars[static_cast<std::size_t>(move.car)];
    mClock = 0.0f;
    if (const rr::Transform* body = BodyOf(mCar.Get())) {
        mBodyScale = body->LocalScale();
    }
    PlaceArrow(level, view.puzzle, view.puzzle.cars[static_cast<std::size_t>(move.car)]);
    return true;
}

void LevelHint::Hide() {
    // The scale is restored before mCar is cleared, since SetPulse reaches the body through it.
    SetPulse(1.0f);
    if (rr::GameObject* arrow = mArrow.Get()) {
        arrow->GetScene().Destroy(*arrow);
    }
    mCar = nullptr;
    mArrow = nullptr;
    mMove.reset();
}

void LevelHint::Dismiss() {
    if (instance != nullptr) {
        instance->Hide();
    }
}

void LevelHint::PlaceArrow(rr::GameObject& level, const LotPuzzle& puzzle, const LotPuzzle::Car& car) {
    const int direction = mMove->direction;
    const bool alongX = car.heading == 90 || car.heading == 270;
    // +1 when travel runs towards higher cell indices.
    const int sign = (car.heading == 0 || car.heading == 90 ? 1 : -1) * direction;
    // Cell indices become offsets from the lot's centre. In a lane of 6, a 2-cell car at position
    // 1 has middle 1 + 1 - 3 = -1. Going up, start is 0 and the length 3 + 1 - 0 = 4; going down,
    // start is -2 and the length 3 + 1 - 2 = 2.
    const int laneLength = alongX ? puzzle.columns : puzzle.rows;
    const float half = static_cast<float>(laneLength) * 0.5f;
    const float middle = static_cast<float>(car.position) + static_cast<float>(car.cells) * 0.5f - half;
    const float start = middle + static_cast<float>(sign * car.cells) * 0.5f;
    const float length = half + kPastEdge - start * static_cast<float>(sign);
    const float across =
        static_cast<float>(car.lane) - static_cast<float>((alongX ? puzzle.rows : puzzle.columns) - 1) * 0.5f;

    rr::GameObject& arrow = level.GetScene().CreateGameObject("HintArrow", &level.GetTransform());
    rr::Transform& transform = arrow.GetTransform();
    transform.SetLocalPosition(alongX ? glm::vec3{start, 0.05f, across} : glm::vec3{across, 0.05f, start});
    // A backward move turns the arrow half round: heading 270 gives 450 % 360 = 90.
    transform.SetLocalEulerAngles(
        {0.0f, static_cast<float>((car.heading + (direction > 0 ? 0 : 180)) % 360), 0.0f});
    rr::Material look;
    look.unlit = true;
    rr::MeshRenderer& renderer = arrow.AddComponent<rr::MeshRenderer>(
        std::make_shared<const rr::MeshData>(ArrowMesh::Build(length, kArrowWidth, kArrowColour)), look);
    renderer.castShadows = false;
    renderer.receiveShadows = false;
    mArrow = arrow;
}

void LevelHint::SetPulse(float scale) {
    if (rr::Transform* body = BodyOf(mCar.Get())) {
        body->SetLocalScale(mBodyScale * scale);
    }
}
