#include "engine/app/AutomationServer.h"

#include "engine/base/FloatChars.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

namespace rr {

namespace {

// The one notion of a blank character, shared by the skip test and the word
// splitter: a line they disagreed on once reached the command lookup with no
// word at all.
bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// An unknown command is echoed back at most this long, so a stray binary or
// megabyte line still answers with one short line.
constexpr std::size_t kEchoedNameLimit = 64;

std::string Echoed(const std::string& name) {
    return name.size() <= kEchoedNameLimit ? name : name.substr(0, kEchoedNameLimit) + "...";
}

} // namespace

std::string AutomationReply::ToLine() const {
    nlohmann::json line = nlohmann::json::object();
    line["ok"] = ok;
    if (ok) {
        for (const auto& [key, value] : fields.items()) {
            line[key] = value;
        }
    } else {
        line["error"] = error;
    }
    // Invalid UTF-8 in a log line or a saved string must not abort the session.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

AutomationServer::AutomationServer() {
    Register("help", "help", 0, 0, [this](const Arguments&) {
        nlohmann::json usages = nlohmann::json::array();
        for (const auto& [name, entry] : mCommands) {
            usages.push_back(entry.usage);
        }
        return AutomationReply::Ok({{"commands", usages}});
    });
}

void AutomationServer::Register(std::string name, std::string usage, std::size_t minArguments,
                                std::size_t maxArguments, Handler handler) {
    mCommands[std::move(name)] = Command{std::move(usage), minArguments, maxArguments, std::move(handler)};
}

bool AutomationServer::Tokenize(std::string_view line, Arguments& outWords, std::string& outError) {
    outWords.clear();
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && IsBlank(line[pos])) {
            ++pos;
        }
        if (pos >= line.size()) {
            break;
        }
        std::string word;
        if (line[pos] == '"') {
            ++pos;
            bool closed = false;
            while (pos < line.size()) {
                const char c = line[pos++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && pos < line.size()) {
                    word += line[pos++];
                } else {
                    word += c;
                }
            }
            if (!closed) {
                outError = "unterminated quote";
                return false;
            }
        } else {
            while (pos < line.size() && !IsBlank(line[pos])) {
                word += line[pos++];
            }
        }
        outWords.push_back(std::move(word));
    }
    return true;
}

std::string AutomationServer::Execute(std::string_view line) {
    const auto start = std::find_if_not(line.begin(), line.end(), IsBlank);
    if (start == line.end() || *start == '#') {
        return {};
    }
    Arguments words;
    std::string error;
    if (!Tokenize(line, words, error)) {
        return AutomationReply::Error(error).ToLine();
    }
    const auto found = mCommands.find(words.front());
    if (found == mCommands.end()) {
        return AutomationReply::Error("unknown command '" + Echoed(words.front()) + "' (try 'help')")
            .ToLine();
    }
    const Command& command = found->second;
    const Arguments arguments(words.begin() + 1, words.end());
    if (arguments.size() < command.minArguments || arguments.size() > command.maxArguments) {
        return AutomationReply::Error("usage: " + command.usage).ToLine();
    }
    std::string answer;
    try {
        answer = command.handler(arguments).ToLine();
    } catch (const std::exception& failure) {
        answer = AutomationReply::Error(words.front() + " failed: " + failure.what()).ToLine();
    }
    // Commands run between frames: what one destroyed goes now, never half
    // dead for the next command or the next physics step.
    if (Scene* scene = Scene::Current()) {
        scene->FlushDestroyed();
    }
    return answer;
}

void AutomationServer::RunSession(std::istream& input, std::ostream& output) {
    std::string line;
    while (!mQuitRequested && std::getline(input, line)) {
        const std::string answer = Execute(line);
        if (!answer.empty()) {
            output << answer << '\n' << std::flush;
        }
    }
}

namespace AutomationArgs {

bool ParseInt(std::string_view word, long long& outValue) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, outValue);
    return result.ec == std::errc() && result.ptr == end && !word.empty();
}

bool ParseDouble(std::string_view word, double& outValue) {
    const char* end = word.data() + word.size();
    const auto result = FloatChars::Parse(word.data(), end, outValue);
    return result.ec == std::errc() && result.ptr == end && !word.empty() && std::isfinite(outValue);
}

} // namespace AutomationArgs
} // namespace rr
