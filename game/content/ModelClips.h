#pragma once

#include "engine/animation/ClipSet.h"

#include <memory>

// The animation clips of the lot's moving models, built once and shared by
// every template and clone. Main thread only.
namespace ModelClips {

// How far the barrier's pole lifts, in degrees above the road.
inline constexpr float kBarrierLift = 80.0f;

// "animBarrie", played once on the barrier's "Arm" pivot: its first half
// lifts the "Pole" and holds it up, its second half lowers it again.
std::shared_ptr<const rr::ClipSet> Barrier();

// The state a standing pedestrian plays: it breathes and looks about.
inline constexpr const char* kIdle = "Idle";

// The walk "AnimMan" + skin id of every pedestrian skin, a loop in that
// character's gait that swings the legs and arms and bobs the torso, and
// kIdle. Played on the body's "Anim" node (see PedestrianModels for the parts).
std::shared_ptr<const rr::ClipSet> Pedestrian();

} // namespace ModelClips
