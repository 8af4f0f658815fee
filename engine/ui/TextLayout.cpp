/*
 * Turns a string into positioned glyph and icon boxes in stages: ReadItems decodes it into items,
 * LayOutText fills in their advances and kerning, BreakLines cuts them into spans, and a last loop
 * places the spans line by line. Spans are half-open ranges of item indices, not byte offsets.
 * Advances and kerning must be set before BreakLines runs, because it and WidthOf sum them.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/TextSprites.h"
#include "engine/ui/Utf8.h"

#include <algorithm>

namespace rr {
namespace {

constexpr std::string_view kSpriteTag = "<sprite=";
// Canvas units a line may pass the box's width by without breaking (rounding).
constexpr float kWidthTolerance = 1e-3f;

struct Item {
    char32_t codepoint = 0;
    int sprite = -1;   // index into TextSprites, or -1 for a character
    float advance = 0; // canvas units
    float kerning = 0; // against the previous item, applied before this one
};

bool IsSpace(const Item& item) {
    return item.sprite < 0 && (item.codepoint == U' ' || item.codepoint == U'\t');
}
bool IsBreak(const Item& item) {
    return item.sprite < 0 && item.codepoint == U'\n';
}

// "<sprite=N>" with a known N at text[index]: its index, and index moved past it.
int ReadSpriteTag(std::string_view text, std::size_t& index) {
    if (text.compare(index, kSpriteTag.size(), kSpriteTag) != 0) {
        return -1;
    }
    std::size_t at = index + kSpriteTag.size();
    int number = 0;
    const std::size_t digitsStart = at;
    // Three digits at most, so number stays under 1000; in sprite=0012 the fourth digit stands
    // where '>' must be and the tag is refused.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - digitsStart < 3) {
        number = number * 10 + (text[at] - '0');
        ++at;
    }
    // index is still untouched here, so after a refusal the caller decodes the '<' as a plain
    // character.
    if (at == digitsStart || at >= text.size() || text[at] != '>' ||
        number >= static_cast<int>(TextSprites::Count())) {
        return -1;
    }
    index = at + 1;
    return number;
}

std::vector<Item> ReadItems(std::string_view text) {
    std::vector<Item> items;
    items.reserve(text.size());
    // No increment: both readers move index past what they took, a tag as a whole and a character
    // by its UTF-8 bytes.
    for (std::size_t index = 0; index < text.size();) {
        Item item;
        if (text[index] == '<') {
            item.sprite = ReadSpriteTag(text, index);
        }
        if (item.sprite < 0) {
            item.codepoint = DecodeUtf8(text, index);
        }
        items.push_back(item);
    }
    return items;
}

struct Span {
    std::size_t begin, end;
};

float WidthOf(const std::vector<Item>& items, Span span) {
    // To the end of the last non-space item; kerning inside the span only.
    float pen = 0.0f;
    float width = 0.0f;
    for (std::size_t i = span.begin; i < span.end; ++i) {
        // Summed exactly as BreakLines sums, so a box as wide as a line keeps it whole.
        pen += (i > span.begin ? items[i].kerning : 0.0f) + items[i].advance;
        // With letters 10 wide and spaces 5, "AB " measures 20 though pen ends at 25; a span of
        // nothing but spaces measures 0.
        if (!IsSpace(items[i])) {
            width = pen;
        }
    }
    return width;
}

// For "aaa bbb" with letters 10 wide, a space 5 wide and maxWidth 50, the second b would reach 55,
// so the first span ends at the space and the next starts at the first b.
std::vector<Span> BreakLines(const std::vector<Item>& items, float maxWidth, bool wrap) {
    std::vector<Span> lines;
    std::size_t start = 0;
    std::size_t lastSpace = items.size(); // none yet in this line
    float pen = 0.0f;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (IsBreak(item)) {
            lines.push_back({start, i});
            start = i + 1;
            lastSpace = items.size();
            pen = 0.0f;
            continue;
        }
        const float step = (i > start ? item.kerning : 0.0f) + item.advance;
        // A space may hang past the width without causing a break, and the first item of a line
        // stays on it however wide it is.
        if (wrap && !IsSpace(item) && i > start && pen + step > maxWidth + kWidthTolerance) {
            if (lastSpace != items.size()) {
                lines.push_back({start, lastSpace});
                start = lastSpace + 1;
                // Spaces right after the break point are dropped too.
                while (start < i && IsSpace(items[start])) {
                    ++start;
                }
            } else {
                lines.push_back({start, i});
                start = i;
            }
            lastSpace = items.size();
            pen = 0.0f;
            // Summed afresh because the new first item no longer counts its kerning; in the
            // example above pen becomes 20, for two b's.
            for (std::size_t j = start; j < i; ++j) {
                pen += (j > start ? items[j].kerning : 0.0f) + items[j].advance;
            }
            pen += (i > start ? item.kerning : 0.0f) + item.advance;
            continue;
        }
        if (IsSpace(item)) {
            lastSpace = i;
        }
        pen += step;
    }
    // Holds the result to at least one span, which the block height in LayOutText relies on, and
    // gives a trailing '\n' its empty last line: "a\n" yields {0, 1} and {2, 2}.
    if (start < items.size() || items.empty() || IsBreak(items.back())) {
        lines.push_back({start, items.size()});
    }
    return lines;
}

// Share of the line's free space that goes to its left.
float HorizontalFactor(TextAlign align) {
    switch (align) {
    case TextAlign::UpperLeft:
    case TextAlign::MiddleLeft:
    case TextAlign::LowerLeft:
        return 0.0f;
    case TextAlign::UpperCenter:
    case TextAlign::MiddleCenter:
    case TextAlign::LowerCenter:
        return 0.5f;
    default:
        return 1.0f;
    }
}

// 1 puts the block at the top of the box, because y grows upwards.
float VerticalFactor(TextAlign align) {
    switch (align) {
    case TextAlign::UpperLeft:
    case TextAlign::UpperCenter:
    case TextAlign::UpperRight:
        return 1.0f;
    case TextAlign::MiddleLeft:
    case TextAlign::MiddleCenter:
    case TextAlign::MiddleRight:
        return 0.5f;
    default:
        return 0.0f;
    }
}

} // namespace

TextLayout LayOutText(std::string_view text, const TextStyle& style, glm::vec2 box, float pixelsPerUnit) {
    TextLayout layout;
    if (text.empty() || style.fontSize <= 0.0f) {
        return layout;
    }
    FontAtlas& atlas = FontAtlas::Get(style.face);
    const int bucket = FontAtlas::SizeBucket(style.fontSize * pixelsPerUnit);
    // Canvas units per pixel of the bucket: size 48 rasterised in bucket 72 gives 2/3.
    const float toUnits = style.fontSize / static_cast<float>(bucket);

    std::vector<Item> items = ReadItems(text);
    for (std::size_t i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        if (item.sprite >= 0) {
            item.advance = kSpriteAdvance * style.fontSize;
        } else if (!IsBreak(item)) {
            item.advance = atlas.GetGlyph(item.codepoint, bucket).advance * toUnits;
            // Sprites get no kerning on either side. Kerning found across a line start does not
            // count, as the first item of a span skips it.
            if (i > 0 && items[i - 1].sprite < 0) {
                item.kerning = atlas.Kerning(items[i - 1].codepoint, item.codepoint, bucket) * toUnits;
            }
        }
    }

    const std::vector<Span> spans = BreakLines(items, box.x, style.wrap && box.x > 0.0f);
    const FontMetrics metrics = atlas.Metrics(bucket);
    const float ascent = metrics.ascent * toUnits;
    const float descent = metrics.descent * toUnits;
    const float lineHeight = metrics.lineHeight * toUnits * style.lineSpacing;
    const float blockHeight = ascent - descent + lineHeight * static_cast<float>(spans.size() - 1);
    const float vertical = VerticalFactor(style.alignment);
    const float top = blockHeight + (box.y - blockHeight) * vertical;
    const float horizontal = HorizontalFactor(style.alignment);

    for (std::size_t line = 0; line < spans.size(); ++line) {
        const Span span = spans[line];
        LaidLine laid;
        laid.width = WidthOf(items, span);
        // Goes negative for a line wider than the box: centred, a width of 340 in 300 starts at
        // -20 and sticks out equally on both sides.
        laid.left = (box.x - laid.width) * horizontal;
        laid.baseline = top - ascent - lineHeight * static_cast<float>(line);
        layout.size.x = std::max(layout.size.x, laid.width);
        layout.lines.push_back(laid);

        float pen = laid.left;
        for (std::size_t i = span.begin; i < span.end; ++i) {
            const Item& item = items[i];
            if (i > span.begin) {
                pen += item.kerning;
            }
            if (item.sprite >= 0) {
                // A square of the font size, centred in its advance, riding a
                // little below the baseline like the round letters do.
                const float side = style.fontSize;
                const glm::vec2 min(pen + (item.advance - side) * 0.5f, laid.baseline + descent * 0.5f);
                layout.icons.push_back({static_cast<std::size_t>(item.sprite), min, min + side});
            } else if (!IsSpace(item)) {
                const Glyph& glyph = atlas.GetGlyph(item.codepoint, bucket);
                if (glyph.size.x > 0.0f && glyph.size.y > 0.0f) {
                    LaidGlyph quad;
                    quad.min = glm::vec2(pen, laid.baseline) + glyph.offset * toUnits;
                    quad.max = quad.min + glyph.size * toUnits;
                    quad.uvMin = glyph.uvMin;
                    quad.uvMax = glyph.uvMax;
                    quad.texture = glyph.texture;
                    layout.glyphs.push_back(quad);
                }
            }
            pen += item.advance;
        }
    }
    layout.size.y = blockHeight;
    return layout;
}

} // namespace rr
