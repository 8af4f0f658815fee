/*
 * Builds the game's interface in code, as objects under one canvas, and stores in CanvasManager
 * the references it works with later. Build creates the canvas inactive, adds the controllers,
 * runs the builders in turn and switches the canvas on last. The order counts twice: later
 * siblings are drawn over earlier ones, and the bursts look up the counter icons that the top bar
 * made. Positions are canvas units, measured from the top or bottom edge for rects passed to
 * Anchored. The confetti stands apart, as world objects outside the canvas.
 */
#include "game/scene/GameCanvas.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiInput.h"
#include "game/audio/GameClips.h"
#include "game/content/GameIcons.h"
#include "game/content/Icon.h"
#include "game/content/ParticlePresets.h"
#include "game/scene/GameDialogs.h"
#include "game/scene/TaskBoardDialog.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/CoinCounter.h"
#include "game/ui/CollectCoin.h"
#include "game/ui/CollectTicket.h"
#include "game/ui/LoseGame.h"
#include "game/ui/Tutorial.h"
#include "game/ui/TutorialMinigame.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiPalette.h"
#include "game/ui/WinGame.h"

#include <string>

namespace {

// Anchors are fractions of the parent, with y counted from the bottom. A rect on kTop therefore
// needs a negative y to sit inside the screen, and one on kBottom a positive y.
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
// Room left at the top for a phone's notch and status bar, in canvas units.
constexpr float kTopMargin = 70.0f;
constexpr float kBottomMargin = 60.0f;
// The bottom banner ad's strip: the bottom row stands on it, never under it.
constexpr float kBannerRoom = 130.0f;
constexpr float kSideButton = 130.0f;
// The row of the coin and ticket counters.
constexpr float kCounterRow = -kTopMargin - 55.0f;
constexpr glm::vec4 kSky{0.36f, 0.72f, 0.93f, 1.0f};
constexpr glm::vec4 kRoad{0.22f, 0.24f, 0.28f, 1.0f};
constexpr glm::vec4 kBlue{0.22f, 0.55f, 0.95f, 1.0f};
constexpr glm::vec4 kPurple{0.55f, 0.38f, 0.85f, 1.0f};

// Setting both anchors to one point fixes the rect's size and ties its offset to that point,
// whatever the screen's shape. Callers have already given the kit a position meant for this
// anchor, such as y -125 for the counters.
rr::RectTransform& Anchored(rr::RectTransform& rect, glm::vec2 anchor) {
    rect.SetAnchors(anchor, anchor);
    return rect;
}

// The result is dereferenced unchecked, so the component must sit on an object that has a
// RectTransform.
rr::RectTransform& RectOf(rr::Component& component) {
    return *component.GetComponent<rr::RectTransform>();
}

// Returns the layer still active; callers hide it themselves once its children are in place.
rr::GameObject& FullScreen(rr::Scene& scene, rr::Transform& parent, const std::string& name,
                           glm::vec4 colour) {
    rr::RectTransform& rect = rr::RectTransform::Create(scene, name, &parent);
    rect.Stretch();
    rect.GetGameObject().AddComponent<rr::Image>().colour = colour;
    return rect.GetGameObject();
}

// Coin and ticket pills at the top, the level label under them.
void BuildTopBar(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens) {
    const float row = kCounterRow;
    CounterParts coins = kit.Counter(canvas, "Coins", {-250.0f, row}, {330.0f, 104.0f}, "0");
    Anchored(RectOf(coins.pill), kTop);
    // Build finds this icon again by the path "Coins/Icon", and the ticket's by "Tickets/Icon", as
    // the targets of the bursts. Renaming a pill or its icon means changing those paths too.
    kit.IconImage(coins.pill.GetTransform(), "Icon", {-140.0f, 0.0f}, 120.0f, IconKind::Coin);
    screens.txtCoin = coins.value;

    CounterParts tickets = kit.Counter(canvas, "Tickets", {130.0f, row}, {280.0f, 104.0f}, "0");
    Anchored(RectOf(tickets.pill), kTop);
    kit.IconImage(tickets.pill.GetTransform(), "Icon", {-115.0f, 0.0f}, 120.0f, IconKind::Ticket);
    screens.txtTicket = tickets.value;

    // The label's centre lands at -125 - 150 = -275, below the pills, which reach down to about
    // -177.
    rr::Text& level =
        kit.HudLabel(canvas, "txtLevel", {0.0f, row - 150.0f}, {760.0f, 130.0f}, "Level", 96.0f);
    Anchored(RectOf(level), kTop);
    screens.txtLevel = level;
}

// The HUD buttons of play: settings at the top right, the shop, chest and
// daily column on the left, the mode button on the right, replay, skip and the
// hint at the bottom.
void BuildGroupBtn(const UiKit& kit, rr::Scene& scene, rr::Transform& canvas, CanvasManager& screens) {
    rr::RectTransform& group = rr::RectTransform::Create(scene, "groupBtn", &canvas);
    group.Stretch();
    rr::Transform& parent = group.GetTransform();
    // One parent holds the HUD buttons, so hiding this object hides them together.
    screens.groupBtn = group.GetGameObject();

    const float row = kCounterRow;
    // The offsets passed to this helper count from the middle of the top edge, since it anchors
    // each button there after the kit has made it.
    const auto top = [&](const char* name, glm::vec2 at, float size, glm::vec4 colour, IconKind icon,
                         const char* caption) -> rr::Button& {
        rr::Button& button = kit.IconButton(parent, name, at, size, colour, icon, caption);
        Anchored(RectOf(button), kTop);
        return button;
    };
    screens.btnSetting = top("btnSetting", {440.0f, row}, 120.0f, kBlue, IconKind::Gear, "");
    // One row under the level label, clear of the lot on every screen shape.
    const float menu = row - 330.0f;
    screens.btnShop =
        top("btnShop", {-360.0f, menu}, kSideButton, UiPalette::kOrange, IconKind::Shop, "Shop");
    screens.btnChest = top("btnChest", {-120.0f, menu}, kSideButton, kPurple, IconKind::Chest, "Chest");
    screens.btnDaily =
        top("btnDaily", {120.0f, menu}, kSideButton, UiPalette::kGreen, IconKind::Calendar, "Daily");
    // The mode button's place, x 360 and y -125 - 330 = -455, is repeated for TutorialMinigame in
    // BuildTutorials. Move both together, or the hand points beside the button.
    screens.btnMiniGame =
        top("btnMiniGame", {360.0f, menu}, kSideButton, UiPalette::kRed, IconKind::Mode, "Modes");

    // 130 + 60 + 140 = 330 units up to the buttons' centres. With a size of 170 their lower edges
    // are at 245, which leaves 115 above the banner's strip for the captions.
    const float bottom = kBannerRoom + kBottomMargin + 140.0f;
    rr::Button& replay =
        kit.IconButton(parent, "btnReplay", {-170.0f, bottom}, 170.0f, kBlue, IconKind::Replay, "Replay");
    Anchored(RectOf(replay), kBottom);
    screens.btnReplay = replay;
    rr::Button& skip = kit.IconButton(parent, "btnSkip", {170.0f, bottom}, 170.0f, UiPalette::kOrange,
                                      IconKind::Skip, "Skip");
    Anchored(RectOf(skip), kBottom);
    screens.btnSkip = skip;
    rr::Button& hint =
        kit.IconButton(parent, "btnHint", {400.0f, bottom}, 170.0f, kPurple, IconKind::Hand, "Hint");
    Anchored(RectOf(hint), kBottom);
    screens.btnHint = hint;
}

// The hand over the first car, and the hand tapping the mode button.
void BuildTutorials(const UiKit& kit, rr::Scene& scene, rr::Transform& canvas, CanvasManager& screens) {
    // Makes a hand with a click ring as its child, so the ring follows when the hand moves. Both
    // start hidden, and the tutorial component that gets them decides when they show.
    const auto hand = [&](rr::Transform& parent) -> Icon& {
        Icon& image = kit.IconImage(parent, "Hand", {0.0f, 0.0f}, 170.0f, IconKind::Hand);
        image.colour = UiPalette::kCaption;
        rr::Image& ring = kit.Shape(image.GetTransform(), "HandClick", {-10.0f, 60.0f}, {110.0f, 110.0f},
                                    {1.0f, 1.0f, 1.0f, 0.25f}, 55.0f);
        ring.outlineWidth = 8.0f;
        ring.outlineColour = UiPalette::kCaption;
        ring.GetGameObject().SetActive(false);
        image.GetGameObject().SetActive(false);
        return image;
    };

    rr::RectTransform& first = rr::RectTransform::Create(scene, "Tutorial", &canvas);
    first.Stretch();
    Icon& firstHand = hand(first.GetTransform());
    Tutorial& tutor = first.GetGameObject().AddComponent<Tutorial>();
    tutor.hand = firstHand.GetGameObject();
    // The ring is found by the name given in the helper above; the lookup is not checked, so the
    // two strings must stay equal.
    tutor.handClick = firstHand.GetTransform().Find("HandClick")->GetGameObject();
    first.GetGameObject().SetActive(false);
    screens.tutor = tutor;

    // Same centre and size as the mode button, so the hand's own offset below is measured from the
    // middle of that button.
    rr::RectTransform& mode =
        kit.Rect(canvas, "TutorialMinigame", {360.0f, kCounterRow - 330.0f}, glm::vec2(kSideButton));
    Anchored(mode, kTop);
    Icon& modeHand = hand(mode.GetTransform());
    RectOf(modeHand).anchoredPosition = {40.0f, -90.0f};
    TutorialMinigame& tutorMode = mode.GetGameObject().AddComponent<TutorialMinigame>();
    tutorMode.hand = modeHand.GetGameObject();
    tutorMode.handClick = modeHand.GetTransform().Find("HandClick")->GetGameObject();
    mode.GetGameObject().SetActive(false);
    screens.tutorMiniGame = tutorMode;
}

// Coin bursts over the task rows (0-2) and the screen's middle (3), and the
// ticket burst; each flies into its counter's icon.
void BuildBursts(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens, rr::GameObject& coinIcon,
                 rr::GameObject& ticketIcon) {
    // The task rows are placed relative to the win panel, which is itself shifted by kWinPanelY.
    // Bursts hang directly on the canvas, so both offsets are added to land on the same spot.
    const glm::vec2 origins[] = {{0.0f, TaskBoardDialog::kRowY[0] + TaskBoardDialog::kWinPanelY},
                                 {0.0f, TaskBoardDialog::kRowY[1] + TaskBoardDialog::kWinPanelY},
                                 {0.0f, TaskBoardDialog::kRowY[2] + TaskBoardDialog::kWinPanelY},
                                 {0.0f, -220.0f}};
    for (std::size_t i = 0; i < std::size(origins); ++i) {
        rr::RectTransform& origin =
            kit.Rect(canvas, "animCoin" + std::to_string(i), origins[i], {0.0f, 0.0f});
        CollectCoin& burst = origin.GetGameObject().AddComponent<CollectCoin>();
        // The destination is the counter's icon in the top bar; the coins themselves start at the
        // burst's origin.
        burst.coin = coinIcon;
        for (std::size_t k = 0; k < CollectCoin::kCoins; ++k) {
            Icon& image = kit.IconImage(origin.GetTransform(), "Coin" + std::to_string(k), {0.0f, 0.0f},
                                        90.0f, IconKind::Coin);
            // The coins are made once, hidden, and handed over in a fixed array, so the loop must
            // fill all kCoins slots.
            image.GetGameObject().SetActive(false);
            burst.coins[k] = image.GetGameObject();
        }
        origin.GetGameObject().SetActive(false);
        // The position in animCoin is the burst's number: 0 to 2 for the task rows, 3 for the
        // middle. Reordering the origins changes which burst an index plays.
        screens.animCoin.emplace_back(burst);
    }
    rr::RectTransform& origin = kit.Rect(canvas, "animTicket", {0.0f, -220.0f}, {0.0f, 0.0f});
    CollectTicket& burst = origin.GetGameObject().AddComponent<CollectTicket>();
    burst.endTicket = ticketIcon;
    Icon& image = kit.IconImage(origin.GetTransform(), "Ticket", {0.0f, 0.0f}, 110.0f, IconKind::Ticket);
    image.GetGameObject().SetActive(false);
    burst.ticket = image.GetGameObject();
    origin.GetGameObject().SetActive(false);
    screens.animTicket = burst;
}

// A small red car drawn from rounded rects, for the loading bar.
rr::RectTransform& LoadCar(const UiKit& kit, rr::Transform& parent) {
    // The parts are children of this one rect, so moving it moves the whole car. Its y of 62 lifts
    // it above the bar, whose upper edge is at 28.
    rr::RectTransform& car = kit.Rect(parent, "loadCar", {0.0f, 62.0f}, {130.0f, 70.0f});
    const auto part = [&](const char* name, glm::vec2 at, glm::vec2 size, glm::vec4 colour, float radius) {
        kit.Shape(car.GetTransform(), name, at, size, colour, radius);
    };
    part("Body", {0.0f, 0.0f}, {130.0f, 46.0f}, UiPalette::kRed, 18.0f);
    part("Roof", {-6.0f, 30.0f}, {70.0f, 34.0f}, {0.75f, 0.2f, 0.2f, 1.0f}, 14.0f);
    part("Window", {-6.0f, 32.0f}, {52.0f, 22.0f}, {0.8f, 0.93f, 1.0f, 1.0f}, 8.0f);
    // A radius of half the size, 17 of 34, turns the rounded rect into a circle.
    part("WheelBack", {-38.0f, -24.0f}, {34.0f, 34.0f}, kRoad, 17.0f);
    part("WheelFront", {38.0f, -24.0f}, {34.0f, 34.0f}, kRoad, 17.0f);
    return car;
}

// The maker's splash, then the bar the car drives along.
void BuildLoading(const UiKit& kit, rr::Scene& scene, rr::Transform& canvas, CanvasManager& screens) {
    rr::GameObject& loading = FullScreen(scene, canvas, "loadingDialog", kSky);
    rr::Transform& parent = loading.GetTransform();
    kit.HudLabel(parent, "Title", {0.0f, 360.0f}, {1000.0f, 220.0f}, "Ring Road", 170.0f);
    kit.HudLabel(parent, "Tagline", {0.0f, 190.0f}, {1000.0f, 90.0f}, "Clear the lot, one car at a time",
                 54.0f);

    rr::Image& road = kit.Shape(parent, "loadBar", {0.0f, -420.0f}, {800.0f, 56.0f}, kRoad, 28.0f);
    road.outlineWidth = 6.0f;
    road.outlineColour = UiPalette::kCaption;
    rr::Transform& barRect = road.GetTransform();
    // Created without a size because the slider lays it out through fillRect.
    rr::Image& fill = kit.Shape(barRect, "Fill", {0.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 0.8f, 0.2f, 1.0f}, 28.0f);
    rr::Slider& bar = road.GetGameObject().AddComponent<rr::Slider>();
    // The bar only displays progress, so the player must not be able to drag it. The white
    // disabledTint keeps it from looking greyed out while it is not interactable.
    bar.interactable = false;
    bar.fillRect = RectOf(fill);
    bar.disabledTint = glm::vec4(1.0f);
    screens.loadBar = bar;
    // Made after the fill, so the car is drawn over it.
    screens.loadCar = LoadCar(kit, barRect);
    kit.HudLabel(parent, "Loading", {0.0f, -540.0f}, {800.0f, 80.0f}, "Loading...", 52.0f);
    loading.SetActive(false);
    screens.loadingDialog = loading;

    // The splash is a later sibling than the loading dialog and covers it when both are shown.
    rr::GameObject& splash = FullScreen(scene, canvas, "loadingTav", {0.13f, 0.12f, 0.2f, 1.0f});
    kit.IconImage(splash.GetTransform(), "Logo", {0.0f, 160.0f}, 300.0f, IconKind::Trophy).colour =
        UiPalette::kGold;
    kit.HudLabel(splash.GetTransform(), "Studio", {0.0f, -100.0f}, {1000.0f, 120.0f}, "Ring Road Games",
                 84.0f);
    splash.SetActive(false);
    screens.loadingTav = splash;
}

// Confetti in the world, shot up from both sides of the lot.
void BuildConfetti(rr::Scene& scene, CanvasManager& screens) {
    rr::ParticleSettings confetti = ParticlePresets::Confetti();
    // These objects are outside the inactive canvas and are live at once, so without this the
    // confetti would fire as soon as it is created.
    confetti.playOnAwake = false;
    rr::GameObject& left = scene.CreateGameObject("winEff1");
    left.GetTransform().SetPosition({-3.0f, 0.5f, 0.0f});
    screens.winEff1 = left.AddComponent<rr::ParticleSystem>(confetti);
    rr::GameObject& right = scene.CreateGameObject("winEff2");
    right.GetTransform().SetPosition({3.0f, 0.5f, 0.0f});
    screens.winEff2 = right.AddComponent<rr::ParticleSystem>(confetti);
}

} // namespace

