// ringroad-bot: plays levels and challenges of the game to the win through
// `ringroad --headless`, as a player would, and reports each.
//
//   ringroad-bot [--levels all|N|A-B] [--challenges all|N|A-B] [--saved-level N] [--json]
//                [--game PATH] [--assets DIR] [--data-dir DIR]
//   ringroad-bot --soak N [--sample-every K] [--json] [--game PATH] [--assets DIR] [--data-dir DIR]
//
// Levels are played first, then challenges; with neither option, all of
// both. --soak plays N layouts (levels, challenges from the list, races) from
// a fresh save and samples the game's memory and pace every K (500). Exit
// status 0 when every layout is won (and a soak's memory and pace held and
// the game exited cleanly), 1 when not, 2 on a usage error.

#include "game/content/AssetPaths.h"
#include "game/content/CatalogueLoader.h"
#include "game/core/GameManager.h"
#include "tools/bot/BotReport.h"
#include "tools/bot/Campaign.h"
#include "tools/bot/GameSession.h"
#include "tools/bot/Soak.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

struct Range {
    int first = 0;
    int last = 0;
};

struct Options {
    std::optional<Range> levels;
    std::optional<Range> challenges;
    std::optional<int> savedLevel;
    std::optional<int> soak;
    int sampleEvery = 500;
    bool json = false;
    std::filesystem::path game = RINGROAD_EXECUTABLE;
    std::filesystem::path assets;
    std::filesystem::path dataDir;
};

int Usage() {
    std::cerr
        << "usage: ringroad-bot [--levels all|N|A-B] [--challenges all|N|A-B] [--saved-level N] [--json]\n"
           "                    [--game PATH] [--assets DIR] [--data-dir DIR]\n"
           "       ringroad-bot --soak N [--sample-every K] [--json] [--game PATH] [--assets DIR] "
           "[--data-dir DIR]\n";
    return 2;
}

std::optional<int> ParseNumber(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 6) {
        return std::nullopt;
    }
    return std::stoi(text);
}

// "all", "N" or "A-B", within 0 to count - 1.
std::optional<Range> ParseRange(const std::string& text, int count) {
    if (text == "all") {
        return Range{0, count - 1};
    }
    const std::size_t dash = text.find('-');
    const std::optional<int> first = ParseNumber(text.substr(0, dash));
    const std::optional<int> last = dash == std::string::npos ? first : ParseNumber(text.substr(dash + 1));
    if (!first || !last || *first > *last || *last >= count) {
        return std::nullopt;
    }
    return Range{*first, *last};
}

// The options, or nullopt on a usage error.
std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--json") {
            options.json = true;
            continue;
        }
        if (i + 1 >= argc) {
            return std::nullopt;
        }
        const std::string value = argv[++i];
        if (flag == "--levels") {
            options.levels = ParseRange(value, GameManager::MAX_LEVEL);
            if (!options.levels) {
                return std::nullopt;
            }
        } else if (flag == "--challenges") {
            options.challenges = ParseRange(value, CatalogueLoader::kChallengeCount);
            if (!options.challenges) {
                return std::nullopt;
            }
        } else if (flag == "--saved-level") {
            options.savedLevel = ParseNumber(value);
            if (!options.savedLevel) {
                return std::nullopt;
            }
        } else if (flag == "--soak" || flag == "--sample-every") {
            const std::optional<int> count = ParseNumber(value);
            if (!count || *count == 0) {
                return std::nullopt;
            }
            if (flag == "--soak") {
                options.soak = count;
            } else {
                options.sampleEvery = *count;
            }
        } else if (flag == "--game") {
            options.game = value;
        } else if (flag == "--assets") {
            options.assets = value;
        } else if (flag == "--data-dir") {
            options.dataDir = value;
        } else {
            return std::nullopt;
        }
    }
    if (options.soak && (options.levels || options.challenges || options.savedLevel)) {
        return std::nullopt;
    }
    if (!options.levels && !options.challenges && !options.soak) {
        options.levels = Range{0, GameManager::MAX_LEVEL - 1};
        options.challenges = Range{0, CatalogueLoader::kChallengeCount - 1};
    }
    return options;
}

// "levels 0 to 49, challenges 0 to 19", "a soak of 10000 layouts".
std::string Describe(const Options& options) {
    if (options.soak) {
        return "a soak of " + std::to_string(*options.soak) + " layouts";
    }
    std::string what;
    for (const auto& [name, range] :
         {std::pair{"levels", options.levels}, {"challenges", options.challenges}}) {
        if (range) {
            what += std::string(what.empty() ? "" : ", ") + name + " " + std::to_string(range->first) +
                    " to " + std::to_string(range->last);
        }
    }
    return what;
}

void PlayChosen(const Options& options, Campaign& campaign) {
    if (options.levels) {
        campaign.PlayLevels(options.levels->first, options.levels->last);
    }
    if (options.challenges && (!options.savedLevel || campaign.SetSavedLevel(*options.savedLevel))) {
        campaign.PlayChallenges(options.challenges->first, options.challenges->last);
    }
}

int Run(const Options& options) {
    const std::filesystem::path assets = options.assets.empty() ? AssetPaths::Root() : options.assets;
    if (assets.empty()) {
        std::cerr << "ringroad-bot: no assets directory (give --assets or set RINGROAD_ASSETS)\n";
        return 2;
    }
    const bool ownDir = options.dataDir.empty();
    const std::filesystem::path dataDir =
        ownDir ? std::filesystem::temp_directory_path() / ("ringroad-bot-" + std::to_string(getpid()))
               : options.dataDir;
    if (ownDir) {
        std::filesystem::remove_all(dataDir);
    }
    std::filesystem::create_directories(dataDir);
    BotReport report(options.json);
    bool held = true;
    {
        GameSession game(options.game, dataDir);
        Campaign campaign(game, assets, report);
        if (options.soak) {
            held = Soak(game, campaign, report, *options.soak, options.sampleEvery).Run();
            report.Finish(Describe(options), game, campaign.Held());
            held = game.Quit() == 0 && held; // a sanitizer's report ends the game non-zero
        } else {
            PlayChosen(options, campaign);
            report.Finish(Describe(options), game, campaign.Held());
        }
    }
    if (!report.Passed() || !held) {
        std::cerr << "ringroad-bot: the game's data and log are in " << dataDir.string() << "\n";
        return 1;
    }
    if (ownDir) {
        std::filesystem::remove_all(dataDir);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    return options ? Run(*options) : Usage();
}
