#pragma once

// How much the game moves the picture to make things feel physical: a car's
// shake when it is bumped, an obstacle's rock when it is hit, and any camera
// move. Every such motion reads this one switch, so the settings' reduced
// motion option only has to set it (and set it again from the saved choice
// at start-up). The game's rules never depend on it: a shake that is skipped
// still takes its time and ends in the same state.
struct FeelSettings {
    inline static bool reducedMotion = false;
};