CanvasManager& GameCanvas::Build(rr::Scene& scene) {
    // Done before the first label is made, so that text using the icons as sprites finds them
    // registered.
    GameIcons::RegisterTextSprites();
    rr::GameObject& object = scene.CreateGameObject("Canvas");
    // Components are added and wired while the canvas is inactive. Were it active, they could
    // start running with references that are still empty.
    object.SetActive(false);
    object.AddComponent<rr::Canvas>();
    object.AddComponent<rr::UiInput>();
    CanvasManager& screens = object.AddComponent<CanvasManager>();
    object.AddComponent<WinGame>();
    object.AddComponent<LoseGame>();
    object.AddComponent<CoinCounter>();
    rr::Transform& canvas = object.GetTransform();
    const UiKit kit(scene, GameClips::Click());

    BuildTopBar(kit, canvas, screens);
    BuildGroupBtn(kit, scene, canvas, screens);
    BuildTutorials(kit, scene, canvas, screens);
    GameDialogs::Build(kit, canvas, screens);
    // Needs BuildTopBar to have run: the two lookups are dereferenced unchecked.
    BuildBursts(kit, canvas, screens, canvas.Find("Coins/Icon")->GetGameObject(),
                canvas.Find("Tickets/Icon")->GetGameObject());
    // Fully transparent, but an image over the whole screen still takes the presses. Created after
    // the HUD, dialogs and bursts, it blocks them all, while the loading screens that follow stay
    // above it.
    rr::GameObject& block = FullScreen(scene, canvas, "hidePanel", {0.0f, 0.0f, 0.0f, 0.0f});
    block.SetActive(false);
    screens.hidePanel = block;
    BuildLoading(kit, scene, canvas, screens);
    BuildConfetti(scene, screens);
    // Must stay after the last builder, when the references in screens are filled.
    object.SetActive(true);
    return screens;
}
