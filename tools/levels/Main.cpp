// ringroad-levels: validate, solve, generate and preview level files.
//
//   ringroad-levels validate FILE...
//   ringroad-levels solve [--json] FILE...
//   ringroad-levels generate --seed N --size NAME [--cars C] [--obstacles O]
//                            [--pedestrians P] [--difficulty D] [--id I] [--out FILE]
//   ringroad-levels generate-set [--out ASSETS_DIR]
//   ringroad-levels preview FILE OUT.png
//
// Exit status 0 when every file passes, 1 when any fails, 2 on a usage error.

#include "game/content/ContentError.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelSolver.h"
#include "tools/levels/LevelGenerator.h"
#include "tools/levels/Preview.h"
#include "tools/levels/ShippedSet.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

// Returns the usage status itself, so that a command can end with a plain return of this call.
int Usage() {
    std::cerr << "usage: ringroad-levels validate FILE...\n"
                 "       ringroad-levels solve [--json] FILE...\n"
                 "       ringroad-levels generate --seed N --size NAME [--cars C] [--obstacles O]\n"
                 "                                [--pedestrians P] [--difficulty D] [--id I] [--out FILE]\n"
                 "       ringroad-levels generate-set [--out ASSETS_DIR]\n"
                 "       ringroad-levels preview FILE OUT.png\n";
    return 2;
}

