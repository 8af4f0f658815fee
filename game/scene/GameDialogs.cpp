/*
 * Builds the game's dialogs under the canvas and connects them to CanvasManager. A builder
 * typically asks UiKit for a framed dialog, adds its content, and either attaches listeners that
 * call back into the controller or stores the buttons there for it to handle. Three shared
 * backdrops dim what lies behind; dialogs meant for them have their own dimming made transparent.
 * Since later siblings are drawn on top, the order of calls in Build is also the stacking order of
 * backdrops and dialogs. The larger dialogs have builders of their own, called from here at their
 * place in that order.
 */
#include "game/scene/GameDialogs.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/GridLayoutGroup.h"
#include "game/content/DailyLoginLoader.h"
#include "game/content/Icon.h"
#include "game/meta/CountDownDaily.h"
#include "game/meta/DailyLoginManager.h"
#include "game/meta/LoginItem.h"
#include "game/modes/CountDownChallenge.h"
#include "game/modes/CountDownRushMode.h"
#include "game/scene/ChallengeDialog.h"
#include "game/scene/ChestDialog.h"
#include "game/scene/DailyDialog.h"
#include "game/scene/RaceDialog.h"
#include "game/scene/ShopDialog.h"
#include "game/scene/TaskBoardDialog.h"
#include "game/scene/TaskPanelDialog.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/MoreLives.h"
#include "game/ui/SettingManager.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiPalette.h"

#include <array>
#include <functional>
#include <string>

