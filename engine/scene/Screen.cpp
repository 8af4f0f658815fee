/*
 * Stores a new size only when both sides are positive, so Aspect never divides by zero: SetSize(0,
 * 600) logs a warning and changes neither side.
 */
#include "engine/scene/Screen.h"

#include "engine/base/Log.h"

#include <string>

namespace rr {

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen::SetSize(" + std::to_string(width) + ", " + std::to_string(height) +
                     ") ignored: both sides must be positive; keeping " + std::to_string(sWidth) + "x" +
                     std::to_string(sHeight));
        return;
    }
    sWidth = width;
    sHeight = height;
}

} // namespace rr