// The digits after the last '_' of "level_012.json", without leading zeros
// ("12"), if the name ends in a number. Kept as text: a name may hold more
// digits than any int.
std::optional<std::string> NumberInName(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    const auto underscore = stem.rfind('_');
    // Both a name without an underscore and one that ends in an underscore have no number.
    if (underscore == std::string::npos || underscore + 1 >= stem.size()) {
        return std::nullopt;
    }
    const std::string digits = stem.substr(underscore + 1);
    if (digits.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    // All zeros must leave one digit, so "level_000" gives "0", which matches the text of id 0.
    const auto first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

// Checks the files one by one and goes on after a failure, so one run reports on all of them. The
// checks made here throw the same error type as the loader, which gives them the same FAIL line
// and count.
int Validate(const std::vector<std::string>& files) {
    int failures = 0;
    std::vector<LevelFile> loaded;
    for (const std::string& file : files) {
        try {
            LevelFile level = LoadLevelFile(file);
            // The number is compared as text, so "012" in the name matches id 12. A name without a
            // number skips this check.
            if (auto number = NumberInName(file); number && *number != std::to_string(level.id)) {
                throw ContentError(file, "id",
                                   std::to_string(level.id) + " does not match the file's number " + *number);
            }
            // Compares with the files accepted so far: of two equal layouts the first passes and
            // the second fails. A file that failed is not added to the list.
            for (const LevelFile& other : loaded) {
                if (SameLayout(level, other)) {
                    throw ContentError(file, "cars", "the same layout as " + other.source);
                }
            }
            std::cout << "ok   " << file << "\n";
            loaded.push_back(std::move(level));
        } catch (const ContentError& error) {
            std::cout << "FAIL " << error.what() << "\n";
            ++failures;
        }
    }
    std::cout << files.size() - static_cast<std::size_t>(failures) << " of " << files.size() << " valid\n";
    return failures == 0 ? 0 : 1;
}

// Solves each file and reports it either as text or as one JSON object per line. A file that
// cannot be loaded and a level that cannot be solved both count as failures and lead to status 1.
int Solve(const std::vector<std::string>& files, bool json) {
    int failures = 0;
    double seconds = 0.0;
    for (const std::string& file : files) {
        try {
            const LevelFile level = LoadLevelFile(file);
            const auto start = std::chrono::steady_clock::now();
            const SolveResult result = SolveLevel(level);
            // The clock covers the solver alone; loading the file and printing stay out of the
            // total.
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!result.solved) {
                ++failures;
            }
            if (json) {
                nlohmann::json line{{"file", file},
                                    {"solved", result.solved},
                                    {"rounds", result.rounds},
                                    {"difficulty", result.difficulty},
                                    {"moves", nlohmann::json::array()},
                                    {"stuck", result.stuckCars}};
                for (const SolveMove& move : result.moves) {
                    line["moves"].push_back({{"car", move.car},
                                             {"direction", move.direction},
                                             {"side", move.side},
                                             {"round", move.round}});
                }
                std::cout << line.dump() << "\n";
                // Skips the text report below. The closing summary is left out for JSON too.
                continue;
            }
            if (result.solved) {
                // This mixes printf with std::cout; the lines keep their order because the two are
                // synchronised by default.
                std::printf("ok   %s: %zu cars, %d rounds, difficulty %.1f: %s\n", file.c_str(),
                            level.cars.size(), result.rounds, static_cast<double>(result.difficulty),
                            FormatMoves(result).c_str());
            } else {
                std::string stuck;
                for (int car : result.stuckCars) {
                    stuck += (stuck.empty() ? "" : " ") + std::to_string(car);
                }
                std::printf("FAIL %s: unsolvable, cars that can never leave: %s\n", file.c_str(),
                            stuck.c_str());
            }
        } catch (const ContentError& error) {
            std::cout << "FAIL " << error.what() << "\n";
            ++failures;
        }
    }
    if (!json) {
        std::printf("%zu of %zu solved in %.3f ms\n", files.size() - static_cast<std::size_t>(failures),
                    files.size(), seconds * 1000.0);
    }
    return failures == 0 ? 0 : 1;
}

// Binary mode writes line ends as they are on every platform. A file that cannot be opened leaves
// the stream failed, so the test at the end covers that case too.
bool WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// Reads the arguments as pairs of flag and value, then generates one level. Errors in the
// arguments give status 2; a failed generation or write gives 1.
int Generate(const std::vector<std::string>& args) {
    GenerateSettings settings;
    int id = 0;
    std::string out;
    bool haveSeed = false;
    bool haveSize = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Tested before the flag is looked at, so even an unknown flag in last place is reported
        // as lacking a value.
        if (i + 1 >= args.size()) {
            std::cerr << "generate: " << flag << " needs a value\n";
            return 2;
        }
        // Steps over the value here, so the loop's own increment lands on the next flag.
        const std::string& value = args[++i];
        try {
            if (flag == "--seed") {
                settings.seed = static_cast<std::uint32_t>(std::stoul(value));
                haveSeed = true;
            } else if (flag == "--size") {
                settings.size = value;
                haveSize = true;
            } else if (flag == "--cars") {
                settings.cars = std::stoi(value);
            } else if (flag == "--obstacles") {
                settings.obstacles = std::stoi(value);
            } else if (flag == "--pedestrians") {
                settings.pedestrians = std::stoi(value);
            } else if (flag == "--difficulty") {
                settings.targetDifficulty = std::stof(value);
            } else if (flag == "--id") {
                id = std::stoi(value);
            } else if (flag == "--out") {
                out = value;
            } else {
                std::cerr << "generate: unknown option " << flag << "\n";
                return 2;
            }
        } catch (const std::exception&) {
            std::cerr << "generate: " << flag << " needs a number, not \"" << value << "\"\n";
            return 2;
        }
    }
    // The settings have defaults for both, so these flags are what tells a given value from a
    // default one.
    if (!haveSeed || !haveSize) {
        std::cerr << "generate: --seed and --size are required\n";
        return 2;
    }
    try {
        // GenerateLevel leaves the id to its caller, so it is set before the level is turned into
        // text.
        LevelFile level = GenerateLevel(settings);
        level.id = id;
        const std::string text = WriteLevelJson(level);
        if (out.empty()) {
            std::cout << text;
        } else if (!WriteText(out, text)) {
            std::cerr << "generate: cannot write " << out << "\n";
            return 1;
        }
        // The generator does not hand back its solver result, so the level is solved again for the
        // summary. That goes to the error stream, which leaves only the JSON on standard output
        // when no file is named.
        const SolveResult result = SolveLevel(level);
        std::cerr << "generated " << level.size << ": " << level.cars.size() << " cars, " << result.rounds
                  << " rounds, difficulty " << result.difficulty << "\n";
        return 0;
    } catch (const ContentError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}

// Regenerates the planned part of the shipped set; hand-written levels stay.
int GenerateSet(const std::vector<std::string>& args) {
    std::filesystem::path assets = "assets";
    // Takes either no arguments or exactly "--out" with a directory; anything else ends in the
    // usage text.
    if (args.size() == 2 && args[0] == "--out") {
        assets = args[1];
    } else if (!args.empty()) {
        return Usage();
    }
    // Holds the layouts that a new one must not repeat. It starts with the hand-written levels and
    // grows with each file written, levels and challenges alike.
    std::vector<LevelFile> earlier;
    for (int index = 0; index < kFirstGeneratedLevel; ++index) {
        char name[32];
        // Numbers are padded to three digits: index 7 gives "level_007.json".
        std::snprintf(name, sizeof name, "level_%03d.json", index);
        try {
            earlier.push_back(LoadLevelFile(assets / "levels" / name));
        } catch (const ContentError& error) {
            std::cerr << "generate-set: the hand-written levels must be there first: " << error.what()
                      << "\n";
            return 1;
        }
    }
    // The settings come by value, so a changed seed stays within this call, while the list of
    // earlier layouts is shared by reference between calls.
    auto make = [&earlier](GenerateSettings settings, int id, const std::filesystem::path& file) {
        for (int retry = 0;; ++retry) {
            LevelFile level = GenerateLevel(settings);
            level.id = id;
            bool repeated = false;
            for (const LevelFile& other : earlier) {
                repeated = repeated || SameLayout(level, other);
            }
            // A repeat moves the seed on by 1000 and tries again: seed 7 becomes 1007, then 2007.
            // After 20 such moves the layout is taken as it is, which bounds the loop.
            if (repeated && retry < 20) {
                settings.seed += 1000;
                continue;
            }
            level.source = file.string();
            const SolveResult result = SolveLevel(level);
            std::printf("%s: %s, %zu cars, %zu obstacles, %zu pedestrians, %d rounds, difficulty %.1f\n",
                        file.string().c_str(), level.size.c_str(), level.cars.size(), level.obstacles.size(),
                        level.pedestrians.size(), result.rounds, static_cast<double>(result.difficulty));
            if (!WriteText(file, WriteLevelJson(level))) {
                // Leaves through the handler around the loops below, so the first file that cannot
                // be written ends the whole run; files written before it stay.
                throw ContentError(file.string(), "(file)", "cannot be written");
            }
            // Moved last, since the report and the written text still need the level.
            earlier.push_back(std::move(level));
            return;
        }
    };
    try {
        std::filesystem::create_directories(assets / "challenges");
        // Levels come before challenges, and both in index order. Each new layout is compared with
        // those before it, so another order could change which seeds are moved on and so which
        // layouts come out.
        for (int index = kFirstGeneratedLevel; index < 71; ++index) {
            char name[32];
            std::snprintf(name, sizeof name, "level_%03d.json", index);
            make(PlanForLevel(index), index, assets / "levels" / name);
        }
        for (int index = 0; index < 20; ++index) {
            char name[32];
            std::snprintf(name, sizeof name, "challenge_%03d.json", index);
            // Challenge ids start again at 0, so an id is unique within its own directory but not
            // across the two.
            make(PlanForChallenge(index), index, assets / "challenges" / name);
        }
    } catch (const ContentError& error) {
        std::cerr << "generate-set: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

// Failures come by two routes: loading reports by exception, writing the image by its return value
// and an error text. Both end with status 1.
int Preview(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        return Usage();
    }
    try {
        const rr::Bitmap image = RenderPreview(LoadLevelFile(args[0]));
        std::string error;
        if (!image.WritePng(args[1], error)) {
            std::cerr << "preview: " << error << "\n";
            return 1;
        }
        std::cout << "wrote " << args[1] << " (" << image.width << "x" << image.height << ")\n";
        return 0;
    } catch (const ContentError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    const std::string command = argv[1];
    // The check on argc above makes this range valid; it is empty when the command stands alone.
    std::vector<std::string> args(argv + 2, argv + argc);
    // Without files the command matches no branch and reaches the usage text at the end.
    if (command == "validate" && !args.empty()) {
        return Validate(args);
    }
    if (command == "solve" && !args.empty()) {
        // The option is recognised in first place only; further on it would be taken for a file
        // name.
        const bool json = args.front() == "--json";
        if (json) {
            args.erase(args.begin());
        }
        // Checked again because removing the option may leave no files, as in "solve --json".
        return args.empty() ? Usage() : Solve(args, json);
    }
    // Passed on even without arguments: Generate reports the missing seed and size itself.
    if (command == "generate") {
        return Generate(args);
    }
    if (command == "generate-set") {
        return GenerateSet(args);
    }
    if (command == "preview") {
        return Preview(args);
    }
    return Usage();
}
