#pragma once

namespace rr {
struct GameContext;
}

// Contact sheets of the skins, for the art's pictures (scripts/contact-sheets):
// "cars" lines up every car skin in its three lengths and paint variants
// over a row of their shop icons; "trails" drives a car with each trail skin
// across the lot over theirs; "men" shows every pedestrian skin striding
// beside the same one standing idle, over theirs.
void BuildCarSheetScene(rr::GameContext& context);
void BuildTrailSheetScene(rr::GameContext& context);
void BuildMenSheetScene(rr::GameContext& context);
