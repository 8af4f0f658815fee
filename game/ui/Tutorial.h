#pragma once

// The first level's hand: it presses on the first car and slides towards the
// car's back, over and over, until a drag of the player sets a car moving.
// The hand is a child of this object, which fills the canvas; its points are
// taken in this object's space from the car's place on screen.

#include "engine/scene/Ref.h"
#include "engine/timing/Behaviour.h"

#include <glm/glm.hpp>

class Tutorial : public rr::ComponentOf<Tutorial, rr::Behaviour> {
public:
    // How far behind the car the slide ends, in world units.
    static constexpr float kSlideLength = 20.0f;

    rr::Ref<rr::GameObject> hand;
    rr::Ref<rr::GameObject> handClick;
    rr::Ref<rr::GameObject> car; // set by the level flow
    bool isTutor = false;

    // Starts (or restarts) the hand on car.
    void MoveHand();
    // Stops the hand where it is and hides it.
    void StopTutor();

    glm::vec3 OriPos() const { return mOriPos; }
    glm::vec3 EndPos() const { return mEndPos; }

private:
    rr::Routine HandLoop();
    // A world point as a local position of this object, through the main camera.
    glm::vec3 LocalPointOf(glm::vec3 world) const;
    static void Place(rr::GameObject& image, glm::vec3 local);

    glm::vec3 mOriPos{0.0f};
    glm::vec3 mEndPos{0.0f};
    rr::RoutineHandle mMoveHandIE;
};
