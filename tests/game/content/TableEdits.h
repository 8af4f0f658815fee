#pragma once

// A loader's bad-input table: each edit turns a good table into a bad one,
// which the loader must refuse with a message naming the file and the field.

#include "game/content/ContentError.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

struct TableEdit {
    std::string from;
    std::string to;
    std::string message; // what follows the file name
};

// read(text) writes text to file and loads it.
template <class Read>
void ExpectRefused(const std::string& good, std::initializer_list<TableEdit> edits,
                   const std::filesystem::path& file, Read read) {
    for (const TableEdit& edit : edits) {
        std::string text = good;
        const std::size_t at = text.find(edit.from);
        ASSERT_NE(at, std::string::npos) << edit.from;
        text.replace(at, edit.from.size(), edit.to);
        try {
            read(text);
            ADD_FAILURE() << "accepted: " << edit.message;
        } catch (const ContentError& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind(file.string() + edit.message, 0), 0u) << message;
        }
    }
}
