#pragma once

// A data table written to a temporary file for a loader to read, and the
// check every loader owes: a bad table is refused with a message that starts
// with the file's name and the field at fault.

#include "game/content/ContentError.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

class TableFileTest : public ::testing::Test {
protected:
    // One edit of a good table: the first `from` becomes `to`, and the
    // loader's message must start with the file's name and then `message`.
    struct Refusal {
        std::string from;
        std::string to;
        std::string message;
    };

    explicit TableFileTest(const std::string& name)
        : file(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".json")) {}
    ~TableFileTest() override { std::filesystem::remove(file); }

    void Write(const std::string& text) const { std::ofstream(file) << text; }

    template <class Read>
    void ExpectRefusals(const std::string& good, std::initializer_list<Refusal> cases, Read read) const {
        for (const Refusal& c : cases) {
            std::string text = good;
            const std::size_t at = text.find(c.from);
            ASSERT_NE(at, std::string::npos) << c.from;
            text.replace(at, c.from.size(), c.to);
            Write(text);
            try {
                read(file);
                ADD_FAILURE() << "accepted: " << c.message;
            } catch (const ContentError& error) {
                const std::string message = error.what();
                EXPECT_EQ(message.rfind(file.string() + c.message, 0), 0u)
                    << message << "\n  expected: " << c.message;
            }
        }
    }

    std::filesystem::path file;
};
