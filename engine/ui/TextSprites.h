#pragma once

#include "engine/ui/Sprite.h"

#include <cstddef>
#include <vector>

namespace rr {

// The pictures a Text's <sprite=N> tag places inline, numbered from 0 in the
// order given. The game sets its own before any text is laid out; until then
// (and for a number past the end) the tag is drawn as written.
class TextSprites {
public:
    static void Set(std::vector<Sprite> sprites);
    static std::size_t Count();
    // index < Count().
    static const Sprite& Get(std::size_t index);

private:
    static std::vector<Sprite>& Table();
};

} // namespace rr
