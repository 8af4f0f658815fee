#include "tools/levels/ShippedSet.h"

#include <algorithm>
#include <array>

namespace {

// Which lot each generated level uses: small lots first, the wider ones as
// the target difficulty outgrows what a small lot can hold, 15x25 for two of
// the last levels.
const char* SizeForLevel(int index) {
    if (index == 60 || index == 70) {
        return "15x25";
    }
    static constexpr std::array<const char*, 10> kEarly{"4x4", "3x5", "4x8", "5x6", "4x4",
                                                        "4x8", "3x5", "5x6", "4x8", "9x9"};
    static constexpr std::array<const char*, 5> kMiddle{"4x8", "5x6", "5x6", "4x8", "9x9"};
    static constexpr std::array<const char*, 5> kLate{"5x6", "9x9", "4x8", "9x9", "5x6"};
    if (index < 20) {
        return kEarly[static_cast<std::size_t>(index - 10)];
    }
    if (index < 40) {
        return kMiddle[static_cast<std::size_t>(index % 5)];
    }
    return kLate[static_cast<std::size_t>(index % 5)];
}

int CellsOf(const std::string& size) {
    const LotSize* lot = FindLotSize(size);
    return lot->columns * lot->rows;
}

} // namespace

GenerateSettings PlanForLevel(int index) {
    GenerateSettings settings;
    settings.seed = 4000u + static_cast<std::uint32_t>(index);
    settings.attempts = 80;
    // The last teaching levels: long cars, busier roads, the first
    // pedestrian, a wider lot, the first big lot.
    struct Teaching {
        const char* size;
        int cars;
        int obstacles;
        int pedestrians;
        float difficulty;
    };
    static constexpr std::array<Teaching, 5> kTeaching{{{"4x4", 4, 0, 0, 5.0f},
                                                        {"4x4", 5, 0, 0, 6.0f},
                                                        {"4x8", 5, 0, 1, 8.0f},
                                                        {"5x6", 6, 1, 0, 9.0f},
                                                        {"9x9", 8, 1, 0, 10.0f}}};
    if (index < 10) {
        const Teaching& step = kTeaching[static_cast<std::size_t>(index - kFirstGeneratedLevel)];
        settings.size = step.size;
        settings.cars = step.cars;
        settings.obstacles = step.obstacles;
        settings.pedestrians = step.pedestrians;
        settings.targetDifficulty = step.difficulty;
        return settings;
    }
    settings.size = SizeForLevel(index);
    const int cells = CellsOf(settings.size);
    settings.targetDifficulty = 6.0f + 0.5f * static_cast<float>(index - 10);
    settings.obstacles = index < 12 ? 0 : std::min(1 + (index - 12) / 15 + (cells > 50 ? 1 : 0), 5);
    if (index % 3 == 1) {
        settings.obstacles = std::max(0, settings.obstacles - 1);
    }
    settings.pedestrians = index < 15 ? 0 : (index % 4 == 3 ? 1 : 0) + (index >= 45 && cells > 50 ? 1 : 0);
    if (settings.size == "9x9") {
        // Not packed: the big lot grows busier through the list.
        settings.cars = 10 + (index - 10) / 6;
    }
    if (cells > 100) {
        // The biggest lot stays readable and quick to clear: about 45 cars.
        settings.cars = 45;
        settings.obstacles = 4;
        settings.pedestrians = 2;
        settings.targetDifficulty = 0.0f;
        settings.attempts = 30;
    }
    return settings;
}

GenerateSettings PlanForChallenge(int index) {
    static constexpr std::array<const char*, 5> kSizes{"4x4", "5x6", "4x8", "9x9", "5x6"};
    GenerateSettings settings;
    settings.seed = 9000u + static_cast<std::uint32_t>(index);
    settings.size = index == 19 ? "15x25" : kSizes[static_cast<std::size_t>(index % 5)];
    const int cells = CellsOf(settings.size);
    settings.obstacles = 1 + index % 3 + (cells > 50 ? 1 : 0);
    settings.pedestrians = index % 3 == 2 ? 1 : 0;
    settings.attempts = 80;
    if (cells > 100) {
        settings.cars = 45;
        settings.attempts = 30;
    }
    return settings;
}
