#pragma once

#include "game/services/ServicesSettings.h"

#include <filesystem>
#include <functional>

// Reads the services settings: assets/config/services.json, then the
// environment over it (docs/SERVICES.md names the variables). Every value is
// checked as DataReader checks a table, and a problem names the file, the
// variables applied and the field. Keys never appear in a message in full.
class ServicesSettingsLoader {
public:
    static constexpr const char* kFile = "config/services.json";
    // The value of an environment variable, nullptr when unset.
    using Environment = std::function<const char*(const char* name)>;

    // Throws ContentError.
    static ServicesSettings Read(const std::filesystem::path& file, const Environment& environment);
    // Read with the shipped file and the process's environment; a problem is
    // logged as one error line and the run gets analytics off.
    static ServicesSettings Load();
};
