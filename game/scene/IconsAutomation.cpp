/*
 * Draws every icon of one skin kind into a single enlarged sheet and writes it as a PNG. Run
 * resolves the kind, sizes the sheet from the icon count and the first icon, fills it with the
 * paper colour, then has Paste blend each icon into its grid cell. The file is written only after
 * every icon has matched the first one's size.
 */
#include "game/scene/IconsAutomation.h"

#include "engine/app/AutomationServer.h"
#include "engine/render/Bitmap.h"
#include "engine/render/TextureRegistry.h"
#include "game/content/SkinCatalogue.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

constexpr int kColumns = 4;
constexpr int kZoom = 2; // each icon pixel as 2 × 2, so the sheet shows their edges
constexpr int kGap = 16;
constexpr std::array<std::uint8_t, 4> kPaper{0xF3, 0xF0, 0xE8, 0xFF};

// Matches the word against the catalogue's own kind names; a kind absent from this list cannot be
// drawn, even if the catalogue has it.
std::optional<SkinKind> KindNamed(const std::string& name) {
    for (const SkinKind kind : {SkinKind::Car, SkinKind::Trail, SkinKind::Man, SkinKind::Envi}) {
        if (SkinCatalogue::KindName(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

// Draws the icon over the paper at (left, top), blending by its alpha.
void Paste(rr::Bitmap& sheet, const rr::Texture& icon, int left, int top) {
    for (int y = 0; y < icon.height * kZoom; ++y) {
        for (int x = 0; x < icon.width * kZoom; ++x) {
            // Integer division repeats source pixels: with a zoom of 2, sheet rows 0 and 1 both
            // read icon row 0, and rows 2 and 3 read icon row 1.
            const std::uint8_t* from = &icon.pixels[static_cast<std::size_t>(
                ((y / kZoom) * icon.width + x / kZoom) * icon.channels)];
            std::uint8_t* to =
                &sheet.rgba[static_cast<std::size_t>(((top + y) * sheet.width + left + x) * 4)];
            // An icon without a fourth channel counts as opaque.
            const int alpha = icon.channels == 4 ? from[3] : 255;
            for (int c = 0; c < 3; ++c) {
                // Black at alpha 128 over a paper red of 243 gives 243 * 127 / 255 = 121. The
                // sheet's own alpha byte is left at the paper's 255.
                to[c] = static_cast<std::uint8_t>((from[c] * alpha + to[c] * (255 - alpha)) / 255);
            }
        }
    }
}

rr::AutomationReply Run(const rr::AutomationServer::Arguments& args) {
    const std::optional<SkinKind> kind = KindNamed(args[0]);
    if (!kind) {
        return rr::AutomationReply::Error("icons: unknown kind '" + args[0] + "' (car, trail, man, envi)");
    }
    const int count = SkinCatalogue::Count(*kind);
    const rr::Texture* first = rr::TextureRegistry::Get(SkinCatalogue::Icon(*kind, 0));
    // A cell carries the gap after its icon, and the sheet adds one leading gap: icons 64 wide
    // give cells of 144 and a four-column sheet of 592.
    const int cell = first->width * kZoom + kGap;
    // Rounds up, so 5 icons take (5 + 3) / 4 = 2 rows.
    const int rows = (count + kColumns - 1) / kColumns;
    rr::Bitmap sheet;
    sheet.width = kGap + std::min(count, kColumns) * cell;
    sheet.height = kGap + rows * cell;
    sheet.rgba.resize(static_cast<std::size_t>(sheet.width * sheet.height * 4));
    for (std::size_t i = 0; i < sheet.rgba.size(); i += 4) {
        std::copy(kPaper.begin(), kPaper.end(), sheet.rgba.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (int skin = 0; skin < count; ++skin) {
        const rr::Texture& icon = *rr::TextureRegistry::Get(SkinCatalogue::Icon(*kind, skin));
        // Cells and sheet are sized from the first icon; a larger one would spill over its
        // neighbours or past the end of the pixel buffer.
        if (icon.width != first->width || icon.height != first->height) {
            return rr::AutomationReply::Error("icons: " + args[0] + " icon " + std::to_string(skin) +
                                              " is not the size of the others");
        }
        // Fills row by row: skin 5 lands in column 1 of row 1, both counted from zero.
        Paste(sheet, icon, kGap + (skin % kColumns) * cell, kGap + (skin / kColumns) * cell);
    }
    std::string error;
    if (!sheet.WritePng(args[1], error)) {
        return rr::AutomationReply::Error("icons: " + error);
    }
    return rr::AutomationReply::Ok({{"count", count}, {"size", first->width}});
}

} // namespace

void IconsAutomation::Register(rr::AutomationServer& server) {
    // Run indexes args[0] and args[1] without checking the size, so it depends on this two-word
    // registration.
    server.Register("icons", "icons car|trail|man|envi FILE", 2, 2, Run);
}
