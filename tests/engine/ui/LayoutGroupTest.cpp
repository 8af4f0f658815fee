/*
 * Checks where the vertical and grid layout groups put their children on screen, and how tall each
 * group makes itself. A test builds a padded group with MakeGroup, adds children under it, then
 * runs one frame of the loop so that the layout takes effect before the rects are read. Any later
 * change to children or settings needs another frame before the next check.
 */
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

#include <vector>

namespace rr {
namespace {

// Groups on a 600-unit-wide panel whose top-left corner is at (240, 1160) on screen.
class LayoutGroupTest : public UiTest {
protected:
    // The content area starts 10 units in from the left edge and 30 down from the top, at (250,
    // 1130). Its width is 600 - 10 - 20 = 570.
    template <class Group>
    Group& MakeGroup() {
        RectTransform& rect = Rect("Group", {0, 200}, {600, 200});
        rect.pivot = {0.5f, 1.0f}; // grows downwards as it fits its content
        Group& group = rect.GetGameObject().AddComponent<Group>();
        group.padding = {.left = 10, .right = 20, .top = 30, .bottom = 40};
        return group;
    }
    RectTransform& Child(LayoutGroup& group, const std::string& name, glm::vec2 size) {
        return Rect(name, {0, 0}, size, &group.GetTransform());
    }
    static RectTransform& Own(LayoutGroup& group) { return *group.GetComponent<RectTransform>(); }
    // The y axis points up, so the top-left corner pairs min.x with max.y.
    static void ExpectRect(RectTransform& rect, glm::vec2 topLeft, glm::vec2 size) {
        const UiRect world = rect.GetWorldRect();
        EXPECT_NEAR(world.min.x, topLeft.x, 1e-3f) << rect.GetGameObject().Name();
        EXPECT_NEAR(world.max.y, topLeft.y, 1e-3f) << rect.GetGameObject().Name();
        EXPECT_NEAR(world.Size().x, size.x, 1e-3f) << rect.GetGameObject().Name();
        EXPECT_NEAR(world.Size().y, size.y, 1e-3f) << rect.GetGameObject().Name();
    }
};

TEST_F(LayoutGroupTest, AVerticalGroupStacksActiveChildrenInSiblingOrderAndFitsItsHeight) {
    auto& group = MakeGroup<VerticalLayoutGroup>();
    group.spacing = 5;
    RectTransform& first = Child(group, "first", {100, 100});
    RectTransform& hidden = Child(group, "hidden", {100, 50});
    RectTransform& last = Child(group, "last", {300, 80});
    last.pivot = {0.0f, 0.0f}; // a child's own pivot does not move it
    hidden.GetGameObject().SetActive(false);
    loop.RunFrames(1);
    ExpectRect(first, {250, 1130}, {570, 100});
    // An inactive child takes neither height nor spacing: 1130 - 100 - 5 = 1025.
    ExpectRect(last, {250, 1025}, {570, 80});
    EXPECT_NEAR(Own(group).Size().y, 30 + 100 + 5 + 80 + 40, 1e-3f);

    hidden.GetGameObject().SetActive(true);
    last.GetTransform().SetSiblingIndex(0);
    group.stretchWidth = false;
    // The first layout stretched both rects to 570 units wide, so their own sizes are put back
    // before stretching is checked as off.
    first.sizeDelta = {100, 100};
    last.sizeDelta = {300, 80};
    loop.RunFrames(1);
    ExpectRect(last, {250, 1130}, {300, 80});
    ExpectRect(first, {250, 1045}, {100, 100});
    ExpectRect(hidden, {250, 940}, {100, 50});
    EXPECT_NEAR(Own(group).Size().y, 30 + 80 + 5 + 100 + 5 + 50 + 40, 1e-3f);
}

TEST_F(LayoutGroupTest, AGridFillsRowsOfCellsAndFitsItsHeightToTheRows) {
    auto& group = MakeGroup<GridLayoutGroup>();
    group.cellSize = {100, 50};
    group.spacing = {10, 20};
    group.columns = 3;
    std::vector<RectTransform*> slots;
    for (int slot = 0; slot < 7; ++slot) {
        slots.push_back(&Child(group, "slot" + std::to_string(slot), {40, 40}));
    }
    loop.RunFrames(1);
    struct Case {
        int slot;
        glm::vec2 topLeft;
    };
    // Cells step by size plus spacing, 110 across and 70 down. Slot 6 opens the third row at 1130
    // - 2 * 70 = 990.
    for (const Case& c :
         {Case{0, {250, 1130}}, Case{2, {470, 1130}}, Case{3, {250, 1060}}, Case{6, {250, 990}}}) {
        ExpectRect(*slots[static_cast<std::size_t>(c.slot)], c.topLeft, {100, 50});
    }
    EXPECT_NEAR(Own(group).Size().y, 30 + 3 * 50 + 2 * 20 + 40, 1e-3f);

    for (RectTransform* slot : slots) {
        slot->GetGameObject().SetActive(false);
    }
    loop.RunFrames(1);
    EXPECT_NEAR(Own(group).Size().y, 30 + 40, 1e-3f) << "no rows: only the padding";
}

} // namespace
} // namespace rr
