#pragma once

// The player's "reduced motion" choice, read where the game would move what
// the player did not ask to move: the car shake, the obstacle rock, the hint's
// pulse and the camera. Saved by the settings dialog and applied at start-up.
// The game's rules never depend on it: a shake that is skipped still takes
// its time and ends in the same state.
struct MotionSettings {
    inline static bool reduced = false;
};
