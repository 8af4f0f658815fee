#pragma once

// The settings dialog's readability choices, saved as soon as they change and
// read once at start-up: arrows on car roofs showing each car's heading,
// reduced motion (MotionSettings::reduced) and the high-contrast palette.
// The cars and the lot read the flags when they are dressed.
class ReadabilityOptions {
public:
    enum class Option { RoofArrows = 0, ReducedMotion = 1, HighContrast = 2 };

    inline static bool roofArrows = false;
    inline static bool highContrast = false;

    // Every flag from its saved key (missing keys read as off).
    static void Load();
    static bool Get(Option option);
    // Sets the flag and saves it.
    static void Set(Option option, bool on);
};