namespace {

constexpr glm::vec4 kBlue{0.22f, 0.55f, 0.95f, 1.0f};
constexpr glm::vec4 kPurple{0.55f, 0.38f, 0.85f, 1.0f};
// All four components become zero, alpha included, so an image in this colour is invisible.
constexpr glm::vec4 kClear{0.0f};
constexpr glm::vec4 kEmptyHeart{0.80f, 0.74f, 0.70f, 1.0f};

// Starts hidden, and covers only the siblings created before it. Where it is called among the
// dialogs therefore decides what it dims.
rr::GameObject& Backdrop(rr::Transform& canvas, const std::string& name) {
    rr::RectTransform& rect = rr::RectTransform::Create(canvas.GetGameObject().GetScene(), name, &canvas);
    rect.Stretch();
    rect.GetGameObject().AddComponent<rr::Image>().colour = UiPalette::kBackdrop;
    rect.GetGameObject().SetActive(false);
    return rect.GetGameObject();
}

// A dialog drawn over one of the shared backdrops: its own is see-through
// (it still swallows presses), so the dimming is never doubled.
DialogParts OverBackdrop(DialogParts parts) {
    // Only the colour changes; the image itself must stay, as it is what keeps presses from
    // reaching the screen behind. The root needs an Image, since the pointer is not checked.
    parts.root.GetComponent<rr::Image>()->colour = kClear;
    return parts;
}

// The close control does nothing more than run its listeners, so the callback has to do the actual
// closing through the controller.
void OnClose(DialogParts& parts, std::function<void()> close) {
    parts.btnClose.onClick.AddListener(std::move(close));
}

// Hides the control rather than removing it, leaving parts.btnClose valid. A dialog treated this
// way needs another way out, by a button or by the controller.
void NoClose(DialogParts& parts) {
    parts.btnClose.GetGameObject().SetActive(false);
}

// Content goes under the panel, not the root, so that it moves with the panel when that is
// shifted, as in BuildWin.
rr::Transform& Panel(DialogParts& parts) {
    return parts.panel.GetTransform();
}

// A dialog's emblem in a colour that stands out on the cream panel (glyph
// icons are drawn in their colour, white by default).
glm::vec4 EmblemColour(IconKind icon) {
    // Icons without a case of their own, such as Calendar or Mode, get the panel's edge colour.
    switch (icon) {
    case IconKind::Trophy:
        return UiPalette::kGold;
    case IconKind::Heart:
        return UiPalette::kRed;
    default:
        return UiPalette::kPanelEdge;
    }
}

// A dialog whose content arrives with its own feature: the frame, its icon
// and its close control, so every screen operation can run already.
DialogParts Frame(const UiKit& kit, rr::Transform& canvas, const std::string& name, const std::string& title,
                  IconKind icon, glm::vec2 size = {900.0f, 1100.0f}) {
    // The icon hangs from the panel's top, so its place follows the height: at 1100 its centre is
    // at 550 - 300 = 250, at 860 it is at 130. Being 200 high, it starts 200 below the top edge
    // and leaves that room for the title.
    DialogParts parts = kit.Dialog(canvas, name, size, title);
    kit.IconImage(Panel(parts), "Icon", {0.0f, size.y * 0.5f - 300.0f}, 200.0f, icon).colour =
        EmblemColour(icon);
    return parts;
}

// The coins on offer beside a coin icon, inside a claim button.
rr::Text& CoinOffer(const UiKit& kit, rr::Button& button, float x, float fontSize) {
    // The "+ 0" is a placeholder; the text is returned so that the controller can write the real
    // amount. Height and coin scale with the font: a size of 58 gives 81.2 units for both.
    rr::Text& offer =
        kit.HudLabel(button.GetTransform(), "txtCoin", {x, 0.0f}, {300.0f, fontSize * 1.4f}, "+ 0", fontSize);
    kit.IconImage(button.GetTransform(), "Coin", {x + 190.0f, 0.0f}, fontSize * 1.4f, IconKind::Coin);
    return offer;
}

// A mode screen's heart display: the heart with the count on it, and the time
// to the next heart (or "Full") in a pill beside it.
template <class Display>
void HeartDisplay(const UiKit& kit, rr::Transform& panel, glm::vec2 position) {
    // Display can be any component with the members animHeart, curHeartTxt and timerText; the two
    // countdowns used here share this layout through them.
    rr::RectTransform& root = kit.Rect(panel, "Hearts", position, {520.0f, 140.0f});
    Display& display = root.GetGameObject().AddComponent<Display>();
    Icon& heart = kit.IconImage(root.GetTransform(), "animHeart", {-190.0f, 0.0f}, 140.0f, IconKind::Heart);
    heart.colour = UiPalette::kRed;
    display.animHeart = heart.GetGameObject();
    // The count is a child of the heart, so it follows any movement or scaling of animHeart.
    display.curHeartTxt =
        kit.HudLabel(heart.GetTransform(), "curHeartTxt", {0.0f, 4.0f}, {120.0f, 90.0f}, "", 64.0f);
    rr::Image& pill =
        kit.Shape(root.GetTransform(), "Timer", {70.0f, 0.0f}, {320.0f, 100.0f}, UiPalette::kInk, 50.0f);
    display.timerText =
        kit.HudLabel(pill.GetTransform(), "timerText", {0.0f, 0.0f}, {300.0f, 90.0f}, "", 56.0f);
}

// Wires the settings dialog to its own SettingManager instead of CanvasManager, which gets only
// the root for opening and closing. The manager sits on that root and receives the slider,
// switches and marks as references.
void BuildSetting(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens) {
    DialogParts parts = OverBackdrop(kit.Dialog(canvas, "dialogSetting", {900.0f, 1240.0f}, "Settings"));
    rr::Transform& panel = Panel(parts);
    SettingManager& settings = parts.root.AddComponent<SettingManager>();

    // Pressing beside the panel closes the dialog too.
    rr::RectTransform& outside =
        kit.Rect(parts.root.GetTransform(), "backgroundClose", {0.0f, 0.0f}, {0.0f, 0.0f});
    // Stretching replaces the zero size given above, so the button fills the dialog. The
    // transparent image gives it an area that can be pressed.
    outside.Stretch();
    outside.GetGameObject().AddComponent<rr::Image>().colour = kClear;
    settings.backgroundClose = outside.GetGameObject().AddComponent<rr::Button>();
    // Moved behind the panel, which was created first. Left on top, it would take the presses
    // meant for the panel's controls and close the dialog instead.
    outside.GetTransform().SetSiblingIndex(0);

    kit.IconImage(panel, "SoundIcon", {-330.0f, 320.0f}, 110.0f, IconKind::Sound).colour = UiPalette::kInk;
    rr::Image& track =
        kit.Shape(panel, "volumeBar", {70.0f, 320.0f}, {520.0f, 44.0f}, {0.85f, 0.8f, 0.7f, 1.0f}, 22.0f);
    kit.Shape(track.GetTransform(), "Fill", {0.0f, 0.0f}, {0.0f, 0.0f}, UiPalette::kGreen, 22.0f);
    rr::Image& handle =
        kit.Shape(track.GetTransform(), "Handle", {0.0f, 0.0f}, {84.0f, 84.0f}, UiPalette::kCaption, 42.0f);
    handle.outlineWidth = 6.0f;
    handle.outlineColour = UiPalette::kPanelEdge;
    settings.volumeBar = track.GetGameObject().AddComponent<rr::Slider>();

    kit.IconImage(panel, "VibrateIcon", {-330.0f, 90.0f}, 110.0f, IconKind::Vibrate).colour = UiPalette::kInk;
    // Two buttons rather than one toggle, each with a check mark below it that shows which setting
    // holds.
    settings.btnVibrate =
        kit.Button(panel, "btnVibrate", {-60.0f, 90.0f}, {220.0f, 120.0f}, UiPalette::kGreen, "On");
    settings.btnNotVibrate =
        kit.Button(panel, "btnNotVibrate", {200.0f, 90.0f}, {220.0f, 120.0f}, UiPalette::kRed, "Off");
    Icon& on = kit.IconImage(panel, "vibrate", {-60.0f, -30.0f}, 70.0f, IconKind::Check);
    on.colour = UiPalette::kGreen;
    Icon& off = kit.IconImage(panel, "notVibrate", {200.0f, -30.0f}, 70.0f, IconKind::Check);
    off.colour = UiPalette::kRed;
    // Only the mark under "Off" is visible to begin with, so the two never start out both shown.
    on.GetGameObject().SetActive(false);
    settings.vibrate = on.GetGameObject();
    settings.notVibrate = off.GetGameObject();
    // The readability switches, one wide button each; the manager writes
    // their captions.
    const auto option = [&](const char* name, float y) -> rr::Button& {
        // Rows 150 apart and 120 high leave gaps of 30. The lowest ends at -530, inside the
        // panel's edge at -620.
        return kit.Button(panel, name, {0.0f, y}, {720.0f, 120.0f}, kBlue, "");
    };
    settings.btnRoofArrows = option("btnRoofArrows", -170.0f);
    settings.btnReducedMotion = option("btnReducedMotion", -320.0f);
    settings.btnHighContrast = option("btnHighContrast", -470.0f);
    // The manager gets the close button along with backgroundClose, so both ways out are handled
    // in one place.
    settings.btnClose = parts.btnClose;
    screens.dialogSetting = parts.root;
}

void BuildWin(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens) {
    // The bonus bar on top, the task board under it, the claims at the foot.
    DialogParts parts = kit.Dialog(canvas, "dialogWin", {960.0f, 1300.0f}, "Well Done!");
    // The player leaves by one of the two claim buttons, so the reward cannot be skipped with the
    // close control.
    NoClose(parts);
    rr::Transform& panel = Panel(parts);
    // GameCanvas adds the same offset when it places the coin bursts over the task rows. Shifting
    // the panel by another value here would leave the bursts behind.
    parts.panel.GetGameObject().GetComponent<rr::RectTransform>()->anchoredPosition = {
        0.0f, TaskBoardDialog::kWinPanelY};
    for (const float x : {-330.0f, 330.0f}) {
        kit.IconImage(panel, x < 0.0f ? "Trophy" : "Trophy2", {x, 540.0f}, 110.0f, IconKind::Trophy).colour =
            UiPalette::kGold;
    }

    // Five segments of a fifth each: x2 x3 x5 x3 x2.
    const float width = 800.0f;
    rr::Image& bar = kit.Shape(panel, "bonusBar", {0.0f, 395.0f}, {width, 110.0f}, UiPalette::kInk, 24.0f);
    rr::Transform& barRect = bar.GetTransform();
    // Colours run in step with bonusList, the outer pairs alike and the middle one on its own. The
    // loop below reads as many entries of bonusList as there are colours, so it needs at least
    // five.
    const std::array<glm::vec4, 5> colours = {UiPalette::kOrange, UiPalette::kGreen, kPurple,
                                              UiPalette::kGreen, UiPalette::kOrange};
    rr::RectTransform& frames = kit.Rect(barRect, "Frames", {0.0f, 0.0f}, {width, 110.0f});
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Centres the row on the bar with a pitch of 800 / 5 = 160: index 0 gives -320, index 2
        // gives 0 and index 4 gives 320. Segments 150 wide leave gaps of 10.
        const float x = (static_cast<float>(i) - 2.0f) * width / 5.0f;
        rr::Image& segment =
            kit.Shape(barRect, "x" + std::to_string(i), {x, 0.0f}, {150.0f, 90.0f}, colours[i], 18.0f);
        // The label is read from the controller's list, so the shown factor follows that list if
        // it is changed.
        kit.HudLabel(segment.GetTransform(), "Text", {0.0f, 0.0f}, {150.0f, 90.0f},
                     "x" + std::to_string(screens.bonusList[i]), 56.0f);
        // The highlight for the segment with the same index, named by its number. It is 16 wider
        // and 32 higher than the segment, so it stands out as a rim around it.
        rr::Image& frame = kit.Shape(frames.GetTransform(), std::to_string(i), {x, 0.0f}, {166.0f, 122.0f},
                                     {1.0f, 0.95f, 0.3f, 0.45f}, 24.0f);
        frame.outlineWidth = 10.0f;
        frame.outlineColour = {1.0f, 0.95f, 0.3f, 1.0f};
        // All highlights start hidden; the controller reaches them through frameParent.
        frame.GetGameObject().SetActive(false);
    }
    // Frames was created before the segments and would lie under them. Moving it to the last place
    // draws the highlights over the segments.
    frames.GetTransform().SetSiblingIndex(barRect.ChildCount() - 1);
    // Created after that move, so the needle ends up above the highlights as well.
    rr::Image& needle =
        kit.Shape(barRect, "targetBonus", {0.0f, 0.0f}, {22.0f, 150.0f}, UiPalette::kCaption, 11.0f);
    needle.outlineWidth = 5.0f;
    needle.outlineColour = UiPalette::kInk;
    screens.bonusBar = bar;
    screens.frameParent = frames.GetGameObject();
    screens.targetBonus = *needle.GetComponent<rr::RectTransform>();

