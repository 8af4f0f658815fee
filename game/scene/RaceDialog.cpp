/*
 * Builds the race's part of the scene and wires it into two objects: RushModeManager gets the
 * widgets it works on, CanvasManager gets the dialog roots it opens and closes. Build creates the
 * manager first, then decorates the introduction, which must already exist, and adds the board and
 * the prize dialog to the canvas. The board and the prize dialog's medals are left inactive, with
 * empty texts for the race to fill. The drawing order follows the order of creation, so moving a
 * call can change what covers what.
 */
#include "game/scene/RaceDialog.h"

#include "engine/scene/Scene.h"
#include "game/content/CoinPicture.h"
#include "game/content/Icon.h"
#include "game/content/RushModeLoader.h"
#include "game/meta/ChestItem.h"
#include "game/modes/RushModeManager.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/RaceFlow.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiPalette.h"

#include <array>
#include <cmath>
#include <string>

namespace {

constexpr glm::vec4 kSilver{0.78f, 0.82f, 0.88f, 1.0f};
constexpr glm::vec4 kBronze{0.80f, 0.50f, 0.26f, 1.0f};
constexpr glm::vec4 kTrack{0.86f, 0.80f, 0.68f, 1.0f};
constexpr glm::vec4 kSpark{1.0f, 0.97f, 0.80f, 1.0f};
// The player first, then the four bots.
constexpr std::array<glm::vec4, 5> kRunnerColours{{{0.30f, 0.75f, 0.35f, 1.0f},
                                                   {0.97f, 0.55f, 0.20f, 1.0f},
                                                   {0.22f, 0.55f, 0.95f, 1.0f},
                                                   {0.55f, 0.38f, 0.85f, 1.0f},
                                                   {0.90f, 0.30f, 0.28f, 1.0f}}};
constexpr glm::vec2 kBoardPanel{980.0f, 760.0f};
// The track is centred on zero, so its ends lie at -380 and 380.
constexpr float kTrackWidth = 760.0f;
constexpr float kRunnerSize = 96.0f;

// Expects a dialog that has already been framed and has a child called Panel; neither the
// reference nor the result of Find is checked.
rr::Transform& PanelOf(const rr::Ref<rr::GameObject>& dialog) {
    return *dialog->GetTransform().Find("Panel");
}

rr::RectTransform& RectOf(rr::Component& component) {
    return *component.GetComponent<rr::RectTransform>();
}

// Sparks on a ring round the trophy: turning the ring turns them, and round
// sparks look the same however the engine draws a turned rect.
rr::GameObject& PrizeLight(const UiKit& kit, rr::Transform& panel, glm::vec2 centre) {
    // The ring has no size or picture of its own. It is a pivot whose children are the sparks, so
    // turning this one transform carries them all round the trophy.
    rr::RectTransform& ring = kit.Rect(panel, "prizeLight", centre, {0.0f, 0.0f});
    constexpr int kSparks = 12;
    constexpr float kRadius = 128.0f;
    for (int i = 0; i < kSparks; ++i) {
        // The sparks stand 30 degrees apart: spark 0 at (128, 0), spark 3 at (0, 128). Even ones
        // are large and gold, odd ones small and pale, and because twelve is an even count the
        // pattern closes without two of a kind side by side.
        const float angle = static_cast<float>(i) * 6.2831853f / kSparks;
        const float size = i % 2 == 0 ? 34.0f : 20.0f;
        kit.Shape(ring.GetTransform(), "Spark" + std::to_string(i),
                  {kRadius * std::cos(angle), kRadius * std::sin(angle)}, glm::vec2(size),
                  i % 2 == 0 ? UiPalette::kGold : kSpark, size * 0.5f);
    }
    return ring.GetGameObject();
}

// Changes the introduction in place instead of building it, finding its parts by name. The names
// Icon, Hearts and btnRace must match those given where the dialog was framed.
void Intro(const UiKit& kit, CanvasManager& screens, RushModeManager& manager) {
    rr::Transform& panel = PanelOf(screens.dialogRaceIntro);
    rr::Transform& trophy = *panel.Find("Icon");
    const glm::vec3 at = trophy.LocalPosition();
    rr::GameObject& light = PrizeLight(kit, panel, {at.x, at.y});
    // The ring was created after the panel's other children and would be drawn over them. Taking
    // the trophy's own index moves it just behind the trophy.
    light.GetTransform().SetSiblingIndex(trophy.SiblingIndex());
    manager.prizeLight = light;
    // The hearts and the start make room for the light under the trophy.
    panel.Find("Hearts")->SetLocalPosition({0.0f, -70.0f, 0.0f});
    panel.Find("btnRace")->SetLocalPosition({0.0f, -245.0f, 0.0f});
    kit.Label(panel, "Rules", {0.0f, -370.0f}, {820.0f, 70.0f}, "Reach level 15 first to win a skin!", 40.0f);
}

// A runner icon on the track: a disc in its colour with its badge.
Runner& RunnerIcon(const UiKit& kit, rr::Transform& track, const std::string& name, glm::vec4 colour) {
    // A corner radius of half the size turns the square into a disc. Each icon starts at the left
    // end of the track, so before the first move all five lie on the same spot.
    rr::Image& disc = kit.Shape(track, name, {-kTrackWidth * 0.5f, 0.0f}, glm::vec2(kRunnerSize), colour,
                                kRunnerSize * 0.5f);
    disc.outlineWidth = 6.0f;
    disc.outlineColour = UiPalette::kCaption;
    Runner& runner = disc.GetGameObject().AddComponent<Runner>();
    // The badge is a child of the disc and so moves along with it; its text stays empty until the
    // race sets it.
    runner.badgeText =
        kit.HudLabel(disc.GetTransform(), "Badge", {0.0f, 0.0f}, glm::vec2(kRunnerSize), "", 32.0f);
    return runner;
}

// Lays the road, the start line and the trophy on the panel, then the runners' own rect above
// them, so the icons are drawn over the road. The road is 880 wide, 60 longer than the track at
// each end, which leaves room for an icon of radius 48 standing at either end.
void Track(const UiKit& kit, rr::Transform& panel, RushModeManager& manager) {
    constexpr float y = 130.0f;
    kit.Shape(panel, "Road", {0.0f, y}, {kTrackWidth + 120.0f, 44.0f}, kTrack, 22.0f);
    kit.Shape(panel, "Start", {-kTrackWidth * 0.5f, y}, {10.0f, 90.0f}, UiPalette::kInk, 5.0f);
    kit.IconImage(panel, "Finish", {kTrackWidth * 0.5f + 20.0f, y + 70.0f}, 80.0f, IconKind::Trophy).colour =
        UiPalette::kGold;
    rr::RectTransform& track = kit.Rect(panel, "runnersParent", {0.0f, y}, {kTrackWidth, kRunnerSize});
    manager.runnersParent = track;
    manager.player = RunnerIcon(kit, track.GetTransform(), "Player", kRunnerColours[0]);
    // Colour 0 is the player's, so bot i takes colour i + 1. With five colours there can be at
    // most four bots.
    for (std::size_t i = 0; i < manager.bots.size(); ++i) {
        manager.bots[i] =
            RunnerIcon(kit, track.GetTransform(), "Bot" + std::to_string(i), kRunnerColours[i + 1]);
    }
    // The player starts on top of the bots.
    manager.player->GetTransform().SetSiblingIndex(manager.bots.size());
}

void Board(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens, RushModeManager& manager) {
    // No backdrop: the race runs over ordinary play, which must stay pressable.
    rr::RectTransform& root = kit.Rect(canvas, "dialogRaceInfor", {0.0f, 0.0f}, {0.0f, 0.0f});
    // Stretching makes the root fill the canvas, so the panel's anchors below refer to the
    // canvas's top edge.
    root.Stretch();
    rr::Image& panel = kit.Panel(root.GetTransform(), "dialogRace", {0.0f, 0.0f}, kBoardPanel);
    // Parked just above the top edge, whatever the screen's height.
    rr::RectTransform& rect = RectOf(panel);
    rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    // Measured from the top edge to the panel's centre: half the height, 380, plus 60 gives 440,
    // so the panel's lower edge waits 60 above the screen. Without the half height the lower part
    // would hang into view.
    rect.anchoredPosition = {0.0f, kBoardPanel.y * 0.5f + 60.0f};
    rr::Transform& inside = panel.GetTransform();
    kit.Label(inside, "Title", {0.0f, 300.0f}, {700.0f, 110.0f}, "Race", 80.0f);
    manager.textLevel = kit.Label(inside, "textLevel", {0.0f, 222.0f}, {700.0f, 70.0f}, "", 50.0f);
    manager.textLevel->GetGameObject().SetActive(false);
    Track(kit, inside, manager);
    // The rows step down by 68, at y 10, -58, -126 and so on, and are named from Place1. Each dot
    // is a child of its line and shares its index, so standings and standingDots stay parallel.
    for (std::size_t row = 0; row < manager.standings.size(); ++row) {
        rr::Text& line =
            kit.Label(inside, "Place" + std::to_string(row + 1),
                      {0.0f, 10.0f - 68.0f * static_cast<float>(row)}, {700.0f, 64.0f}, "", 44.0f);
        manager.standings[row] = line;
        manager.standingDots[row] =
            kit.Shape(line.GetTransform(), "Dot", {-190.0f, 0.0f}, {40.0f, 40.0f}, UiPalette::kShadow, 20.0f);
    }
    // Two different objects are handed out: the manager gets the panel, whose position it can
    // change, and the canvas gets the root that is switched on and off. The panel itself stays
    // active inside the inactive root.
    manager.dialogRace = panel.GetGameObject();
    root.GetGameObject().SetActive(false);
    screens.dialogRaceInfor = root.GetGameObject();
}

// A medal: the ribbon behind a disc of colour with the trophy on it.
rr::GameObject& Medal(const UiKit& kit, rr::Transform& holder, const std::string& name, glm::vec4 colour) {
    // The ribbons are made before the disc so that it covers their lower ends. The rim takes the
    // disc's colour at 80 percent, so a new medal needs just one colour.
    rr::RectTransform& medal = kit.Rect(holder, name, {0.0f, 0.0f}, {240.0f, 300.0f});
    kit.Shape(medal.GetTransform(), "RibbonL", {-45.0f, 95.0f}, {60.0f, 130.0f}, UiPalette::kRed, 10.0f);
    kit.Shape(medal.GetTransform(), "RibbonR", {45.0f, 95.0f}, {60.0f, 130.0f}, {0.22f, 0.55f, 0.95f, 1.0f},
              10.0f);
    rr::Image& disc =
        kit.Shape(medal.GetTransform(), "Disc", {0.0f, -20.0f}, {220.0f, 220.0f}, colour, 110.0f);
    disc.outlineWidth = 10.0f;
    disc.outlineColour = colour * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    kit.IconImage(disc.GetTransform(), "Trophy", {0.0f, 0.0f}, 120.0f, IconKind::Trophy).colour =
        UiPalette::kCaption;
    // Starts hidden, since the three medals share one spot in the holder and would cover each
    // other.
    medal.GetGameObject().SetActive(false);
    return medal.GetGameObject();
}

void Prize(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens, RushModeManager& manager) {
    DialogParts prize = kit.Dialog(canvas, "dialogRacePrize", {900.0f, 1240.0f}, "Race Over");
    // The claim is the only way out: the level flow waits for it.
    prize.btnClose.GetGameObject().SetActive(false);
    rr::Transform& panel = prize.panel.GetTransform();
    rr::RectTransform& holder = kit.Rect(panel, "medal", {0.0f, 290.0f}, {240.0f, 300.0f});
    // The order is gold, silver, bronze. The race command reports the shown medal by its index
    // here, so bronze reads as 2.
    manager.medals = {Medal(kit, holder.GetTransform(), "Gold", UiPalette::kGold),
                      Medal(kit, holder.GetTransform(), "Silver", kSilver),
                      Medal(kit, holder.GetTransform(), "Bronze", kBronze)};
    manager.textRank = kit.Label(panel, "textRank", {0.0f, 70.0f}, {820.0f, 90.0f}, "", 56.0f);
    rr::RectTransform& picture = kit.Rect(panel, "prizeImage", {0.0f, -150.0f}, {64.0f, 64.0f});
    // Skin icons and the coin are small pictures, shown at their native size.
    picture.GetTransform().SetLocalScale(glm::vec3(3.5f));
    manager.prizeImage = picture.GetGameObject().AddComponent<rr::Image>();
    ChestItem& card = panel.GetGameObject().AddComponent<ChestItem>();
    card.imgCoin = CoinPicture::Texture();
    // The card and the manager share this one image, so a picture set through either shows in the
    // same place.
    card.imgPrize = manager.prizeImage;
    manager.itemPrize = card;
    rr::Button& claim =
        kit.Button(panel, "btnClaim", {0.0f, -440.0f}, {520.0f, 150.0f}, UiPalette::kGreen, "Awesome");
    manager.btnClaim = claim;
    // The caption is the child called Text that the kit's button brings along; it is kept so the
    // wording can change with the prize.
    manager.textClaim = claim.GetTransform().Find("Text")->GetGameObject().GetComponent<rr::Text>();
    screens.dialogRacePrize = prize.root;
}

} // namespace

void RaceDialog::Build(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens) {
    rr::Scene& scene = canvas.GetGameObject().GetScene();
    // The manager has to come first, because the three steps below store their widgets in it.
    RushModeManager& manager = scene.CreateGameObject("RushModeManager").AddComponent<RushModeManager>();
    manager.raceScreens = canvas.GetGameObject().AddComponent<RaceFlow>();
    manager.datas = RushModeLoader::Load();
    // The board is added before the prize dialog, so the prize is drawn over the board when both
    // are up.
    Intro(kit, screens, manager);
    Board(kit, canvas, screens, manager);
    Prize(kit, canvas, screens, manager);
}
