#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>

namespace rr {

// A UTF-8 label laid out in its rect (see TextLayout.h): font, size in canvas
// units, colour, 9-way alignment, wrapping within the rect's width, an
// optional outline, and inline sprites <sprite=N> (TextSprites). Glyphs are
// rasterised at their size on screen, so they stay crisp on any canvas scale.
// Labels do not take presses unless raycastTarget is turned on.
class Text final : public ComponentOf<Text, Graphic> {
public:
    std::string text;
    FontFace face = FontFace::Bold;
    float fontSize = 48.0f;
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1.0f;
    float outlineWidth = 0.0f; // canvas units; 0: no outline
    glm::vec4 outlineColour{0.0f, 0.0f, 0.0f, 1.0f};

    Text() { raycastTarget = false; }

    // Width of the widest line with no wrapping: the width the text asks for.
    float PreferredWidth();
    // Height of the block wrapped in the rect's current width.
    float PreferredHeight();
    // The layout for the current rect and canvas scale; kept until one of them
    // or a field changes.
    const TextLayout& Layout();

    void Populate(QuadBatch& batch, const UiElement& element) override;

private:
    TextStyle Style() const;
    const TextLayout& LayoutFor(glm::vec2 box, float pixelsPerUnit);
    float CanvasScale() const;

    TextLayout mLayout;
    std::string mLaidText;
    TextStyle mLaidStyle;
    glm::vec2 mLaidBox{-1.0f};
    int mLaidBucket = 0;
};

} // namespace rr
