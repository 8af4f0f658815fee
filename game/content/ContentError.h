#pragma once

#include <stdexcept>
#include <string>

// A content file (level, challenge, catalogue) that cannot be used. The
// message always reads "FILE: FIELD: problem", so a player-facing log or a
// CI run points at the exact place to fix. Thrown only while loading; the
// top of the program catches it.
class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, const std::string& field, const std::string& problem)
        : std::runtime_error(file + ": " + field + ": " + problem), mFile(file), mField(field) {}

    const std::string& File() const { return mFile; }
    const std::string& Field() const { return mField; }

private:
    std::string mFile;
    std::string mField;
};
