/*
 * Fans each log line out to the live captures, to a bounded list of recent lines and, unless the
 * console is off, to either the installed sink or stderr. Captures, recent lines and sinks get the
 * text with its markup; only the stderr path resolves it, to ANSI codes on a terminal and to plain
 * text elsewhere. Both conversions share one tag parser that reports through callbacks. The state
 * is one process-wide object without a lock, so callers must stay on one thread.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <unistd.h>

namespace rr {
namespace {

constexpr std::size_t kRecentCapacity = 4096;

struct LogState {
    bool consoleEnabled = true;
    // Asked once, when the state is first used; a later redirection of stderr goes unnoticed.
    bool consoleIsTerminal = isatty(STDERR_FILENO) != 0;
    Log::Sink consoleSink;
    std::deque<LogLine> recent;
    // Not owned: a capture adds itself when built and removes itself when destroyed.
    std::vector<LogCapture*> captures;
};

// Built on first use, so a static initialiser elsewhere can log before main.
LogState& State() {
    static LogState state;
    return state;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "#RRGGBB" (or "#RRGGBBAA", alpha ignored) as a 24-bit ANSI foreground.
std::string AnsiForHex(std::string_view name) {
    if ((name.size() != 7 && name.size() != 9) || name.front() != '#') {
        return {};
    }
    int channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        // Channel i takes characters 1 + 2i and 2 + 2i: "#FF8000" gives 255, 128 and 0.
        const int high = HexDigit(name[1 + 2 * i]);
        const int low = HexDigit(name[2 + 2 * i]);
        if (high < 0 || low < 0) {
            return {};
        }
        channels[i] = high * 16 + low;
    }
    return "\x1b[38;2;" + std::to_string(channels[0]) + ";" + std::to_string(channels[1]) + ";" +
           std::to_string(channels[2]) + "m";
}

std::string AnsiFor(std::string_view name) {
    if (std::string hex = AnsiForHex(name); !hex.empty()) {
        return hex;
    }
    struct Entry {
        std::string_view name;
        std::string_view code;
    };
    static constexpr Entry kColours[] = {
        {"red", "\x1b[31m"},     {"green", "\x1b[32m"}, {"yellow", "\x1b[33m"}, {"blue", "\x1b[34m"},
        {"magenta", "\x1b[35m"}, {"cyan", "\x1b[36m"},  {"white", "\x1b[37m"},  {"orange", "\x1b[33m"},
    };
    for (const Entry& entry : kColours) {
        if (entry.name == name) {
            return std::string(entry.code);
        }
    }
    // An unknown name gets the default foreground, so its closing tag still has an entry to pop.
    return "\x1b[39m";
}

// Walks the markup once; onText gets plain runs, onOpen/onClose the tags.
template <class Text, class Open, class Close>
void ParseMarkup(std::string_view text, Text onText, Open onOpen, Close onClose) {
    constexpr std::string_view kOpen = "<color=";
    constexpr std::string_view kClose = "</color>";
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text.substr(pos, kOpen.size()) == kOpen) {
            const std::size_t end = text.find('>', pos);
            // Without a '>' the tag falls through and comes out as plain text.
            if (end != std::string_view::npos) {
                std::string_view name = text.substr(pos + kOpen.size(), end - pos - kOpen.size());
                // A quoted name loses its first and last character; a lone quote becomes an empty
                // name.
                if (!name.empty() && (name.front() == '"' || name.front() == '\'')) {
                    name = name.substr(1, name.size() >= 2 ? name.size() - 2 : 0);
                }
                onOpen(name);
                pos = end + 1;
                continue;
            }
        }
        if (text.substr(pos, kClose.size()) == kClose) {
            onClose();
            pos += kClose.size();
            continue;
        }
        // Searching from pos + 1 steps over a '<' that began no tag, so each pass moves on by at
        // least one character.
        const std::size_t next = text.find('<', pos + 1);
        const std::size_t stop = next == std::string_view::npos ? text.size() : next;
        onText(text.substr(pos, stop - pos));
        pos = stop;
    }
}

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    for (LogCapture* capture : state.captures) {
        capture->Add(level, text);
    }
    state.recent.push_back({level, std::string(text)});
    if (state.recent.size() > kRecentCapacity) {
        state.recent.pop_front();
    }
    // Turning the console off silences the sink too; captures and the recent list already have the
    // line.
    if (!state.consoleEnabled) {
        return;
    }
    if (state.consoleSink) {
        state.consoleSink(level, text);
        return;
    }
    const std::string body = state.consoleIsTerminal ? MarkupToAnsi(text) : StripMarkup(text);
    // Passed through %s, so percent signs in the text print as they are. The level name is copied
    // because %s needs a terminated string.
    std::fprintf(stderr, "[%s] %s\n", std::string(LevelName(level)).c_str(), body.c_str());
}

void Log::SetConsoleSink(Sink sink) {
    // An empty sink sends lines to stderr again.
    State().consoleSink = std::move(sink);
}

void Log::SetConsoleEnabled(bool enabled) {
    State().consoleEnabled = enabled;
}

std::vector<LogLine> Log::TakeRecent() {
    LogState& state = State();
    // Moves the strings out; the clear below then drops the emptied entries.
    std::vector<LogLine> lines(std::make_move_iterator(state.recent.begin()),
                               std::make_move_iterator(state.recent.end()));
    state.recent.clear();
    return lines;
}

std::string Log::StripMarkup(std::string_view text) {
    std::string out;
    ParseMarkup(
        text, [&](std::string_view run) { out += run; }, [](std::string_view) {}, [] {});
    return out;
}

std::string Log::MarkupToAnsi(std::string_view text) {
    std::string out;
    // Tags nest: closing an inner colour brings back the outer one.
    std::vector<std::string> open;
    ParseMarkup(
        text, [&](std::string_view run) { out += run; },
        [&](std::string_view name) {
            open.push_back(AnsiFor(name));
            out += open.back();
        },
        [&] {
            if (!open.empty()) {
                open.pop_back();
            }
            // In "<color=red>a<color=blue>b</color>c" the close pops blue and writes red's code
            // again before c. Closing the outermost colour, or a close with nothing open, writes a
            // full reset.
            out += open.empty() ? std::string("\x1b[0m") : open.back();
        });
    return out;
}

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& captures = State().captures;
    // Removed by address, so captures may end in any order; Write would otherwise call into a
    // destroyed one.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view fragment) const {
    // Matches within a single line and against the raw text, so a fragment that spans a colour tag
    // must include it.
    return std::any_of(mLines.begin(), mLines.end(),
                       [&](const LogLine& line) { return line.text.find(fragment) != std::string::npos; });
}

} // namespace rr
