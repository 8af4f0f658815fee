#include "engine/app/AutomationServer.h"
#include "engine/base/Log.h"
#include "tests/fuzz/FuzzLines.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

// The automation protocol's reading, alone: a session over fuzzed bytes with
// commands of every arity and both number parsers behind them. Every answer
// must be one JSON object with "ok", and an echo must give back the very
// words the tokenizer split (invalid UTF-8 as replacement characters). (The game's own
// commands behind the same reader are the automation target.)
namespace {

rr::AutomationServer& Server() {
    static rr::AutomationServer server;
    static const bool registered = [] {
        server.Register("echo", "echo WORD...", 0, 8, [](const rr::AutomationServer::Arguments& words) {
            return rr::AutomationReply::Ok({{"words", words}});
        });
        server.Register("int", "int N", 1, 1, [](const rr::AutomationServer::Arguments& words) {
            long long value = 0;
            return rr::AutomationArgs::ParseInt(words[0], value)
                       ? rr::AutomationReply::Ok({{"value", value}})
                       : rr::AutomationReply::Error("not a whole number");
        });
        server.Register("number", "number X", 1, 1, [](const rr::AutomationServer::Arguments& words) {
            double value = 0.0;
            return rr::AutomationArgs::ParseDouble(words[0], value)
                       ? rr::AutomationReply::Ok({{"value", value}})
                       : rr::AutomationReply::Error("not a number");
        });
        return true;
    }();
    (void)registered;
    return server;
}

[[noreturn]] void Fail(const std::string& what, const std::string& answer) {
    std::fprintf(stderr, "%s: %s\n", what.c_str(), answer.c_str());
    std::abort();
}

void CheckLine(std::string_view line) {
    const std::string answer = Server().Execute(line);
    if (answer.empty()) {
        return;
    }
    const nlohmann::json reply = nlohmann::json::parse(answer, nullptr, false);
    if (reply.is_discarded() || !reply.is_object() || !reply.contains("ok") || !reply["ok"].is_boolean()) {
        Fail("not a JSON answer", answer);
    }
    rr::AutomationServer::Arguments words;
    std::string error;
    if (!reply["ok"] || !rr::AutomationServer::Tokenize(line, words, error) || words.size() < 2 ||
        words[0] != "echo") {
        return;
    }
    // Invalid UTF-8 is answered with replacement characters, as the reply does.
    const nlohmann::json sent(rr::AutomationServer::Arguments(words.begin() + 1, words.end()));
    if (reply["words"].dump() != sent.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) {
        Fail("echo changed its words", answer);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rr::Log::SetConsoleEnabled(false);
    ForEachLine(std::string_view(reinterpret_cast<const char*>(data), size), CheckLine);
    std::istringstream session{std::string(reinterpret_cast<const char*>(data), size)};
    std::ostringstream answers;
    Server().RunSession(session, answers);
    return 0;
}
