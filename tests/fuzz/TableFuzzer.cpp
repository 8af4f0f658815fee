#include "engine/base/Log.h"
#include "game/content/ChallengeLoader.h"
#include "game/content/ContentError.h"
#include "game/content/DailyLoginLoader.h"
#include "game/content/DailyTaskLoader.h"
#include "game/content/RushModeLoader.h"
#include "game/content/ServicesSettingsLoader.h"
#include "game/content/TaskLoader.h"
#include "tests/fuzz/FuzzLines.h"
#include "tests/fuzz/FuzzScratchFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

// One data table's loader over fuzzed text (RR_FUZZ_TABLE names the table).
// A table is either read or refused with a ContentError; any other exception
// or a sanitizer report is a fault. The services settings also take their
// environment from the input: after a NUL byte, one NAME=VALUE per line.
namespace {

using Environment = std::map<std::string, std::string, std::less<>>;

Environment ParseEnvironment(std::string_view text) {
    Environment environment;
    ForEachLine(text, [&environment](std::string_view line) {
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            environment[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
        }
    });
    return environment;
}

void ReadServices(const FuzzScratchFile& file, std::string_view input) {
    const std::size_t split = input.find('\0');
    const std::string_view table = input.substr(0, split);
    const Environment environment =
        ParseEnvironment(split == std::string_view::npos ? std::string_view() : input.substr(split + 1));
    ServicesSettingsLoader::Read(file.Write(table.data(), table.size()), [&environment](const char* name) {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
}

void ReadTable(const FuzzScratchFile& file, std::string_view input) {
    const std::string_view table = RR_FUZZ_TABLE;
    const std::filesystem::path& path = file.Write(input.data(), input.size());
    if (table == "login") {
        DailyLoginLoader::Read(path);
    } else if (table == "challenges") {
        ChallengeLoader::Read(path);
    } else if (table == "tasks") {
        TaskLoader::Read(path);
    } else if (table == "daily_tasks") {
        DailyTaskLoader::Read(path);
    } else if (table == "race") {
        RushModeLoader::Read(path);
    } else {
        ReadServices(file, input);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rr::Log::SetConsoleEnabled(false);
    static const FuzzScratchFile file(RR_FUZZ_TABLE ".json");
    try {
        ReadTable(file, std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const ContentError&) {
    }
    return 0;
}
