#pragma once

#include <cstddef>
#include <string_view>

// Calls each(line) for every line of text, split at '\n'; the last line
// needs no end.
template <class Each>
void ForEachLine(std::string_view text, Each each) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        each(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
}
