/*
 * Times how the UI turns a widget tree into quads, finds what lies under a point and lays out
 * wrapped text. Three of the benchmarks build the same dialog before their timed loop, so its
 * construction is not counted; the paragraph benchmark needs no scene. The two quad benchmarks
 * differ only in whether a label's text changes between builds. Each loop hands its result to
 * DoNotOptimize, so the compiler cannot drop the work being timed.
 */
#include "engine/scene/Scene.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"
#include "game/content/Icon.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace rr;

// The pieces join into one string without a newline, so line breaks in its layout come from
// wrapping alone.
constexpr const char* kParagraph =
    "Clear the parking lot one car at a time: tap a car and it drives off in the direction it faces, "
    "round the ring road and out through the barrier. Cars that are blocked bump and come back, so look "
    "before you tap. Every level you finish pays coins <sprite=0> that buy new cars, drivers and trails "
    "in the shop, and the daily tasks add more. Challenges cost a heart <sprite=2> and race you against "
    "the clock; the weekly race pits you against other drivers for tickets <sprite=1> and a place on the "
    "podium. Settings hold the sound volume and the vibration switch.";

// A win dialog of 30 widgets on a 540x960 screen, as the game builds them.
class Dialog {
public:
    Dialog() {
        Screen::SetSize(540, 960);
        // Done before any label is created, since the button labels carry a sprite tag.
        GameIcons::RegisterTextSprites();
        GameObject& root = scene.CreateGameObject("Canvas");
        canvas = &root.AddComponent<Canvas>();
        RectTransform& panel = Rect("dialogWin", {0, 0}, {900, 1400}, root.GetTransform());
        Image& card = panel.GetGameObject().AddComponent<Image>();
        card.cornerRadius = 48;
        card.outlineWidth = 6;
        card.shadowSize = 30;
        for (int i = 0; i < 10; ++i) { // buttons with a label: 20 widgets
            // Two buttons share a row because i / 2 is an integer division: i = 3 gives x = 1 *
            // 420 - 210 = 210 and y = 1 * 160 - 400 = -240.
            RectTransform& rect =
                Rect("button" + std::to_string(i), {(i % 2) * 420.0f - 210.0f, i / 2 * 160.0f - 400.0f},
                     {380, 130}, panel.GetTransform());
            rect.GetGameObject().AddComponent<Image>().cornerRadius = 30;
            rect.GetGameObject().AddComponent<Button>().pressedScale = 0.94f;
            RectTransform& label = Rect("label", {0, 0}, {0, 0}, rect.GetTransform());
            label.Stretch();
            label.GetGameObject().AddComponent<Text>().text =
                "Collect " + std::to_string(i * 25) + " <sprite=0>";
        }
        for (int i = 0; i < 5; ++i) { // icons
            // Five icons spaced 150 apart run from x = -300 to 300, so the row is centred on the
            // panel position 0.
            RectTransform& rect = Rect("icon" + std::to_string(i), {i * 150.0f - 300.0f, 450}, {110, 110},
                                       panel.GetTransform());
            rect.GetGameObject().AddComponent<Icon>().kind = static_cast<IconKind>(i);
        }
        for (int i = 0; i < 3; ++i) { // sliders: track, fill, handle
            RectTransform& track =
                Rect("slider" + std::to_string(i), {0, 300.0f + i * 60.0f}, {700, 40}, panel.GetTransform());
            track.GetGameObject().AddComponent<Image>().cornerRadius = 20;
            RectTransform& fill = Rect("Fill", {0, 0}, {0, 0}, track.GetTransform());
            fill.Stretch();
            fill.GetGameObject().AddComponent<Image>().cornerRadius = 20;
            Rect("Handle", {0, 0}, {60, 60}, track.GetTransform()).GetGameObject().AddComponent<Image>();
            // The three sliders get the values 0, 0.3 and 0.6, set once their Fill and Handle
            // exist.
            track.GetGameObject().AddComponent<Slider>().SetValue(0.3f * i);
        }
        RectTransform& title = Rect("title", {0, 620}, {800, 120}, panel.GetTransform());
        Text& text = title.GetGameObject().AddComponent<Text>();
        text.text = "LEVEL COMPLETE";
        text.fontSize = 90;
        text.outlineWidth = 4;
        Rect("toggle", {-300, -600}, {100, 100}, panel.GetTransform()).GetGameObject().AddComponent<Toggle>();
    }

    // Returns the new rect so that the caller can add components to its object or use it as the
    // parent of further widgets.
    RectTransform& Rect(const std::string& name, glm::vec2 position, glm::vec2 size, Transform& parent) {
        RectTransform& rect = RectTransform::Create(scene, name, &parent);
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }

    Scene scene;
    // Points at a component of the scene above, so it is valid only as long as this Dialog lives.
    Canvas* canvas = nullptr;
};

void BuildQuadsOf30Widgets(benchmark::State& state) {
    Dialog dialog;
    QuadBatch batch;
    for (auto _ : state) {
        // Each build starts from an empty batch, so the count reported after the loop is that of a
        // single build, not a sum over iterations.
        batch.quads.clear();
        dialog.canvas->BuildQuads(batch);
        benchmark::DoNotOptimize(batch.quads.data());
    }
    state.counters["quads"] = static_cast<double>(batch.quads.size());
}
BENCHMARK(BuildQuadsOf30Widgets)->Unit(benchmark::kMicrosecond);

// A coin counter that changes every frame: its label is laid out again each time.
void BuildQuadsWithACountingLabel(benchmark::State& state) {
    Dialog dialog;
    // The path repeats the names given in Dialog's constructor, and the result is dereferenced
    // unchecked, so renaming one of those objects means changing it here too.
    Text* counter = dialog.scene.Find("Canvas/dialogWin/button0/label")->GetComponent<Text>();
    QuadBatch batch;
    int coins = 0;
    for (auto _ : state) {
        // Consecutive iterations never show the same number: it runs from 1 to 9999, then on to 0,
        // which also keeps the label at four digits or fewer.
        counter->text = std::to_string(++coins % 10000) + " <sprite=0>";
        batch.quads.clear();
        dialog.canvas->BuildQuads(batch);
        benchmark::DoNotOptimize(batch.quads.data());
    }
}
BENCHMARK(BuildQuadsWithACountingLabel)->Unit(benchmark::kMicrosecond);

// The loop never names the dialog, yet the local must stay alive through it to give the hit test a
// UI to search. The point lies halfway across the 540-wide screen.
void HitTestOf30Widgets(benchmark::State& state) {
    Dialog dialog;
    for (auto _ : state) {
        benchmark::DoNotOptimize(UiInput::HitTest({270, 300}));
    }
}
BENCHMARK(HitTestOf30Widgets)->Unit(benchmark::kMicrosecond);

// A help paragraph (~560 characters, three inline sprites) wrapped to a dialog's width.
void LayOutAParagraph(benchmark::State& state) {
    TextStyle style;
    style.fontSize = 44;
    style.alignment = TextAlign::UpperLeft;
    // Kept outside the loop because each layout is destroyed at the end of its iteration, before
    // the counter is written.
    std::size_t glyphs = 0;
    for (auto _ : state) {
        const TextLayout layout = LayOutText(kParagraph, style, {860, 1200}, 0.5f);
        glyphs = layout.glyphs.size();
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK(LayOutAParagraph)->Unit(benchmark::kMicrosecond);

} // namespace