    rr::Button& ads =
        kit.Button(panel, "btnAddCoinAds", {0.0f, -345.0f}, {680.0f, 180.0f}, UiPalette::kGreen, "");
    kit.IconImage(ads.GetTransform(), "Ad", {-250.0f, 0.0f}, 90.0f, IconKind::Play).colour =
        UiPalette::kCaption;
    // The two claims show separate amounts, so each button has its own text in the controller.
    screens.txtAdsCoin = CoinOffer(kit, ads, -20.0f, 76.0f);
    screens.btnAddCoinAds = ads;
    rr::Button& plain = kit.Button(panel, "btnAddCoin", {0.0f, -535.0f}, {480.0f, 130.0f}, kBlue, "");
    screens.txtAddCoin = CoinOffer(kit, plain, -60.0f, 58.0f);
    screens.btnAddCoin = plain;
    // The board goes inside this panel and so shares its offset.
    TaskBoardDialog::Build(kit, panel, screens);
    screens.dialogWin = parts.root;
}

// Offers two ways to replay and no close control, so the failed level cannot be dismissed without
// choosing one.
void BuildLose(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens) {
    DialogParts parts = kit.Dialog(canvas, "dialogLose", {900.0f, 900.0f}, "Level Failed");
    NoClose(parts);
    rr::Transform& panel = Panel(parts);
    kit.IconImage(panel, "Icon", {0.0f, 200.0f}, 140.0f, IconKind::Heart).colour = UiPalette::kRed;
    kit.Label(panel, "Message", {0.0f, 60.0f}, {760.0f, 100.0f}, "Watch out for pedestrians!", 56.0f);
    // The ad replay is there at once; the free retry only after its delay.
    rr::Button& replayNow =
        kit.Button(panel, "btnRetryAds", {0.0f, -110.0f}, {600.0f, 150.0f}, UiPalette::kGreen, "");
    // The caption is a separate label because the button's own text would be centred. Shifted 50
    // to the right, it leaves room for the play icon at -220.
    kit.Label(replayNow.GetTransform(), "Text", {50.0f, 0.0f}, {440.0f, 130.0f}, "Replay now", 64.0f).colour =
        UiPalette::kCaption;
    kit.IconImage(replayNow.GetTransform(), "Ad", {-220.0f, 0.0f}, 80.0f, IconKind::Play).colour =
        UiPalette::kCaption;
    // The listener keeps a reference to screens, so the controller must live as long as the
    // button. Both belong to the same canvas.
    replayNow.onClick.AddListener([&screens] { screens.AdsReplayLevel(); });
    rr::Button& retry =
        kit.Button(panel, "btnRetry", {0.0f, -300.0f}, {480.0f, 140.0f}, UiPalette::kOrange, "Retry");
    retry.onClick.AddListener([&screens] { screens.ReplayLevel(); });
    // The free retry is handed over because the controller has to hold it back for a while; the ad
    // button needs no later handling.
    screens.btnRetry = retry;
    screens.dialogLose = parts.root;
}

