#include "engine/base/Log.h"
#include "game/content/ContentError.h"
#include "game/content/LevelFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A level file either parses into a level that passes its own consistency
// check and writes back to the same layout, or is refused with a
// ContentError; anything else (another exception, a sanitizer report) is a
// fault.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rr::Log::SetConsoleEnabled(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelFile level;
    try {
        level = ParseLevelJson(text, "level_000.json");
    } catch (const ContentError&) {
        return 0;
    }
    CheckLevelConsistency(level);
    const LevelFile again = ParseLevelJson(WriteLevelJson(level), "written.json");
    if (!SameLayout(level, again)) {
        std::fputs("a level written back is another layout\n", stderr);
        std::abort();
    }
    return 0;
}
