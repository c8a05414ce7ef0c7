/*
 * Populate converts the text to UTF-16 once, then lays it out anew for each trial size with a
 * fresh TextLayout, all trials writing into one local vertex array. The last layout supplies the
 * results, so the search has to end on the size it chose. Layout records are y-down;
 * GetTextAnchorOffset yields a single shift that vertices, characters and lines share, added
 * before y is negated. The result arrays are filled only after the loop, and the vertex array is
 * handed back last.
 */
#include "Runtime/TextRendering/NativeTextGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextLayout.h"

namespace TextRendering
{
namespace
{
constexpr float kTextGeneratorUnlimited = std::numeric_limits<float>::max();
// Added to a width or height limit so a block exactly as large as its box still fits.
constexpr float kTextGeneratorLimitSlack = 0.0001f;

// floor(v), capped at the largest font size; saturating, NaN gives 0.
int32_t TextGeneratorFloorSize(float value)
{
    const float floored = std::floor(value);
    // NaN differs from itself, so it is caught here, before the comparisons, which it would fail
    // on the way to an undefined cast to int.
    if (!(floored == floored))
        return 0;
    if (floored >= static_cast<float>(kMaxFontSize))
        return kMaxFontSize;
    if (floored <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(floored);
}
} // namespace

// Row 0 puts the block's top on the box's top, row 1 centres it, row 2 aligns the bottoms; an
// anchor outside 0 to 8 skips this and only the pivot is subtracted. The pivot counts y from the
// bottom, hence 1 - pivot.y. For anchor 4, pivot (0.5, 0.5), a 100 × 40 box and extents (-6, 0,
// 12, 13), y is 13.5 - 20 = -6.5, which rounds to -6.
Vector3f GetTextAnchorOffset(float width, float height, const Rectf& extents, int32_t anchor, Vector2f pivot,
                             bool round)
{
    float ax = 0.0f;
    float ay = 0.0f;
    if (anchor >= 0 && anchor <= 8)
    {
        const int32_t column = anchor % 3;
        const int32_t row = anchor / 3;
        ax = column == 1 ? width * 0.5f : (column == 2 ? width : 0.0f);
        if (row == 0)
            ay = -extents.y;
        else if (row == 1)
            ay = (height - extents.height) * 0.5f - extents.y;
        else
            ay = height - (extents.y + extents.height);
    }
    Vector3f offset(ax - pivot.x * width, ay - (1.0f - pivot.y) * height, 0.0f);
    if (round)
    {
        offset.x = std::floor(offset.x + 0.5f);
        offset.y = std::floor(offset.y + 0.5f);
    }
    return offset;
}

NativeTextGenerator::NativeTextGenerator()
    : m_Vertices(kMemDynamicArray), m_Characters(kMemDynamicArray), m_Lines(kMemDynamicArray)
{
}

void NativeTextGenerator::FreeResults()
{
    m_Lines.clear_dealloc();
    m_Characters.clear_dealloc();
    m_Vertices.clear_dealloc();
}

bool NativeTextGenerator::Populate(const char* utf8, size_t byteLength, FontImpl* font,
                                   const TextGeneratorSettings& settings, uint32_t& errors)
{
    errors = 0;
    // Cleared before the font check, so a failed call leaves IsValid false while the earlier
    // arrays and counts stay readable.
    m_Valid = false;
    if (font == nullptr)
    {
        errors = kTextGeneratorNoFont;
        return false;
    }

    dynamic_array<char16_t> text(kMemTempAlloc);
    ConvertTextToUTF16(utf8, byteLength, text);
    const size_t length = text.size();

    const int32_t anchor = settings.anchor;
    const int32_t alignment = anchor >= 0 && anchor <= 8 ? anchor % 3 : kTextAlignLeft;
    const bool wide = settings.horizontalOverflow == kTextOverflowUnlimited;
    const bool tall = settings.verticalOverflow == kTextOverflowUnlimited;
    const float boxWidthLimit = settings.extents.x * settings.scaleFactor + kTextGeneratorLimitSlack;
    const float boxHeightLimit = settings.extents.y * settings.scaleFactor + kTextGeneratorLimitSlack;
    int32_t fontSize = settings.fontSize;
    if (fontSize == 0)
        fontSize = font->IsDynamic() ? font->GetOwner().m_FontSize : 0;

    const bool bestFit = settings.bestFit && !(wide && tall);
    // The search bounds are 64-bit: sizes near the int limit would overflow the midpoint and the step below it.
    int64_t lo = TextGeneratorFloorSize(static_cast<float>(settings.minSize) * settings.scaleFactor);
    int64_t hi =
        TextGeneratorFloorSize(static_cast<float>(std::max(settings.minSize, settings.maxSize)) * settings.scaleFactor);
    const int32_t requested = TextGeneratorFloorSize(static_cast<float>(fontSize) * settings.scaleFactor);
    const int32_t start = bestFit ? static_cast<int32_t>(std::max(lo, std::min<int64_t>(requested, hi))) : requested;

    TextLayoutSettings layoutSettings;
    layoutSettings.color = settings.color.GetUInt32();
    layoutSettings.size = start;
    layoutSettings.widthLimit = wide ? kTextGeneratorUnlimited : boxWidthLimit;
    layoutSettings.heightLimit = tall ? kTextGeneratorUnlimited : boxHeightLimit;
    layoutSettings.richText = settings.richText;
    layoutSettings.style = settings.fontStyle;
    layoutSettings.scaleFactor = settings.scaleFactor;
    layoutSettings.lineSpacing = settings.lineSpacing;
    layoutSettings.pixelScale = 1.0f;
    layoutSettings.alignment = alignment;
    layoutSettings.tabSize = 4;
    layoutSettings.flags = kTextLayoutPixelRounding |
                           (settings.layoutFlags & (kTextLayoutKeepOutOfBoundsLines | kTextLayoutAlignByGeometry));

    // The layout fills an array this population holds alone (taking over the kept storage): caching glyphs
    // may run scripts, which may populate this generator again before this population ends.
    dynamic_array<UIVertex> vertices(std::move(m_Vertices));
    std::optional<TextLayout> layout;
    int32_t trial = start;
    for (;;)
    {
        // Four vertices for each character and four for the end of the text; valid UTF-8 never
        // yields more UTF-16 units than it has bytes, so byteLength bounds the count.
        vertices.resize_initialized(byteLength * 4 + 4, UIVertex());
        // The size setting stays at start and the ratio carries the trial: 12 after a start of 15
        // gives 0.8. A start of 0 would divide by zero, so it gets 1.
        layoutSettings.bestFitRatio = start != 0 ? static_cast<float>(trial) / static_cast<float>(start) : 1.0f;
        layout.emplace(text.data(), static_cast<int32_t>(length), *font, layoutSettings, vertices);
        layout->Prepare();
        const bool fits = layout->Layout(errors);
        if (!bestFit || lo >= hi)
            break;
        if (fits)
            lo = trial;
        else
            hi = trial - 1;
        // Rounds up so the range still shrinks when two sizes remain: with 10 and 11 left, trying
        // 10 and finding it fits would leave lo at 10 forever. Once lo meets hi, the loop lays out
        // one last time and stops, whether or not that fits.
        trial = static_cast<int32_t>((hi + lo + 1) / 2);
    }
    m_FontSizeUsedForBestFit = trial;

    const Rectf extents = layout->GetExtents();
    // With a lifted overflow and updateBounds the box takes the block's size; otherwise it keeps
    // the limit, slack included.
    const float boxWidth = settings.updateBounds && wide ? extents.width : boxWidthLimit;
    const float boxHeight = settings.updateBounds && tall ? extents.height : boxHeightLimit;
    m_ExtentsWidth = boxWidth;
    m_ExtentsHeight = boxHeight;
    const Vector3f offset = GetTextAnchorOffset(boxWidth, boxHeight, extents, anchor, settings.pivot, true);

    const uint32_t written = layout->GetVertexCount();
    for (uint32_t v = 0; v < written; ++v)
    {
        Vector3f& position = vertices[v].position;
        position.x += offset.x;
        position.y = -(position.y + offset.y);
    }
    const dynamic_array<Vector2f>& positions = layout->GetPositions();
    const dynamic_array<float>& advances = layout->GetAdvances();
    m_Characters.resize_uninitialized(positions.size());
    for (size_t n = 0; n < positions.size(); ++n)
        m_Characters[n] = UICharInfo{Vector2f(positions[n].x + offset.x, -(positions[n].y + offset.y)), advances[n]};
    const dynamic_array<UILineInfo>& lines = layout->GetLines();
    m_Lines.resize_uninitialized(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        m_Lines[i] = UILineInfo{lines[i].startCharIdx, lines[i].height, -(lines[i].topY + offset.y)};

    vertices.resize_uninitialized(written);
    // Gives back the storage taken before the loop for the next population to reuse, replacing
    // whatever a nested population stored meanwhile.
    m_Vertices = std::move(vertices);
    m_VertexCount = static_cast<int32_t>(written);
    m_Valid = true;
    return true;
}
} // namespace TextRendering
