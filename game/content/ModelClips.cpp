#include "game/content/ModelClips.h"

#include "engine/scene/Angles.h"
#include "game/content/PedestrianStyles.h"
#include "game/content/SkinCatalogue.h"

#include <string>
#include <utility>

namespace ModelClips {
namespace {

// A turn about the part's own x axis; a negative one raises what points
// forward and swings what hangs down to the front.
glm::quat Pitch(float degrees) {
    return rr::Angles::EulerToQuat({degrees, 0.0f, 0.0f});
}

void Swing(rr::AnimationClip& clip, const std::string& path, float cycle, float forward, float lean = 0.0f) {
    rr::AnimationClip::Track& track = clip.At(path);
    track.rotation.interpolation = rr::Interpolation::Smooth;
    track.rotation.Add(0.0f, Pitch(lean - forward))
        .Add(0.5f * cycle, Pitch(lean + forward))
        .Add(cycle, Pitch(lean - forward));
}

rr::AnimationClip Walk(const PedestrianStyles::Gait& gait) {
    rr::AnimationClip clip(gait.cycle, rr::WrapMode::Loop);
    // The left leg leads as the right arm does; the torso is highest as the
    // legs pass each other.
    Swing(clip, "LegL", gait.cycle, gait.stride);
    Swing(clip, "LegR", gait.cycle, -gait.stride);
    // The arms hang from the leaning torso: they swing about the vertical.
    Swing(clip, "Torso/ArmL", gait.cycle, -gait.armSwing, -gait.lean);
    Swing(clip, "Torso/ArmR", gait.cycle, gait.armSwing, -gait.lean);
    rr::AnimationClip::Track& torso = clip.At("Torso");
    torso.rotation.Add(0.0f, Pitch(gait.lean));
    torso.position.interpolation = rr::Interpolation::Smooth;
    for (int quarter = 0; quarter <= 4; ++quarter) {
        torso.position.Add(0.25f * static_cast<float>(quarter) * gait.cycle,
                           {0.0f, quarter % 2 == 1 ? gait.bob : 0.0f, 0.0f});
    }
    // The head keeps looking where it walks.
    clip.At("Torso/Head").rotation.Add(0.0f, Pitch(-gait.lean));
    return clip;
}

// Standing: the legs together, the chest rising and falling with each
// breath, the arms following it a little, and a slow look to either side.
rr::AnimationClip Idle() {
    constexpr float kLength = 4.0f;
    constexpr float kBreath = 0.006f;
    constexpr float kLook = 28.0f;
    rr::AnimationClip clip(kLength, rr::WrapMode::Loop);
    const glm::quat straight(1.0f, 0.0f, 0.0f, 0.0f);
    for (const char* leg : {"LegL", "LegR"}) {
        clip.At(leg).rotation.Add(0.0f, straight);
    }
    rr::AnimationClip::Track& torso = clip.At("Torso");
    torso.rotation.Add(0.0f, straight);
    torso.position.interpolation = rr::Interpolation::Smooth;
    for (int half = 0; half <= 4; ++half) {
        torso.position.Add(0.25f * static_cast<float>(half) * kLength,
                           {0.0f, half % 2 == 1 ? kBreath : 0.0f, 0.0f});
    }
    for (const auto& [arm, side] : {std::pair{"Torso/ArmL", 1.0f}, std::pair{"Torso/ArmR", -1.0f}}) {
        rr::Keyframes<glm::quat>& hang = clip.At(arm).rotation;
        hang.interpolation = rr::Interpolation::Smooth;
        const glm::quat out = rr::Angles::EulerToQuat({0.0f, 0.0f, side * 4.0f});
        hang.Add(0.0f, straight).Add(0.25f * kLength, out).Add(0.5f * kLength, straight);
        hang.Add(0.75f * kLength, out).Add(kLength, straight);
    }
    rr::Keyframes<glm::quat>& look = clip.At("Torso/Head").rotation;
    look.interpolation = rr::Interpolation::Smooth;
    const auto yaw = [](float degrees) {
        return rr::Angles::EulerToQuat({0.0f, degrees, 0.0f});
    };
    look.Add(0.0f, straight).Add(0.15f * kLength, straight).Add(0.3f * kLength, yaw(kLook));
    look.Add(0.45f * kLength, yaw(kLook)).Add(0.65f * kLength, yaw(-kLook)).Add(0.8f * kLength, yaw(-kLook));
    look.Add(kLength, straight);
    return clip;
}

} // namespace

std::shared_ptr<const rr::ClipSet> Barrier() {
    static const auto clips = [] {
        rr::AnimationClip clip(1.0f, rr::WrapMode::Once);
        rr::Keyframes<glm::quat>& lift = clip.At("Pole").rotation;
        lift.interpolation = rr::Interpolation::Smooth;
        // Each half moves within its first four fifths, so a half played a
        // frame short or long still ends up, or down.
        const glm::quat down(1.0f, 0.0f, 0.0f, 0.0f);
        lift.Add(0.0f, down).Add(0.4f, Pitch(-kBarrierLift)).Add(0.6f, Pitch(-kBarrierLift)).Add(0.9f, down);
        auto set = std::make_shared<rr::ClipSet>();
        set->Add("animBarrie", std::move(clip));
        return std::shared_ptr<const rr::ClipSet>(std::move(set));
    }();
    return clips;
}

std::shared_ptr<const rr::ClipSet> Pedestrian() {
    static const auto clips = [] {
        auto set = std::make_shared<rr::ClipSet>();
        for (int skin = 0; skin < SkinCatalogue::kManSkins; ++skin) {
            set->Add("AnimMan" + std::to_string(skin), Walk(PedestrianStyles::Walk(skin)));
        }
        set->Add(kIdle, Idle());
        return std::shared_ptr<const rr::ClipSet>(std::move(set));
    }();
    return clips;
}

} // namespace ModelClips
