/*
 * Assembles the chest dialog and hands its parts to the ChestManager on the dialog's root. Build
 * makes the frame, then the crate view, the two roll buttons and finally the prize card, and
 * publishes the finished dialog through CanvasManager. The 3-D pieces hang under UiModel views and
 * are scaled from small model units to canvas units. Creation order matters, because later
 * siblings lie over earlier ones.
 */
#include "game/scene/ChestDialog.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModel.h"
#include "engine/ui/UiParticles.h"
#include "game/content/CoinPicture.h"
#include "game/content/CrateModel.h"
#include "game/content/Icon.h"
#include "game/content/ParticlePresets.h"
#include "game/content/PrizeRays.h"
#include "game/meta/ChestManager.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiPalette.h"

#include <memory>
#include <string>

namespace {

constexpr glm::vec2 kPanelSize{940.0f, 1240.0f};
constexpr glm::vec2 kRollSize{400.0f, 170.0f};
// With a height of 170 the buttons reach from -525 to -355, which leaves 95 units above the
// panel's lower edge at -620.
constexpr float kRollY = -440.0f;
// One crate unit in canvas units, and the crate's rest height in crate units
// (its hop rises 1.5 above it, inside the view).
constexpr float kCrateUnit = 190.0f;
// Before the holder's tilt, the resting crate's origin is 1.3 * 190 = 247 canvas units below the
// view's centre, and at the top of the hop 0.2 * 190 = 38 above it.
constexpr float kCrateRestY = -1.3f;
// The catalogue's icons and the coin picture are 64 pixels square; the card
// shows them this many times larger.
constexpr float kPrizeScale = 4.0f;
constexpr int kRays = 12;
constexpr float kRayRadius = 1100.0f;

constexpr glm::vec4 kPurple{0.55f, 0.38f, 0.85f, 1.0f};
constexpr glm::vec4 kRay{1.0f, 0.86f, 0.40f, 1.0f};
constexpr glm::vec4 kGlow{1.0f, 0.97f, 0.80f, 1.0f};

// Takes over the mesh and stores it as shared, constant data. The material is a default one, so
// colour has to come from the mesh itself, as with the rays.
void AddMesh(rr::GameObject& object, rr::MeshData mesh) {
    rr::MeshRenderer& renderer = object.AddComponent<rr::MeshRenderer>(
        std::make_shared<const rr::MeshData>(std::move(mesh)), rr::Material{});
    renderer.castShadows = false;
}

// The holder seen a little from above and turned a touch, so the lid's
// opening shows; the crate in it, its lid on the hinge, and the sparkle
// bursting from the opening.
AnimChest& BuildCrate(const UiKit& kit, rr::Scene& scene, rr::Transform& panel) {
    rr::UiModel& view = kit.Rect(panel, "CrateView", {0.0f, 40.0f}, {880.0f, 860.0f})
                            .GetGameObject()
                            .AddComponent<rr::UiModel>();
    rr::GameObject& holder = scene.CreateGameObject("animChest", &view.GetTransform());
    // Scaling the holder lets everything below it, such as the rest height and the hinge offset,
    // be given in crate units.
    holder.GetTransform().SetLocalScale(glm::vec3(kCrateUnit));
    holder.GetTransform().SetLocalEulerAngles({22.0f, 200.0f, 0.0f});
    AnimChest& anim = holder.AddComponent<AnimChest>();

    rr::GameObject& crate = scene.CreateGameObject("Crate", &holder.GetTransform());
    crate.GetTransform().SetLocalPosition({0.0f, kCrateRestY, 0.0f});
    AddMesh(crate, CrateModel::BuildBody());
    // As a child of the crate the lid follows its hop, and with its origin on the hinge a plain
    // rotation swings it open.
    rr::GameObject& lid = scene.CreateGameObject("Top", &crate.GetTransform());
    lid.GetTransform().SetLocalPosition(CrateModel::Hinge());
    AddMesh(lid, CrateModel::BuildLid());
    anim.crate = crate;
    anim.topCrate = lid;

    // The sparkle fills the height the crate hops through.
    rr::RectTransform& star = kit.Rect(view.GetTransform(), "Star", {0.0f, 0.0f}, {0.0f, 0.0f});
    // The sparkle is not under the holder, so it needs the same scale of its own; it does not get
    // the holder's tilt.
    star.GetTransform().SetLocalScale(glm::vec3(kCrateUnit));
    rr::ParticleSettings sparkle = ParticlePresets::Sparkles({1.6f, 1.8f, 0.4f});
    // One burst per play, and none when the dialog appears: it waits until it is started through
    // anim.star.
    sparkle.looping = false;
    sparkle.playOnAwake = false;
    sparkle.emissionRate = 40.0f;
    anim.star = star.GetGameObject().AddComponent<rr::ParticleSystem>(std::move(sparkle));
    star.GetGameObject().AddComponent<rr::UiParticles>();
    return anim;
}

rr::Button& RollButton(const UiKit& kit, rr::Transform& panel, const std::string& name, float x,
                       glm::vec4 colour, IconKind icon, const std::string& caption) {
    // The kit's own caption stays empty because a separate one is placed beside the icon. The icon
    // covers -165 to -65 and the caption -65 to 165, so they meet without overlapping inside the
    // 400 wide button.
    rr::Button& button = kit.Button(panel, name, {x, kRollY}, kRollSize, colour, "");
    // The play icon is tinted with the caption colour; other icons get white, which leaves their
    // own colours unchanged.
    kit.IconImage(button.GetTransform(), "Icon", {-115.0f, 0.0f}, 100.0f, icon).colour =
        icon == IconKind::Play ? UiPalette::kCaption : glm::vec4(1.0f);
    kit.HudLabel(button.GetTransform(), "Caption", {50.0f, 0.0f}, {230.0f, 110.0f}, caption, 70.0f);
    return button;
}

// The rays that turn behind the card, a flat 3-D burst seen straight on.
rr::GameObject& BuildRays(const UiKit& kit, rr::Transform& parent) {
    rr::UiModel& view = kit.Rect(parent, "Rays", {0.0f, 0.0f}, {1080.0f, 1920.0f})
                            .GetGameObject()
                            .AddComponent<rr::UiModel>();
    view.fieldOfView = 0.0f;
    // The low alpha lets the backdrop show through the rays.
    view.colour = {1.0f, 1.0f, 1.0f, 0.4f};
    view.lightDirection = {0.0f, 0.0f, 1.0f};
    rr::GameObject& rays =
        parent.GetGameObject().GetScene().CreateGameObject("prizeLight", &view.GetTransform());
    // The same height as the card, so the rays turn around its centre. Move both together.
    rays.GetTransform().SetLocalPosition({0.0f, 80.0f, 0.0f});
    rays.GetTransform().SetLocalScale(glm::vec3(kRayRadius));
    AddMesh(rays, PrizeRays::Build(kRays, kRay));
    return rays;
}

// The card over the whole dialog, close control included, so the prize can
// only be claimed.
void BuildPrizeCard(const UiKit& kit, rr::GameObject& root, ChestManager& chest) {
    rr::RectTransform& cover = kit.Rect(root.GetTransform(), "dialogPrize", {0.0f, 0.0f}, {0.0f, 0.0f});
    cover.Stretch();
    // Spans the whole dialog, which is how the card comes to cover the controls beneath it.
    cover.GetGameObject().AddComponent<rr::Image>().colour = UiPalette::kBackdrop;
    // Made before the card so that the rays end up behind it.
    chest.prizeLight = BuildRays(kit, cover.GetTransform());

    rr::Image& card = kit.Panel(cover.GetTransform(), "Card", {0.0f, 80.0f}, {640.0f, 760.0f});
    rr::Transform& face = card.GetTransform();
    kit.Label(face, "Title", {0.0f, 290.0f}, {560.0f, 100.0f}, "You won!", 84.0f);
    kit.Shape(face, "Glow", {0.0f, 10.0f}, {380.0f, 380.0f}, kGlow, 190.0f);
    rr::Image& image =
        kit.Rect(face, "imgPrize", {0.0f, 10.0f}, {64.0f, 64.0f}).GetGameObject().AddComponent<rr::Image>();
    image.raycastTarget = false;
    // 64 * 4 gives a 256 unit picture. Its diagonal is about 362, so even the corners stay inside
    // the 380 wide glow.
    image.GetTransform().SetLocalScale(glm::vec3(kPrizeScale, kPrizeScale, 1.0f));
    ChestItem& item = card.GetGameObject().AddComponent<ChestItem>();
    item.imgPrize = image;
    item.imgCoin = CoinPicture::Texture();
    chest.itemPrize = item;

    rr::Button& claim = kit.Button(face, "btnClaim", {0.0f, -280.0f}, {440.0f, 150.0f}, UiPalette::kGreen,
                                   ChestManager::kClaimText);
    chest.btnClaim = claim;
    // The claim button's own caption doubles as the prize text, so the kit must keep naming that
    // child "Text".
    chest.txtPrize = claim.GetTransform().Find("Text")->GetGameObject().GetComponent<rr::Text>();
    // Hidden until a prize is to be shown. The references are handed over regardless, so the chest
    // can switch the card on later.
    cover.GetGameObject().SetActive(false);
    chest.dialogPrize = cover.GetGameObject();
}

} // namespace

void ChestDialog::Build(const UiKit& kit, rr::Transform& canvas, CanvasManager& screens) {
    DialogParts parts = kit.Dialog(canvas, "dialogChest", kPanelSize, "Lucky Chest");
    rr::Scene& scene = canvas.GetGameObject().GetScene();
    // The chest shares the dialog's root, so its references below are filled in while the dialog
    // is still hidden, before it is first shown.
    ChestManager& chest = parts.root.AddComponent<ChestManager>();
    chest.btnClose = parts.btnClose;
    rr::Transform& panel = parts.panel.GetTransform();
    chest.animChest = BuildCrate(kit, scene, panel);
    // Half a button plus 15 gives 215, so the pair stands 30 units apart with outer edges at 415,
    // inside the panel's half width of 470.
    const float x = kRollSize.x * 0.5f + 15.0f;
    chest.btnRoll = RollButton(kit, panel, "btnRoll", -x, UiPalette::kGreen, IconKind::Ticket, "Open");
    chest.btnAds = RollButton(kit, panel, "btnAds", x, kPurple, IconKind::Play, "Free");
    // Comes last so that the card lies above the crate, the rolls and the close button.
    BuildPrizeCard(kit, parts.root, chest);
    screens.dialogChest = parts.root;
}
