/*
 * Lays out a UI tree and turns it into a quad batch. Walk places the canvas's own transform, then
 * recurses through the active children, handing down rect, matrices and clip, and calls a visitor
 * on each object before its children. BuildQuads walks with a visitor that draws graphics, while
 * Update walks with an empty one, just for the layout. All canvases share two static lists: sAll
 * holds those that exist, sEnabled the enabled ones in enable order, and BuildAllQuads reads both.
 */
#include "engine/ui/Canvas.h"

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <optional>

namespace rr {
namespace {

// Starts inverted, so the first corner sets both ends. All four corners are needed because a
// rotation can make any of them the extreme: a unit square turned by 45 degrees gets a box about
// 1.41 wide.
UiRect Bounds(const glm::mat4& world, const UiRect& rect) {
    UiRect out{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (const glm::vec2 corner :
         {rect.min, rect.max, glm::vec2(rect.min.x, rect.max.y), glm::vec2(rect.max.x, rect.min.y)}) {
        const glm::vec2 point(world * glm::vec4(corner, 0.0f, 1.0f));
        out.min = glm::min(out.min, point);
        out.max = glm::max(out.max, point);
    }
    return out;
}

// The length of a matrix column is the scale along that axis, so a turn in the screen plane leaves
// the result unchanged.
glm::vec2 PixelsPerUnit(const glm::mat4& world) {
    return {glm::length(glm::vec2(world[0])), glm::length(glm::vec2(world[1]))};
}

// Disjoint rects give an inverted result, min above max, which Overlaps reads as no overlap.
UiRect Intersection(const UiRect& a, const UiRect& b) {
    return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}

// The comparison is strict, so rects that merely share an edge do not overlap.
bool Overlaps(const UiRect& a, const UiRect& b) {
    const UiRect common = Intersection(a, b);
    return common.min.x < common.max.x && common.min.y < common.max.y;
}

// What the children of element are clipped to.
std::optional<UiRect> ClipBelow(const UiElement& element) {
    const RectMask* mask = element.object->GetComponent<RectMask>();
    if (mask == nullptr || !mask->IsActiveAndEnabled()) {
        return element.clipped ? std::optional(element.clipRect) : std::nullopt;
    }
    // A nested mask can only narrow the clip. The mask's own object keeps the clip handed to it;
    // the narrower one starts with its children.
    return element.clipped ? Intersection(element.clipRect, element.screenRect) : element.screenRect;
}

// What a walk hands down the tree besides the rect and the matrices.
struct WalkContext {
    float canvasScale;
    const std::function<void(const UiElement&)>& visit;
};

void Visit(GameObject& object, const UiRect& rect, const glm::mat4& drawWorld, const glm::mat4& hitWorld,
           const std::optional<UiRect>& clip, const WalkContext& walk) {
    const UiElement element{
        &object,          Bounds(drawWorld, rect), Bounds(hitWorld, rect), PixelsPerUnit(drawWorld),
        walk.canvasScale, clip.has_value(),        clip.value_or(UiRect{})};
    const auto& visit = walk.visit;
    visit(element);
    const std::optional<UiRect> childClip = ClipBelow(element);
    for (const auto& child : object.Children()) {
        // A nested canvas draws on its own, in the canvas stack.
        if (!child->ActiveSelf() || child->GetComponent<Canvas>() != nullptr) {
            continue;
        }
        // Widgets settle their look (pressed shrink, tints) and layout groups
        // size themselves before their rect is placed.
        for (const auto& component : child->Components()) {
            if (auto* selectable = dynamic_cast<Selectable*>(component.get())) {
                selectable->RefreshLook();
            } else if (auto* group = dynamic_cast<LayoutGroup*>(component.get()); group && group->Enabled()) {
                group->Arrange();
            }
        }
        RectTransform* rectTransform = child->GetComponent<RectTransform>();
        // A child without a RectTransform gets a default rect, and its own children are then laid
        // out in that.
        const UiRect childRect = rectTransform != nullptr ? rectTransform->LayoutIn(rect) : UiRect{};
        const glm::mat4 local = child->GetTransform().LocalMatrix();
        const float shrink = rectTransform != nullptr ? rectTransform->VisualScale() : 1.0f;
        // The shrink is applied after the local matrix, so it works about the child's own origin
        // and carries on to its descendants. hitWorld leaves it out, so a pressed button does not
        // shrink away from under the pointer.
        Visit(*child, childRect,
              drawWorld * local * glm::scale(glm::mat4(1.0f), glm::vec3(shrink, shrink, 1.0f)),
              hitWorld * local, childClip, walk);
    }
}

template <class Clippable>
void Clip(Clippable& drawn, const UiRect& rect) {
    drawn.clipped = true;
    drawn.clipMin = rect.min;
    drawn.clipMax = rect.max;
}

} // namespace

Canvas::Canvas() {
    sAll.push_back(this);
}

// A copy must register itself, since copying does not run the default constructor; otherwise
// BuildAllQuads would not name the clone as a screen root.
Canvas::Canvas(const Canvas& other)
    : ComponentOf(other), referenceResolution(other.referenceResolution),
      matchWidthOrHeight(other.matchWidthOrHeight), sortingOrder(other.sortingOrder) {
    sAll.push_back(this);
}

// Erases from both lists, so neither keeps a dangling pointer even if OnDisable did not run first.
Canvas::~Canvas() {
    std::erase(sEnabled, this);
    std::erase(sAll, this);
}

void Canvas::OnEnable() {
    // Hands the renderer the overlay (again, if a run cleared it); the hook
    // holds no canvas and draws nothing while none is enabled.
    Renderer::SetOverlay(&Canvas::BuildAllQuads);
    sEnabled.push_back(this);
}

void Canvas::OnDisable() {
    std::erase(sEnabled, this);
}

// Size depends on the current matchWidthOrHeight, but the ratio of its sides does not, as both are
// divided by the same factor. Calling this again therefore gives the same choice.
void Canvas::MatchByAspect(float tallAspect) {
    const glm::vec2 size = Size();
    matchWidthOrHeight = size.y / size.x < tallAspect ? 1.0f : 0.0f;
}

// With a 1080 x 1920 reference on a 2160 x 1920 screen the logs are 1 and 0, so a match of 0 gives
// scale 2, a match of 1 gives 1, and 0.5 gives about 1.41. Screen and reference sizes must be
// above zero for the logs to be finite.
float Canvas::ScaleFactor() const {
    const float widthScale = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
    const float heightScale = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
    return std::exp2(widthScale + (heightScale - widthScale) * matchWidthOrHeight);
}

glm::vec2 Canvas::Size() const {
    return glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) /
           ScaleFactor();
}

// Writes only when a value differs, so an unchanged screen leaves the transform untouched from
// frame to frame.
void Canvas::PlaceOwnTransform() {
    const float scale = ScaleFactor();
    Transform& transform = GetTransform();
    const glm::vec3 centre(Screen::Width() * 0.5f, Screen::Height() * 0.5f, 0.0f);
    if (transform.LocalPosition() != centre) {
        transform.SetLocalPosition(centre);
    }
    if (transform.LocalScale() != glm::vec3(scale, scale, 1.0f)) {
        transform.SetLocalScale({scale, scale, 1.0f});
    }
}

UiRect Canvas::LocalRect() {
    PlaceOwnTransform();
    const glm::vec2 half = Size() * 0.5f;
    return {-half, half};
}

void Canvas::Walk(const std::function<void(const UiElement&)>& visit) {
    // Comes before the matrix is read, because LocalRect also places the transform that the matrix
    // is built from.
    const UiRect rect = LocalRect();
    const glm::mat4 world = GetTransform().LocalToWorldMatrix();
    Visit(GetGameObject(), rect, world, world, std::nullopt, WalkContext{ScaleFactor(), visit});
}

void Canvas::BuildQuads(QuadBatch& batch) {
    Walk([&batch](const UiElement& element) {
        // Skips this element alone; the walk still goes on to its children, which may lie inside
        // the clip.
        if (element.clipped && !Overlaps(element.clipRect, element.screenRect)) {
            return; // scrolled out of its viewport
        }
        // Marks where this element's entries begin, so that the clip is stamped on what its own
        // graphics append and not on earlier elements.
        const std::size_t first = batch.quads.size();
        const std::size_t firstModel = batch.models.size();
        for (const auto& component : element.object->Components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (graphic != nullptr && graphic->IsActiveAndEnabled()) {
                graphic->Populate(batch, element);
            }
        }
        if (element.clipped) {
            for (std::size_t index = first; index < batch.quads.size(); ++index) {
                Clip(batch.quads[index], element.clipRect);
            }
            for (std::size_t index = firstModel; index < batch.models.size(); ++index) {
                Clip(batch.models[index], element.clipRect);
            }
        }
    });
}

std::vector<Canvas*> Canvas::Stack() {
    // Sorts a copy, so sEnabled keeps its enable order; the stable sort then preserves that order
    // among equal sortingOrder values.
    std::vector<Canvas*> stack = sEnabled;
    std::stable_sort(stack.begin(), stack.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return stack;
}

void Canvas::BuildAllQuads(QuadBatch& batch) {
    for (const Canvas* canvas : sAll) {
        batch.screenRoots.push_back(&canvas->GetGameObject());
    }
    for (Canvas* canvas : Stack()) {
        canvas->BuildQuads(batch);
    }
}

void Canvas::Update() {
    Walk([](const UiElement&) {});
}

} // namespace rr
