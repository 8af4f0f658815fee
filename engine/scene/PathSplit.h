#pragma once

#include <string_view>
#include <vector>

namespace rr {

// Splits an object path "A/B/C" into its names; empty segments are dropped.
inline std::vector<std::string_view> PathSplit(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start) {
            segments.push_back(path.substr(start, end - start));
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return segments;
}

} // namespace rr