// Builds both outcomes of a challenge, each without a close control. The won dialog leaves its two
// rewards to the controller, while the lost one closes itself through a listener set here.
void BuildChallengeScreens(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens) {
    DialogParts win = Frame(kit, canvas, "dialogChallengeWin", "Challenge Won!", IconKind::Trophy);
    NoClose(win);
    rr::Button& coins =
        kit.Button(Panel(win), "btnAddCoin", {0.0f, -120.0f}, {560.0f, 160.0f}, UiPalette::kGreen, "");
    screens.txtAddCoinChallenge = CoinOffer(kit, coins, -60.0f, 70.0f);
    // The alternative to the coins, stored without a listener here; the controller gives it its
    // action.
    rr::Button& ticket = kit.Button(Panel(win), "btnAddTicket", {0.0f, -330.0f}, {560.0f, 140.0f},
                                    UiPalette::kOrange, "Take a ticket");
    screens.btnAddTicket = ticket;
    screens.dialogChallengeWin = win.root;

    DialogParts lose = Frame(kit, canvas, "dialogLoseChallenge", "Challenge Failed", IconKind::Heart);
    NoClose(lose);
    rr::Button& cancel =
        kit.Button(Panel(lose), "btnCancel", {0.0f, -250.0f}, {520.0f, 160.0f}, kBlue, "Back");
    // Closing goes through the controller instead of hiding the root directly, so that its own
    // handling of the screen runs too.
    cancel.onClick.AddListener([&screens] { screens.OpenLoseChallenge(false); });
    screens.btnCancel = cancel;
    screens.dialogLoseChallenge = lose.root;
}

