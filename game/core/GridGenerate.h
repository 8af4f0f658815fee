#pragma once

#include "engine/scene/SceneSingleton.h"
#include "engine/scene/Template.h"

// Lays out a rectangular floor of x by z square tiles, one unit apart and
// centred on the world origin, when its object is created.
class GridGenerate : public rr::SceneSingleton<GridGenerate> {
public:
    // The most recently created generator.
    inline static GridGenerate* instance = nullptr;

    int x = 0;
    int z = 0;
    rr::Template groundUnit;

    void Awake() override;
    void GanerateGrid();
};
