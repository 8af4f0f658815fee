#pragma once

// The door from the level flow down into the race, which lives in the modes
// room above it: a won level moves the race on while its board is up. The
// race controller fills `current` on creation; without one (a bare scene, a
// tool) no level ever moves a race.
class RaceStandings {
public:
    inline static RaceStandings* current = nullptr;

    virtual ~RaceStandings() = default;

    // The race board is shown: a race runs.
    virtual bool IsRunning() const = 0;
    // The standings update after a won level: level is the player's new
    // step, or -1 for one step further.
    virtual void SetRunnerRank(int level) = 0;
};
