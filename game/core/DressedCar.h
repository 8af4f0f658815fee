#pragma once

// The door from the meta features to a car of the level in play: what a skin
// change asks of one, declared here so that the shop never includes the
// traffic room. The car controller (CarControler) implements it; the second,
// simpler controller does not, so a skin change leaves its cars as they are.
class DressedCar {
public:
    virtual ~DressedCar() = default;

    // Re-dresses the car with the body of the car skin in use, in place.
    virtual void InitCar() = 0;
    // Re-dresses it with the trail of the trail skin in use.
    virtual void InitTrail() = 0;
};
