#include "game/content/ModelClips.h"

#include "engine/scene/Angles.h"
#include "game/content/SkinCatalogue.h"

#include <string>

namespace ModelClips {
namespace {

// A turn about the part's own x axis; a negative one raises what points
// forward and swings what hangs down to the front.
glm::quat Pitch(float degrees) {
    return rr::Angles::EulerToQuat({degrees, 0.0f, 0.0f});
}

constexpr float kStride = 40.0f;
constexpr float kArmSwing = 30.0f;
constexpr float kBob = 0.025f;
// One cycle is two steps; a burst of walking (half a second) takes about three.
constexpr float kWalkCycle = 0.4f;

void Swing(rr::AnimationClip& clip, const std::string& path, float forward) {
    rr::AnimationClip::Track& track = clip.At(path);
    track.rotation.interpolation = rr::Interpolation::Smooth;
    track.rotation.Add(0.0f, Pitch(-forward))
        .Add(0.5f * kWalkCycle, Pitch(forward))
        .Add(kWalkCycle, Pitch(-forward));
}

rr::AnimationClip Walk() {
    rr::AnimationClip clip(kWalkCycle, rr::WrapMode::Loop);
    // The left leg leads as the right arm does; the torso is highest as the
    // legs pass each other.
    Swing(clip, "LegL", kStride);
    Swing(clip, "LegR", -kStride);
    Swing(clip, "Torso/ArmL", -kArmSwing);
    Swing(clip, "Torso/ArmR", kArmSwing);
    rr::Keyframes<glm::vec3>& bob = clip.At("Torso").position;
    bob.interpolation = rr::Interpolation::Smooth;
    for (int quarter = 0; quarter <= 4; ++quarter) {
        bob.Add(0.25f * static_cast<float>(quarter) * kWalkCycle,
                {0.0f, quarter % 2 == 1 ? kBob : 0.0f, 0.0f});
    }
    return clip;
}

rr::AnimationClip Stand() {
    rr::AnimationClip clip(0.0f, rr::WrapMode::Once);
    for (const char* path : {"LegL", "LegR", "Torso/ArmL", "Torso/ArmR"}) {
        clip.At(path).rotation.Add(0.0f, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    clip.At("Torso").position.Add(0.0f, glm::vec3(0.0f));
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
        const auto walk = std::make_shared<const rr::AnimationClip>(Walk());
        for (int skin = 0; skin < SkinCatalogue::kManSkins; ++skin) {
            set->Add("AnimMan" + std::to_string(skin), walk);
        }
        set->Add("Stand", Stand());
        return std::shared_ptr<const rr::ClipSet>(std::move(set));
    }();
    return clips;
}

} // namespace ModelClips
