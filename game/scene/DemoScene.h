#pragma once

namespace rr {
struct GameContext;
}

// A small showcase of the look and feel: a lot with cars of the three lengths
// and a pedestrian, under a panel with a label, an icon and two buttons. The
// buttons and the cars answer clicks. Used for screenshots and picture tests.
void BuildDemoScene(rr::GameContext& context);
