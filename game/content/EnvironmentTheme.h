#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string_view>

// What stands round the ring of an environment skin.
enum class PropKind {
    RoundTree, // a trunk and a ball of leaves
    Pine,      // tiers of cones, snow-capped when the theme's accent is white
    Palm,
    Cactus,
    Rock,
    Building, // a block with rows of windows
    Tower,    // a tall dark block edged with glowing strips
    Lamp,     // a post and a bulb that glows
    Bench,
    Bush,
    Umbrella, // a beach parasol
    Snowman,
    HayBale,
};

// The palette and the scenery of one environment skin. Colours are 0xRRGGBB.
// The lot and road keep a calm grey in every theme so the cars, the puzzle,
// stay the brightest things on screen; the theme speaks through the ground,
// the kerbs and what rings the road.
struct EnvironmentTheme {
    std::string_view name;
    int sky;                       // the icon's sky
    int ground;                    // everything outside the road
    int asphalt;                   // the ring and the exit road
    int lotPaint;                  // the lot's surface, a shade lighter than the road
    int line;                      // bay lines and road edge lines
    int arrow;                     // the driving-direction arrows on the ring
    int kerb;                      // the kerbs' main colour
    int kerbBand;                  // every other kerb block
    int foliage;                   // leaves, cacti, palms
    int foliage2;                  // a second leaf colour, mixed in at random
    int wall;                      // buildings and towers; the accent is their second colour
    int trunk;                     // trunks, posts, rocks
    int accent;                    // benches, parasols, snow, window frames
    int glow;                      // bulbs and windows, drawn unlit
    bool fence;                    // a low fence along the road's outer kerb
    std::array<PropKind, 3> props; // large (outer rows), medium, small (kerb-side row)

    static constexpr int kCount = 8;
    // The theme of an environment skin id (0 … kCount - 1; others are a
    // programmer error).
    static const EnvironmentTheme& Of(int skin);
    // A theme whose ground is dark is a night scene: its windows light up.
    bool IsDark() const;
    // 0xRRGGBB as an opaque vertex colour.
    static glm::vec4 Colour(int hex);
};
