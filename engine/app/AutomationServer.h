#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

// One answer of the automation protocol: {"ok":true,...fields} or
// {"ok":false,"error":"..."}.
struct AutomationReply {
    bool ok = true;
    nlohmann::json fields = nlohmann::json::object();
    std::string error;

    static AutomationReply Ok(nlohmann::json fields = nlohmann::json::object()) {
        return {true, std::move(fields), {}};
    }
    static AutomationReply Error(std::string message) { return {false, {}, std::move(message)}; }
    std::string ToLine() const;
};

// The line protocol that tests, bots and QA scripts drive the game with: one
// command per line, whitespace-separated words ("double quotes" group words,
// \" and \\ escape inside them), one JSON line back per command. Lines of only
// blanks (space, tab, CR, vertical tab, form feed) or whose first non-blank is
// '#' are skipped without an answer. Any other line, whatever bytes it holds,
// gets one valid JSON answer: an unknown command or a malformed argument answers
// an error naming the problem and the session goes on; `quit` or the end of
// input ends it.
class AutomationServer {
public:
    using Arguments = std::vector<std::string>;
    using Handler = std::function<AutomationReply(const Arguments&)>;

    // Starts with one command, `help`, which lists every usage.
    AutomationServer();
    AutomationServer(const AutomationServer&) = delete;
    AutomationServer& operator=(const AutomationServer&) = delete;

    // Adds a command; usage is "NAME ARG..." as shown by `help`. A later
    // registration of the same name replaces the earlier one.
    void Register(std::string name, std::string usage, std::size_t minArguments, std::size_t maxArguments,
                  Handler handler);
    bool Has(std::string_view name) const { return mCommands.find(std::string(name)) != mCommands.end(); }

    // Runs one line and returns its answer; an empty string for a skipped line.
    std::string Execute(std::string_view line);
    // Reads lines until `quit` or end of input, answering each on output.
    void RunSession(std::istream& input, std::ostream& output);
    void RequestQuit() { mQuitRequested = true; }
    bool QuitRequested() const { return mQuitRequested; }

    // Splits a line into words; false (with a reason) on an unterminated quote.
    static bool Tokenize(std::string_view line, Arguments& outWords, std::string& outError);

private:
    struct Command {
        std::string usage;
        std::size_t minArguments;
        std::size_t maxArguments;
        Handler handler;
    };

    std::map<std::string, Command, std::less<>> mCommands;
    bool mQuitRequested = false;
};

// Strict argument parsing for command handlers: the whole word must be the number.
namespace AutomationArgs {
bool ParseInt(std::string_view word, long long& outValue);
bool ParseDouble(std::string_view word, double& outValue);
} // namespace AutomationArgs

} // namespace rr