// The login calendar's day card, the template of all seven: the day and its
// prize, the claimed look over it and the claimable highlight around it.
constexpr glm::vec2 kDayCard{200.0f, 250.0f};
constexpr glm::vec4 kClaimedLook{0.55f, 0.55f, 0.55f, 0.9f};
constexpr glm::vec4 kTodayGlow{0.25f, 0.85f, 0.35f, 1.0f};

rr::Template DayCard(const UiKit& kit, rr::Transform& parent) {
    rr::RectTransform& card = kit.Rect(parent, "itemDay", {0.0f, 0.0f}, kDayCard);
    rr::Transform& normal =
        kit.Shape(card.GetTransform(), "Normal", {0.0f, 0.0f}, kDayCard, UiPalette::kPanelEdge, 26.0f)
            .GetTransform();
    kit.HudLabel(normal, "txtName", {0.0f, 85.0f}, {190.0f, 60.0f}, "", 44.0f);
    // The three prize icons share one spot, so a card made from the template should show just one
    // of them.
    kit.IconImage(normal, "Coin", {0.0f, 5.0f}, 90.0f, IconKind::Coin);
    kit.IconImage(normal, "Ticket", {0.0f, 5.0f}, 90.0f, IconKind::Ticket);
    kit.IconImage(normal, "Skin", {0.0f, 5.0f}, 90.0f, IconKind::Gift).colour = kPurple;
    kit.HudLabel(normal, "txtPrize", {0.0f, -80.0f}, {190.0f, 60.0f}, "", 48.0f);

    rr::Image& claimed =
        kit.Shape(card.GetTransform(), "claimed", {0.0f, 0.0f}, kDayCard, kClaimedLook, 26.0f);
    kit.HudLabel(claimed.GetTransform(), "txtNameClaimed", {0.0f, 85.0f}, {190.0f, 60.0f}, "", 44.0f);
    kit.IconImage(claimed.GetTransform(), "Check", {0.0f, 5.0f}, 100.0f, IconKind::Check).colour =
        UiPalette::kGreen;
    kit.HudLabel(claimed.GetTransform(), "txtPrizeClaimed", {0.0f, -80.0f}, {190.0f, 60.0f}, "", 48.0f);
    claimed.GetGameObject().SetActive(false);

    // A rim of the glow around the card, drawn under it.
    rr::Image& today =
        kit.Shape(card.GetTransform(), "today", {0.0f, 0.0f}, kDayCard + 24.0f, kTodayGlow, 36.0f);
    // The glow is 24 larger than the card, 224 by 274, which leaves a rim of 12 on each side. It
    // has to be first among the children, or it would cover the card's face.
    today.GetTransform().SetSiblingIndex(0);
    today.GetGameObject().SetActive(false);

    // LoginItem is given no references here, so check how it finds the card's parts before
    // renaming any child.
    card.GetGameObject().AddComponent<LoginItem>();
    // Hidden before the capture, so the original does not show up in the panel as an extra card.
    card.GetGameObject().SetActive(false);
    return rr::Template::Capture(card.GetGameObject());
}

