/*
 * Keeps one table of sprites for the whole program, built on first use and replaced whole by Set.
 */
#include "engine/ui/TextSprites.h"

#include <utility>

namespace rr {

std::vector<Sprite>& TextSprites::Table() {
    static std::vector<Sprite> table;
    return table;
}

void TextSprites::Set(std::vector<Sprite> sprites) {
    Table() = std::move(sprites);
}

std::size_t TextSprites::Count() {
    return Table().size();
}

const Sprite& TextSprites::Get(std::size_t index) {
    // at() throws std::out_of_range when index is not below Count().
    return Table().at(index);
}

} // namespace rr
