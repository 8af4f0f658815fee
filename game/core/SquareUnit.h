#pragma once

#include "engine/scene/Component.h"

// A ground tile of a generated lot floor. Its grid coordinates are data for
// whoever authors tiles by hand; the generator leaves them as they are.
class SquareUnit : public rr::ComponentOf<SquareUnit> {
public:
    int cordX = 0;
    int cordZ = 0;
};