// The calendar: seven cards in rows of four, the count-down to the next
// claim (shown once a claim has started it) and the claim button; its
// manager and timer live on the canvas.
void BuildLogin(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens) {
    // The taller frame of 1300 places the icon at 350, above the list, whose upper edge is at 240.
    DialogParts login = OverBackdrop(
        Frame(kit, canvas, "dialogLogin", "Daily Reward", IconKind::Calendar, {960.0f, 1300.0f}));
    OnClose(login, [&screens] { screens.OpenLogin(false); });
    rr::Transform& panel = Panel(login);
    // The manager is on the canvas object because the dialog is hidden most of the time, and it
    // has to work without the dialog being open.
    DailyLoginManager& manager = canvas.GetGameObject().AddComponent<DailyLoginManager>();
    manager.datas = DailyLoginLoader::Load();

    // The size is exactly what the grid needs: four cards of 200 with three gaps of 20 make 860,
    // and two rows of 250 with one gap make 520. Change card, spacing and list together.
    rr::RectTransform& list = kit.Rect(panel, "listDays", {0.0f, -20.0f}, {860.0f, 520.0f});
    rr::GridLayoutGroup& grid = list.GetGameObject().AddComponent<rr::GridLayoutGroup>();
    // Keeps the list at the size set above instead of letting the grid resize it to its cards.
    grid.fitContent = false;
    grid.cellSize = kDayCard;
    grid.spacing = {20.0f, 20.0f};
    grid.columns = 4;
    manager.listDays = list.GetGameObject();
    // The manager gets a template, not a card, and fills listDays with copies of it.
    manager.itemDay = DayCard(kit, panel);

    // Kept on the canvas like the manager, while its text is part of the dialog.
    CountDownDaily& timer = canvas.GetGameObject().AddComponent<CountDownDaily>();
    timer.timerText = kit.Label(panel, "timerText", {0.0f, -365.0f}, {700.0f, 80.0f}, "", 64.0f);
    manager.cowntDown = timer;
    manager.btnClaim =
        kit.Button(panel, "btnClaim", {0.0f, -525.0f}, {520.0f, 150.0f}, UiPalette::kGreen, "Claim");
    screens.dialogLogin = login.root;
}

