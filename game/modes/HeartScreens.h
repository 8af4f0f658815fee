#pragma once

// The door through which a heart spend reaches the screens: the screen
// controller's room sits above the modes, so the spend only knows this.
class HeartScreens {
public:
    virtual ~HeartScreens() = default;

    // No heart to spend: the more-lives offer over its backdrop.
    virtual void OpenMoreLives() = 0;
    // Blocks input from the spend until the mode's continuation unblocks it.
    virtual void BlockInput() = 0;
};
