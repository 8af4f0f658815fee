/*
 * Tests the text command server from the outside: a line goes in through Execute or RunSession and
 * the JSON answer is compared. The fixture registers one command that returns its arguments and
 * one that throws, so word splitting, argument counts and failures can each be seen in the answer.
 * The number parsers of AutomationArgs are tested on their own, without a server.
 */
#include "engine/app/AutomationServer.h"

#include <gtest/gtest.h>
#include <sstream>
#include <tuple>

namespace rr {
namespace {

nlohmann::json Answer(AutomationServer& server, const std::string& line) {
    return nlohmann::json::parse(server.Execute(line));
}

class AutomationServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The numbers 1 and 3 are the fewest and most arguments allowed; the error cases try none
        // and four, and both get the usage text.
        server.Register("echo", "echo WORD...", 1, 3, [](const AutomationServer::Arguments& args) {
            return AutomationReply::Ok({{"words", args}});
        });
        server.Register("fail", "fail", 0, 0, [](const AutomationServer::Arguments&) -> AutomationReply {
            // Execute must turn the exception into an error answer that carries its message after
            // the command's name.
            throw std::runtime_error("content missing");
        });
    }
    AutomationServer server;
};

TEST_F(AutomationServerTest, AnswersErrorsThatNameTheProblem) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"jump 3", "unknown command 'jump' (try 'help')"}, {"echo", "usage: echo WORD..."},
        {"echo a b c d", "usage: echo WORD..."},           {"echo \"open", "unterminated quote"},
        {"fail", "fail failed: content missing"},
    };
    for (const Case& c : cases) {
        const auto answer = Answer(server, c.line);
        EXPECT_EQ(answer["ok"], false) << c.line;
        EXPECT_EQ(answer["error"], c.error) << c.line;
    }
}

TEST_F(AutomationServerTest, QuotesGroupWordsAndEscape) {
    // The raw string sends the backslashes as they stand. Each escaped quote becomes a plain quote
    // in the word, and the space after "say" does not split it.
    const auto answer = Answer(server, R"(echo "Level/Cars/2" "say \"hi\"" plain)");
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(answer["words"], nlohmann::json({"Level/Cars/2", "say \"hi\"", "plain"}));
}

TEST_F(AutomationServerTest, SessionSkipsCommentsGoesOnAfterErrorsAndStopsAtQuit) {
    server.Register("quit", "quit", 0, 0, [this](const AutomationServer::Arguments&) {
        server.RequestQuit();
        return AutomationReply::Ok();
    });
    // Six lines give three answers: the comment and the blank line give none, and the line after
    // quit is not run. The quit command itself is still answered.
    std::istringstream input("# a comment\n\nbogus\necho one\nquit\necho never\n");
    std::ostringstream output;
    server.RunSession(input, output);
    // The keys come in alphabetical order because nlohmann::json sorts them, so "error" stands
    // before "ok".
    EXPECT_EQ(output.str(), "{\"error\":\"unknown command 'bogus' (try 'help')\",\"ok\":false}\n"
                            "{\"ok\":true,\"words\":[\"one\"]}\n"
                            "{\"ok\":true}\n");
}

// Lines a script, a pipe or a fuzzer can send: each is skipped as blank or
// answered with one JSON line, and the next command still runs.
TEST_F(AutomationServerTest, EveryLineIsSkippedOrAnsweredAndTheSessionGoesOn) {
    struct Case {
        const char* what;
        std::string line;
        bool answered;
    };
    // Far longer than the 200 characters allowed for an answer below, so the error cannot repeat
    // the word in full.
    const std::string longWord(100000, 'x');
    // The strings with control characters and the NUL are built with an explicit length; without
    // it the NUL would end the text after "echo a".
    const Case cases[] = {
        {"empty", "", false},
        {"spaces and tabs", " \t \r", false},
        {"vertical tab", "\v", false},
        {"form feed among spaces", " \f \t", false},
        {"comment after a form feed", "\f# note", false},
        {"control characters", std::string("\x01\x02\x7f", 3), true},
        {"a NUL byte", std::string("echo a\0b", 8), true},
        {"invalid UTF-8", "\xff\xfe \xc3", true},
        {"invalid UTF-8 argument", "echo \xc3\x28", true},
        {"a very long word", longWord, true},
    };
    const std::string after = "{\"ok\":true,\"words\":[\"after\"]}\n";
    for (const Case& c : cases) {
        const std::string answer = server.Execute(c.line);
        // The known command that follows shows whether the odd line ended the session or swallowed
        // the next one.
        std::istringstream input(c.line + "\necho after\n");
        std::ostringstream output;
        server.RunSession(input, output);
        if (!c.answered) {
            EXPECT_EQ(answer, "") << c.what;
            EXPECT_EQ(output.str(), after) << c.what;
            continue;
        }
        EXPECT_EQ(output.str(), answer + "\n" + after) << c.what;
        // A line break inside an answer would look like two answers to whoever reads the session
        // line by line.
        EXPECT_EQ(answer.find('\n'), std::string::npos) << c.what;
        EXPECT_LT(answer.size(), 200u) << c.what;
        EXPECT_NO_THROW(std::ignore = nlohmann::json::parse(answer)) << c.what << ": " << answer;
    }
}

TEST_F(AutomationServerTest, EndOfInputEndsTheSessionCleanly) {
    // The last line has no line break and must still be run.
    std::istringstream input("echo last");
    std::ostringstream output;
    server.RunSession(input, output);
    EXPECT_EQ(output.str(), "{\"ok\":true,\"words\":[\"last\"]}\n");
}

TEST_F(AutomationServerTest, HelpListsEveryUsage) {
    const auto answer = Answer(server, "help");
    // The server's own help command is listed too, though the fixture does not register it.
    EXPECT_EQ(answer["commands"], nlohmann::json({"echo WORD...", "fail", "help"}));
}

TEST(AutomationArgsTest, NumbersMustBeWholeWords) {
    long long whole = 0;
    double real = 0.0;
    EXPECT_TRUE(AutomationArgs::ParseInt("-12", whole));
    EXPECT_EQ(whole, -12);
    // A parser that stops at the first odd character would take 12 from "12x" and 1 from "1.5";
    // the whole word has to be a number, without leading space.
    for (const char* bad : {"", "12x", "1.5", " 3", "0x10"}) {
        EXPECT_FALSE(AutomationArgs::ParseInt(bad, whole)) << bad;
    }
    EXPECT_TRUE(AutomationArgs::ParseDouble("2.5", real));
    // Here nan and inf are refused although strtod accepts both, so a command's number is finite.
    for (const char* bad : {"", "nan", "inf", "2.5s", "--1"}) {
        EXPECT_FALSE(AutomationArgs::ParseDouble(bad, real)) << bad;
    }
}

} // namespace
} // namespace rr