// The dialogs over the shared backdrop: the shop, the modes' dialogs and
// the login calendar.
void BuildOverBackdrop(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens) {
    // The shop comes first in this group, so the dialogs that follow are drawn above it if they
    // overlap.
    ShopDialog::Build(kit, canvas, screens);

    DialogParts challenge = OverBackdrop(
        Frame(kit, canvas, "dialogChallenge", "Challenges", IconKind::Trophy, {960.0f, 1480.0f}));
    // Challenge and race use separate countdown types, so each mode shows its own hearts and
    // timer.
    HeartDisplay<CountDownChallenge>(kit, Panel(challenge), {0.0f, 480.0f});
    screens.dialogChallenge = challenge.root;

    DialogParts mode =
        OverBackdrop(Frame(kit, canvas, "dialogMiniGame", "Game Modes", IconKind::Mode, {900.0f, 900.0f}));
    // Only the close control is wired on the spot; the two mode buttons are stored for the
    // controller to connect.
    OnClose(mode, [&screens] { screens.OpenMiniGame(false); });
    screens.btnChallenge = kit.Button(Panel(mode), "btnChallenge", {0.0f, -60.0f}, {560.0f, 150.0f},
                                      UiPalette::kOrange, "Challenge");
    screens.btnOpenRaceIntro =
        kit.Button(Panel(mode), "btnOpenRaceIntro", {0.0f, -250.0f}, {560.0f, 150.0f}, kPurple, "Race");
    screens.dialogMiniGame = mode.root;

    DialogParts intro =
        OverBackdrop(Frame(kit, canvas, "dialogRaceIntro", "Race", IconKind::Trophy, {900.0f, 900.0f}));
    OnClose(intro, [&screens] { screens.OpenRaceIntro(false); });
    // The 140 high heart reaches up to 40, just below the icon, which ends at 50 in a panel of
    // 900. There is little room to move either.
    HeartDisplay<CountDownRushMode>(kit, Panel(intro), {0.0f, -30.0f});
    screens.btnRace =
        kit.Button(Panel(intro), "btnRace", {0.0f, -220.0f}, {560.0f, 150.0f}, UiPalette::kGreen, "Start");
    screens.dialogRaceIntro = intro.root;

    BuildLogin(kit, canvas, screens);

    DialogParts notice =
        OverBackdrop(kit.Dialog(canvas, "dialogNotice", {860.0f, 640.0f}, "Leave the race?"));
    // A question that needs an answer: with no close control, the player has to pick Leave or
    // Stay.
    NoClose(notice);
    screens.btnYes =
        kit.Button(Panel(notice), "btnYes", {-190.0f, -150.0f}, {300.0f, 140.0f}, UiPalette::kRed, "Leave");
    screens.btnNo =
        kit.Button(Panel(notice), "btnNo", {190.0f, -150.0f}, {300.0f, 140.0f}, UiPalette::kGreen, "Stay");
    screens.dialogNotice = notice.root;
}

// Dialogs with their own dimming, or none: they stand over whatever is open.
void BuildStandAlone(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens) {
    DailyDialog::Build(kit, canvas, screens);

    ChestDialog::Build(kit, canvas, screens);

    RaceDialog::Build(kit, canvas, screens);
}

