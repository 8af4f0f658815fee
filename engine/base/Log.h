#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text; // as written, colour markup included
};

// The platform log. Lines may carry the colour markup <color=NAME>...</color>
// (NAME one of red, green, yellow, blue, magenta, cyan, white, or #RRGGBB);
// on a terminal it becomes ANSI colour, anywhere else it is stripped.
// Callable from anywhere on the main thread; never throws.
class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Where lines go besides the capture: stderr by default. Pass nullptr to
    // silence the console (headless runs keep stdout for the protocol).
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetConsoleSink(Sink sink);
    static void SetConsoleEnabled(bool enabled);

    // Lines written since the last call, oldest first; the buffer is bounded
    // so a long run that never drains it keeps only the newest lines.
    static std::vector<LogLine> TakeRecent();

    static std::string StripMarkup(std::string_view text);
    static std::string MarkupToAnsi(std::string_view text);
    static std::string_view LevelName(LogLevel level);
};

// Collects every line written while it lives; for tests. Captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return mLines; }
    bool Contains(std::string_view fragment) const;
    void Add(LogLevel level, std::string_view text) { mLines.push_back({level, std::string(text)}); }

private:
    std::vector<LogLine> mLines;
};

} // namespace rr
