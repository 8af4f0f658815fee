/*
 * Collects frame times as they come and works out the figures only when asked. Add keeps every
 * time, since percentiles need the whole set, along with a running total and a count per scale.
 * Line combines these into the printed text.
 */
#include "engine/app/FrameRateReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rr {

void FrameRateReport::Add(double seconds, const RenderQuality& quality) {
    mSeconds.push_back(seconds);
    mTotal += seconds;
    mLast = quality;
    ++mFramesAtScale[quality.scale];
}

double FrameRateReport::FramesPerSecond() const {
    return mTotal > 0.0 ? static_cast<double>(mSeconds.size()) / mTotal : 0.0;
}

// Sorts a copy, leaving the recorded order alone. With 10 frames and share 0.9 the rank is 9, so
// index 8, the ninth smallest; share 0 is raised to rank 1, the fastest frame.
double FrameRateReport::Percentile(double share) const {
    if (mSeconds.empty()) {
        return 0.0;
    }
    std::vector<double> sorted = mSeconds;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest time that `share` of the frames do not exceed.
    const double rank = std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(sorted.size()));
    const auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
    return sorted[index];
}

std::string FrameRateReport::Line() const {
    char text[256];
    std::snprintf(text, sizeof text,
                  "fps-report: %d frames in %.1f s, %.1f fps; frame p50 %.1f ms, p90 %.1f ms, p99 %.1f ms; "
                  "scale %.2f, %s shadows; frames per scale:",
                  Frames(), mTotal, FramesPerSecond(), Percentile(0.5) * 1e3, Percentile(0.9) * 1e3,
                  Percentile(0.99) * 1e3, static_cast<double>(mLast.scale),
                  mLast.cheapShadows ? "cheap" : "full");
    std::string line = text;
    // Reverse order lists the largest scale first. Shares count frames, not time.
    for (auto scale = mFramesAtScale.rbegin(); scale != mFramesAtScale.rend(); ++scale) {
        std::snprintf(text, sizeof text, " %.2f %.0f%%", static_cast<double>(scale->first),
                      100.0 * scale->second / static_cast<double>(std::max(1, Frames())));
        line += text;
    }
    return line;
}

} // namespace rr