// Builds the notices that can appear over other dialogs. The two extra backdrops are created in
// between, each directly before the dialog it serves, so that it dims everything built earlier but
// not that dialog.
void BuildNotices(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens) {
    screens.background1 = Backdrop(canvas, "background1");
    DialogParts lives =
        OverBackdrop(Frame(kit, canvas, "dialogMoreLives", "More Lives", IconKind::Heart, {860.0f, 860.0f}));
    // The controller opened the backdrop along with the dialog, so closing must go through it as
    // well.
    OnClose(lives, [&screens] { screens.OpenMoreLives(false); });
    // An empty heart: white would vanish into the cream panel.
    Panel(lives).Find("Icon")->GetGameObject().GetComponent<Icon>()->colour = kEmptyHeart;
    kit.Label(Panel(lives), "Message", {0.0f, -60.0f}, {720.0f, 160.0f},
              "Out of hearts! Watch a video to get one now.", 54.0f);
    rr::Button& addHeart =
        kit.Button(Panel(lives), "btnAddHeart", {0.0f, -260.0f}, {520.0f, 160.0f}, UiPalette::kGreen, "+1");
    kit.IconImage(addHeart.GetTransform(), "Play", {-150.0f, 0.0f}, 90.0f, IconKind::Play);
    kit.IconImage(addHeart.GetTransform(), "Heart", {110.0f, 0.0f}, 90.0f, IconKind::Heart).colour =
        UiPalette::kRed;
    // MoreLives sits on the dialog itself and gets the button, so the reward is handled there and
    // not by a listener here.
    lives.root.AddComponent<MoreLives>().btnAddHeart = addHeart;
    screens.dialogMoreLives = lives.root;

    // Keeps the dimming of its own frame, so it needs none of the shared backdrops.
    DialogParts offline =
        Frame(kit, canvas, "dialogNoInternet", "No Connection", IconKind::NoSignal, {860.0f, 860.0f});
    kit.Label(Panel(offline), "Message", {0.0f, -120.0f}, {720.0f, 200.0f},
              "Check your internet connection and try again.", 54.0f);
    OnClose(offline, [&screens] { screens.OpenCheckInternet(false); });
    screens.dialogNoInternet = offline.root;

    // Created after the More Lives dialog, so a failed video can be reported on top of it with the
    // dialog dimmed behind.
    screens.background2 = Backdrop(canvas, "background2");
    DialogParts failed = OverBackdrop(
        Frame(kit, canvas, "dialogLoadAdsFails", "Ad Unavailable", IconKind::Play, {860.0f, 860.0f}));
    kit.Label(Panel(failed), "Message", {0.0f, -120.0f}, {720.0f, 200.0f},
              "No video could be played. Please try again later.", 54.0f);
    // The names cross over: this dialog closes through OpenNoInternet, whereas dialogNoInternet
    // above uses OpenCheckInternet. Follow the calls, not the names, when changing either.
    OnClose(failed, [&screens] { screens.OpenNoInternet(false); });
    screens.dialogLoadAdsFails = failed.root;

    DialogParts loading = kit.Dialog(canvas, "dialogLoadingAds", {700.0f, 360.0f}, "Loading ad...");
    // The player cannot dismiss the loading notice, so the controller has to take it down when the
    // ad starts or fails.
    NoClose(loading);
    screens.dialogLoadingAds = loading.root;
}

} // namespace

// Calls the builders from the bottom layer to the top. Inserting a dialog at another place changes
// what it covers and which backdrop dims it.
void GameDialogs::Build(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens) {
    // Comes first so that the shared backdrop lies below all the dialogs that follow.
    screens.background = Backdrop(canvas, "background");
    BuildSetting(kit, canvas, screens);
    BuildOverBackdrop(kit, canvas, screens);
    BuildWin(kit, canvas, screens);
    BuildLose(kit, canvas, screens);
    BuildChallengeScreens(kit, canvas, screens);
    BuildStandAlone(kit, canvas, screens);
    TaskPanelDialog::Build(kit, canvas, screens);
    BuildNotices(kit, canvas, screens);
    // By now BuildOverBackdrop has created the challenge dialog and stored it in
    // screens.dialogChallenge, so this call must not move ahead of it.
    ChallengeDialog::Build(kit, canvas, screens);
}
