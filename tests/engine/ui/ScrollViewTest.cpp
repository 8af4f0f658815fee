#include "engine/ui/ScrollView.h"

#include "engine/ui/RectMask.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

#include <cmath>

namespace rr {
namespace {

// A 600 x 400 list centred on screen (its top edge at y = 1160) holding ten
// 100-unit rows, each a button: 1000 units of content, 600 of them hidden.
class ScrollViewTest : public UiTest {
protected:
    ScrollViewTest() {
        Image& viewport = Panel("List", {0, 0}, {600, 400});
        viewport.GetGameObject().AddComponent<RectMask>();
        RectTransform& content = Rect("Content", {0, 0}, {0, 0}, &viewport.GetTransform());
        content.SetAnchors({0, 1}, {1, 1});
        content.pivot = {0.5f, 1.0f};
        content.GetGameObject().AddComponent<VerticalLayoutGroup>();
        for (int row = 0; row < 10; ++row) {
            MakeButton("row" + std::to_string(row), {0, 0}, {600, 100}, &content.GetTransform());
        }
        scroll = &viewport.GetGameObject().AddComponent<ScrollView>();
        loop.RunFrames(1);
    }
    float Scrolled() const { return scroll->content->anchoredPosition.y; }
    // The screen point of the middle of a row while the list is at rest at its start.
    static glm::vec2 Row(float row) { return {540.0f, 1160.0f - 50.0f - 100.0f * row}; }
    // Presses at from, moves just past the drag threshold (where the drag
    // starts), then on by `by` in steps frames and lets go: the content moves by `by`.
    void Drag(glm::vec2 from, glm::vec2 by, int steps) {
        Press(from);
        const glm::vec2 start = from + glm::normalize(by) * 21.0f;
        MoveTo(start);
        for (int step = 1; step <= steps; ++step) {
            MoveTo(start + by * (static_cast<float>(step) / static_cast<float>(steps)));
        }
        ReleaseAt(start + by);
    }
    std::vector<std::string> DrawnRows() {
        QuadBatch batch;
        canvas->BuildQuads(batch);
        std::vector<std::string> rows;
        for (const Quad& quad : batch.quads) {
            if (quad.clipped) {
                EXPECT_EQ(quad.clipMin, glm::vec2(240, 760));
                EXPECT_EQ(quad.clipMax, glm::vec2(840, 1160));
                rows.push_back(std::to_string(std::lround((1160.0f + Scrolled() - quad.max.y) / 100.0f)));
            }
        }
        return rows;
    }

    ScrollView* scroll = nullptr;
};

TEST_F(ScrollViewTest, ATapClicksARowAndASwipePastTheThresholdScrollsInstead) {
    scroll->inertia = false;
    Tap(Row(1));
    EXPECT_EQ(clickLog, "row1 ");

    clickLog.clear();
    Press(Row(0));
    MoveTo(Row(0) + glm::vec2(0, 15)); // within the threshold: still a tap
    EXPECT_EQ(Scrolled(), 0.0f);
    MoveTo(Row(0) + glm::vec2(0, 30)); // the drag starts here, without a jump
    EXPECT_EQ(Scrolled(), 0.0f);
    MoveTo(Row(0) + glm::vec2(0, 130));
    EXPECT_FLOAT_EQ(Scrolled(), 100.0f);
    ReleaseAt(Row(0) + glm::vec2(0, 130));
    EXPECT_EQ(clickLog, "") << "the row under the finger let go without a click";

    Drag(Row(2), {0, 200}, 4);
    EXPECT_NEAR(Scrolled(), 300.0f, 1e-3f);
    EXPECT_EQ(clickLog, "");
}

TEST_F(ScrollViewTest, RowsOutsideTheViewportNeitherDrawNorTakePresses) {
    EXPECT_EQ(DrawnRows(), (std::vector<std::string>{"0", "1", "2", "3"}));
    Tap(Row(5)); // below the list: the hidden row is not there
    EXPECT_EQ(HitName(Row(5)), "(none)");
    EXPECT_EQ(clickLog, "");

    scroll->inertia = false;
    Drag(Row(3), {0, 150}, 1); // row 1 half out at the top, row 5 half in at the bottom
    EXPECT_EQ(DrawnRows(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(HitName({540, 1185}), "(none)") << "row 1's upper half is scrolled out of the list";
    Tap(Row(5) + glm::vec2(0, 160));
    EXPECT_EQ(clickLog, "row5 ");
}

TEST_F(ScrollViewTest, TheEndsClampOrStretchAndSpringBack) {
    struct Case {
        ScrollView::Movement movement;
        float pulledPastTop;    // while held 300 units down from the start
        float pulledPastBottom; // while held 1300 units up
    };
    for (const Case& c : {Case{ScrollView::Movement::Clamped, 0.0f, 600.0f},
                          Case{ScrollView::Movement::Elastic, -116.8f, 796.2f}}) {
        SCOPED_TRACE(c.movement == ScrollView::Movement::Clamped ? "clamped" : "elastic");
        scroll->movementType = c.movement;
        scroll->inertia = false;
        scroll->ScrollToStart();
        for (const auto& [pull, held] :
             {std::pair{-300.0f, c.pulledPastTop}, std::pair{1300.0f, c.pulledPastBottom}}) {
            const glm::vec2 from = Row(1.5f);
            Press(from);
            MoveTo(from + glm::vec2(0, pull > 0 ? 30 : -30));
            MoveTo(from + glm::vec2(0, (pull > 0 ? 30 : -30) + pull));
            EXPECT_NEAR(Scrolled(), held, 1.0f);
            ReleaseAt(from + glm::vec2(0, (pull > 0 ? 30 : -30) + pull));
            loop.RunSeconds(1.0);
            EXPECT_NEAR(Scrolled(), pull > 0 ? 600.0f : 0.0f, 1e-3f) << "at rest at the end";
        }
    }
}

TEST_F(ScrollViewTest, AFlickCoastsAfterTheReleaseUntilItStopsOrAFingerStopsIt) {
    Press(Row(3));
    MoveTo(Row(3) + glm::vec2(0, 21));
    for (int step = 1; step <= 8; ++step) {
        MoveTo(Row(3) + glm::vec2(0, 21.0f + 25.0f * static_cast<float>(step))); // 1500 units a second
    }
    const float released = Scrolled();
    ReleaseAt(Row(3) + glm::vec2(0, 221));
    loop.RunFrames(10);
    const float coasted = Scrolled();
    EXPECT_GT(coasted, released + 50.0f);

    Press(Row(1));
    loop.RunFrames(10);
    EXPECT_EQ(Scrolled(), coasted) << "a finger on the moving list holds it";
    ReleaseAt(Row(1));

    Drag(Row(3), {0, 200}, 2);
    loop.RunSeconds(5.0);
    const float rest = Scrolled();
    loop.RunFrames(10);
    EXPECT_EQ(Scrolled(), rest) << "at rest";
    EXPECT_LE(rest, 600.0f) << "within the bottom end";
}

} // namespace
} // namespace rr
