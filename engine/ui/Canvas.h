#pragma once

#include "engine/render/QuadBatch.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace rr {

class Graphic;

// One UI element met by the canvas walk, in drawing order.
struct UiElement {
    GameObject* object = nullptr;
    UiRect screenRect;             // where it draws, pressed-button shrink included (pixels)
    UiRect hitRect;                // where it takes presses: the same rect without the shrink
    glm::vec2 pixelsPerUnit{1.0f}; // screen pixels per canvas unit along x and y
    float canvasScale = 1.0f;      // the canvas's own scale factor (its world z is not scaled)
    bool clipped = false;          // under a RectMask: visible and hit only inside clipRect
    UiRect clipRect;               // the masks' intersection (pixels)
};

// The root of a screen overlay of UI: its descendants with a RectTransform are
// laid out against the screen and drawn in hierarchy order (a parent before its
// children, children in sibling order), so later siblings lie on top.
//
// Scaling: the canvas is designed at referenceResolution and scaled by
//   scale = 2^lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight),
// so 0 matches the screen's width and 1 its height. The canvas is as large in
// canvas units as the screen divided by the scale. Put it on a root object: it
// drives its own Transform (position: the screen's centre; scale: the scale)
// so that world units under it are screen pixels.
//
// Several canvases stack by sortingOrder (higher on top), then by the order
// they were enabled. Enabling a canvas installs BuildAllQuads as the renderer's
// overlay. Every canvas, enabled or not, is a screen root of the overlay: the
// 3D pass draws no mesh or particle below one (a UiModel or UiParticles shows
// them in the UI's order). Everything here is CPU work and runs headless. Main
// thread only.
class Canvas final : public ComponentOf<Canvas> {
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f; // 0: match width, 1: match height
    int sortingOrder = 0;

    Canvas();
    Canvas(const Canvas& other); // set-up fields; a clone stacks on its OnEnable
    ~Canvas() override;

    // Chooses matchWidthOrHeight from the canvas's own shape: match the height
    // when height / width (in canvas units) is below tallAspect, the width
    // otherwise, so a tall phone keeps the full design width on screen.
    void MatchByAspect(float tallAspect);

    // Screen pixels per canvas unit for the current Screen size.
    float ScaleFactor() const;
    // The canvas's size in canvas units (the screen over the scale).
    glm::vec2 Size() const;
    // The canvas rect in its own units, around its centre (the pivot).
    UiRect LocalRect();

    // Lays out and appends the quads (and models) of every active, enabled
    // graphic below this canvas, in drawing order. Called each rendered frame.
    void BuildQuads(QuadBatch& batch);
    // Every enabled canvas, bottom to top, after naming every canvas a screen root.
    static void BuildAllQuads(QuadBatch& batch);

    // Lays out and visits the active objects below the canvas (not the canvas
    // object itself) in drawing order. The visitor must not change the tree.
    void Walk(const std::function<void(const UiElement&)>& visit);
    // Enabled canvases, bottom to top.
    static std::vector<Canvas*> Stack();

    // Lays out every frame, so positions read by game code stay current headless too.
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlaceOwnTransform();

    inline static std::vector<Canvas*> sEnabled; // in OnEnable order
    inline static std::vector<Canvas*> sAll;
};

} // namespace rr
