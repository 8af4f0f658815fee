#pragma once

#include "game/meta/ScriptableDailyLoginDatas.h"

#include <filesystem>

// Reads the login calendar's table, assets/data/login.json (docs/DATA.md):
// one entry per day in the row's order, at least as many as the row has
// cards. Throws ContentError naming the file and the field.
class DailyLoginLoader {
public:
    static constexpr const char* kFile = "data/login.json";
    // A prize's quantity: at least one, and no more than a balance can hold
    // many times over.
    static constexpr int kMaxQuantity = 100'000;

    static ScriptableDailyLoginDatas Read(const std::filesystem::path& file);
    // Read with the shipped table.
    static ScriptableDailyLoginDatas Load();
};
