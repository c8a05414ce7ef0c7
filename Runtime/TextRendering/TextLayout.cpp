/*
 * Turns a UTF-16 string into vertices, triangle indices, cursor positions and line records in one
 * forward walk. Prepare must run first: it resolves the markup, has the font cache the glyphs and
 * sizes the arrays. Layout then fills slot after slot with a shared pen, whose y is still the
 * baseline of the line before. When a line ends by a break or a wrap, it is aligned, its height
 * comes from its largest slot, and its slots move down to their own baseline. A false result from
 * that step travels back through the callers and stops the walk.
 */
#include "Runtime/TextRendering/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/SaturatingTrunc.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Strings/UnicodeConversion.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/RichText.h"

namespace TextRendering
{
namespace
{
// The immediate-destruction bit the destroys of components and game objects check, set while glyphs are
// cached: a texture rebuild calls scripts, which must not destroy what is being laid out.
constexpr int32_t kTextLayoutDestructionGuard = 1;
// Start value of m_Top, so that the first finished line replaces it in the minimum.
constexpr float kTextLayoutLargestFloat = std::numeric_limits<float>::max();

// The size of text outside size tags, with the best-fit ratio applied and halves rounded up: 15 at
// ratio 0.5 gives floor(7.5 + 0.5) = 8.
int32_t TextLayoutBaseSize(const FontImpl& font, const TextLayoutSettings& settings)
{
    const int32_t requested = settings.size != 0 ? settings.size : font.GetOwner().m_FontSize;
    return SaturatingTruncToInt32(std::floor(static_cast<float>(requested) * settings.bestFitRatio + 0.5f));
}

// Gives each list the temporary allocator in its constructor; the index only drives the pack
// expansion and its value is discarded.
template <size_t... I> std::array<dynamic_array<uint16_t>, sizeof...(I)> MakeTextIndexLists(std::index_sequence<I...>)
{
    return {(static_cast<void>(I), dynamic_array<uint16_t>(kMemTempAlloc))...};
}

// Orders pairs by first code, then by second. The binary search in KerningFor relies on the
// kerning table being sorted this way.
bool KerningCodesLess(const KerningValue& value, const KerningCodes& codes)
{
    return value.first.first != codes.first ? value.first.first < codes.first : value.first.second < codes.second;
}
} // namespace

float ClampTextPixelScale(float scale)
{
    // Written as a negated test so that NaN ends here too, along with zero and negative scales.
    if (!(scale > 0.0f))
        return 1.0f;
    return std::min(scale, kMaxTextPixelScale);
}

void ConvertTextToUTF16(const char* utf8, size_t byteLength, dynamic_array<char16_t>& units)
{
    // One unit per byte is enough room: UTF-8 sequences of one to three bytes give one unit, and
    // those of four bytes give two.
    units.resize_uninitialized(byteLength);
    size_t count = 0;
    if (byteLength != 0 && !UTF8ToUTF16(utf8, byteLength, units.data(), count))
        count = 0;
    units.resize_uninitialized(count);
}

// The text is kept as a pointer, so it must outlive the layout. A null text or a negative length
// counts as empty. m_Formats reads m_BaseSize, so m_BaseSize has to stay declared before it in the
// class.
TextLayout::TextLayout(const char16_t* text, int32_t length, FontImpl& font, const TextLayoutSettings& settings,
                       dynamic_array<UIVertex>& vertices)
    : m_Changes(kMemTempAlloc), m_Indices(MakeTextIndexLists(std::make_index_sequence<kMaxTextMaterials>())),
      m_Vertices(vertices), m_Font(font), m_FontInUse(font.GetOwner()), m_BaseSize(TextLayoutBaseSize(font, settings)),
      m_ScaleFactor(settings.scaleFactor), m_Text(text), m_Length(text != nullptr ? std::max(length, 0) : 0),
      m_Alignment(settings.alignment), m_WidthLimit(settings.widthLimit), m_HeightLimit(settings.heightLimit),
      m_RichText(settings.richText), m_PixelRounding((settings.flags & kTextLayoutPixelRounding) != 0),
      m_Style(settings.style), m_TabSize(settings.tabSize), m_LineSpacing(settings.lineSpacing),
      m_BestFitRatio(settings.bestFitRatio), m_PixelScale(ClampTextPixelScale(settings.pixelScale)),
      m_KeepOutOfBoundsLines((settings.flags & kTextLayoutKeepOutOfBoundsLines) != 0),
      m_AlignByGeometry((settings.flags & kTextLayoutAlignByGeometry) != 0), m_Positions(kMemTempAlloc),
      m_Advances(kMemTempAlloc), m_Sizes(kMemTempAlloc), m_Lines(kMemTempAlloc),
      m_Formats(settings.color, m_BaseSize, settings.style)
{
}

// Snaps to the pixel grid when rounding is on: at pixel scale 2, 1.3 becomes floor(2.6 + 0.5) / 2
// = 1.5.
float TextLayout::Round(float v) const
{
    return m_PixelRounding ? std::floor(v * m_PixelScale + 0.5f) / m_PixelScale : v;
}

// Equals Round(-v), not -Round(v); the two differ on halves. At scale 1, 2.5 gives floor(-2.0) =
// -2, where -Round(2.5) would give -3.
float TextLayout::RoundNegated(float v) const
{
    return m_PixelRounding ? std::floor(0.5f - v * m_PixelScale) / m_PixelScale : -v;
}

// Converts a metric stated at the font's own size: an ascent of 12 in a font of size 16 becomes 24
// at size 32. Size 0 means the font's own size and returns the metric as it is, which also avoids
// dividing by a font size of 0.
float TextLayout::Scaled(float metric, float size) const
{
    const int32_t fontSize = m_Font.GetOwner().m_FontSize;
    if (size == 0.0f || fontSize == 0)
        return metric;
    return metric * std::min(size, static_cast<float>(kMaxFontSize)) / static_cast<float>(fontSize);
}

// The order matters: tag sizes and materials must be final before the changes go to the glyph
// cache, and the space advance and texture size are read after caching, which may rebuild the
// texture. The line list, format stack and change cursor are not reset, so one object serves one
// layout.
void TextLayout::Prepare()
{
    if (m_RichText)
        ParseRichTextFormat(m_Text, m_Length, m_Changes);
    m_MaterialCount = 1;
    for (TextFormatChange& change : m_Changes)
    {
        // A tag's size takes both the scale factor and the best-fit ratio: 20 at 1.5 and 0.5 gives
        // 15. A size of 0 falls back to the base size, which already contains the ratio.
        if ((change.flags & TextFormatChange::kSize) != 0)
            change.size = change.size != 0
                              ? SaturatingTruncToInt32(static_cast<float>(change.size) * m_ScaleFactor * m_BestFitRatio)
                              : SaturatingTruncToInt32(static_cast<float>(m_BaseSize) * m_ScaleFactor);
        if ((change.flags & (TextFormatChange::kMaterial | TextFormatChange::kQuad)) != 0)
        {
            // The material later indexes m_Indices, so an index outside the array is replaced by 0
            // here.
            if (change.material < 0 || change.material >= kMaxTextMaterials)
            {
                WarningString(Format("Only %d materials are allowed per TextMesh.", kMaxTextMaterials).c_str());
                change.material = 0;
            }
            // Highest index plus one, not the number of materials in use: text using 0 and 3
            // counts 4.
            m_MaterialCount = std::max(m_MaterialCount, change.material + 1);
        }
    }

    {
        // The returned value is passed back once caching is done, which ends the guard.
        const int32_t guard =
            SetDisableImmediateDestruction(GetDisableImmediateDestruction() | kTextLayoutDestructionGuard);
        const char16_t space = u' ';
        // The space is requested on its own because the tab width is measured from it below, even
        // when the text contains none.
        m_Font.CacheFontForText(&space, 1, m_BaseSize, m_Style, nullptr, m_PixelScale);
        m_Font.CacheFontForText(m_Text, m_Length, m_BaseSize, m_Style, &m_Changes, m_PixelScale);
        SetDisableImmediateDestruction(guard);
    }

    float spaceAdvance = m_Font.GetCharacterAdvance(u' ', m_BaseSize, m_Style, nullptr, m_PixelScale);
    // A font without a space advance still gets usable tabs: 4 units per space, so 16 for a tab of
    // 4 spaces.
    if (spaceAdvance == 0.0f)
        spaceAdvance = 4.0f;
    m_TabWidth = static_cast<float>(SaturatingTruncToInt32(static_cast<float>(m_TabSize) * spaceAdvance));

    // Glyphs sampled without padding bleed into their neighbours unless their quads and uvs grow by half a
    // texel.
    m_GuardTextureWidth = m_GuardTextureHeight = 0.0f;
    if (m_Font.m_CharacterPadding == 0)
    {
        Object* object = ResolvePPtr(m_Font.GetOwner().GetTexture());
        if (object != nullptr && object->IsDerivedFrom(&TypeOf::Texture))
        {
            const auto* texture = static_cast<const Texture*>(object);
            if (texture->GetDataWidth() > 0 && texture->GetDataHeight() > 0)
            {
                m_GuardTextureWidth = static_cast<float>(texture->GetDataWidth());
                m_GuardTextureHeight = static_cast<float>(texture->GetDataHeight());
            }
        }
    }

    // The pen starts at y = 0; the first FinishLine lowers it by that line's ascent, which puts
    // the top of the line at 0.
    m_PreviousDescent = 0.0f;
    m_Top = kTextLayoutLargestFloat;
    m_Bottom = 0.0f;
    m_Pen = Vector3f(0.0f, 0.0f, 0.0f);

    // One slot is held back for the implicit line break: 44 vertices leave room for 10 characters.
    // The signed 64-bit type keeps the subtraction from wrapping when there are fewer than 4
    // vertices; the limit is then -1 and Layout places nothing.
    const int64_t room = (static_cast<int64_t>(m_Vertices.size()) - 4) / 4;
    m_CharacterLimit = m_Vertices.size() < 4 ? -1 : static_cast<int32_t>(std::min<int64_t>(m_Length, room));
    // Reached from 16383 characters on. Cut to 16382, the text and its final break use 16383
    // slots, or 65532 vertices, so the highest vertex number is 65531.
    if (4 * static_cast<int64_t>(m_CharacterLimit) + 4 >= 65536)
    {
        ErrorString("String too long for TextMeshGenerator. Cutting off characters.");
        m_CharacterLimit = kMaxTextLayoutCharacters;
    }
    const size_t slots = static_cast<size_t>(m_CharacterLimit + 1);
    m_Positions.resize_initialized(slots, Vector2f(), true);
    m_Advances.resize_initialized(slots, 0.0f, true);
    m_Sizes.resize_initialized(slots, 0.0f, true);
    m_VertexCursor = 0;
    m_Fits = true;
}

// Returns false both when the walk stops early and when it reaches the end with m_Fits cleared, by
// a split word or by a line kept below the height limit.
bool TextLayout::Layout(uint32_t& errors)
{
    // Most texts draw with material 0 alone: its list grows once, if the caller lent it no buffer as large.
    m_Indices[0].reserve(static_cast<size_t>(std::max(m_CharacterLimit, 0)) * 6);
    m_CurrentIndex = 0;
    // The limit itself is included: two characters give slots 0, 1 and 2, the last being the
    // implicit break that finishes the final line.
    while (m_CurrentIndex <= m_CharacterLimit)
    {
        if (!ProcessFormatChanges())
            return false;
        const int32_t n = m_CurrentIndex;
        const char16_t c = n < m_CharacterLimit ? m_Text[n] : u'\n';
        // The cursor sits one ascent above the pen. Its y is provisional, like that of the
        // vertices, until FinishLine moves the line down.
        m_Positions[static_cast<size_t>(n)] =
            Vector2f(m_Pen.x, m_Pen.y - Round(Scaled(m_Font.m_Ascent, static_cast<float>(Current().size))));
        bool placed = true;
        switch (c)
        {
        case u'\t':
            placed = PlaceTab();
            break;
        case u' ':
            PlaceSpace(errors);
            break;
        case u'\n':
            placed = BreakLine();
            break;
        default:
            placed = PlaceCharacter(c, errors);
            break;
        }
        if (!placed)
            return false;
        ++m_CurrentIndex;
    }
    return m_Fits;
}

// Applies the tags that start at the current index and steps over their characters, so that Layout
// continues at the first slot after them. A bold tag of three characters at index 0 fills slots 0
// to 2 as empty and leaves the index at 3.
bool TextLayout::ProcessFormatChanges()
{
    // Skipping one tag can land on the start of the next, so adjacent tags are handled in the same
    // loop.
    while (m_NextChange < m_Changes.size() && m_Changes[m_NextChange].position <= m_CurrentIndex)
    {
        const TextFormatChange& change = m_Changes[m_NextChange++];
        // Must come before PlaceQuad, which reads size, colour and material from the top of the
        // stack.
        m_Formats.Apply(change);
        // An opening quad draws in the slot of its first character; the rest of its tag becomes
        // empty slots below. At the limit the slot belongs to the implicit break, so no quad is
        // placed.
        if ((change.flags & (TextFormatChange::kQuad | TextFormatChange::kClosing)) == TextFormatChange::kQuad &&
            m_CurrentIndex < m_CharacterLimit)
        {
            if (!PlaceQuad(change))
                return false;
            ++m_CurrentIndex;
        }
        // Clamped so that a tag cannot swallow the slot of the implicit break.
        const int64_t end = std::min<int64_t>(int64_t(change.position) + change.length, m_CharacterLimit);
        while (m_CurrentIndex < end)
            PlaceEmptySlot(m_CurrentIndex++);
    }
    // Recorded once the tags are applied, because FinishLine takes the line height from these
    // sizes.
    m_Sizes[static_cast<size_t>(m_CurrentIndex)] = static_cast<float>(Current().size);
    return true;
}

void TextLayout::SetSlotVertices(int32_t slot, const Vector3f* corners, const Vector2f* uvs)
{
    const ColorRGBA32 color = ColorRGBA32::FromUInt32(Current().color);
    UIVertex* vertex = &m_Vertices[static_cast<size_t>(slot) * 4];
    for (int i = 0; i < 4; ++i)
    {
        vertex[i].position = corners[i];
        vertex[i].color = color;
        vertex[i].uv0 = uvs != nullptr ? uvs[i] : Vector2f();
    }
    // The cursor is the end of the highest slot written: slot 0 sets it to 4. FinishLine pulls it
    // back when it drops a line.
    m_VertexCursor = std::max(m_VertexCursor, static_cast<uint32_t>(slot + 1) * 4);
}

// Four vertices on the pen's line, the first and last at x0, the second and third at x1.
void TextLayout::SetSlotVerticesAt(int32_t slot, float x0, float x1)
{
    const Vector3f corners[4] = {Vector3f(x0, m_Pen.y, m_Pen.z), Vector3f(x1, m_Pen.y, m_Pen.z),
                                 Vector3f(x1, m_Pen.y, m_Pen.z), Vector3f(x0, m_Pen.y, m_Pen.z)};
    SetSlotVertices(slot, corners, nullptr);
}

// Adds two triangles to the current material's list; slot 2 gives 9, 10, 8 and 10, 11, 8.
// Whitespace and empty slots do not come here, so they cost vertices but no triangles.
void TextLayout::AddSlotIndices(int32_t slot)
{
    dynamic_array<uint16_t>& indices = m_Indices[static_cast<size_t>(Current().material)];
    const auto base = static_cast<uint16_t>(slot * 4);
    const size_t at = indices.size();
    indices.resize_uninitialized(at + 6);
    uint16_t* out = indices.data() + at;
    out[0] = static_cast<uint16_t>(base + 1);
    out[1] = static_cast<uint16_t>(base + 2);
    out[2] = base;
    out[3] = static_cast<uint16_t>(base + 2);
    out[4] = static_cast<uint16_t>(base + 3);
    out[5] = base;
}

void TextLayout::PlaceEmptySlot(int32_t slot)
{
    SetSlotVerticesAt(slot, m_Pen.x, m_Pen.x);
    const auto index = static_cast<size_t>(slot);
    m_Positions[index] = Vector2f(m_Pen.x, m_Pen.y);
    m_Advances[index] = 0.0f;
    // Size 0 keeps the characters of a tag from raising the height of their line.
    m_Sizes[index] = 0.0f;
}

// Places a picture standing on the baseline, as high as the current text size and as wide as its
// texture rectangle's proportions ask: size 20 with a rectangle of 2 by 1 gives 40 by 20.
bool TextLayout::PlaceQuad(const TextFormatChange& change)
{
    const int32_t n = m_CurrentIndex;
    float f = Round(static_cast<float>(Current().size));
    // With no size set, the height comes from the font's size, or from its ascent if that is 0 as
    // well.
    if (f == 0.0f)
    {
        const int32_t fontSize = m_Font.GetOwner().m_FontSize;
        f = Round(fontSize != 0 ? static_cast<float>(fontSize) : m_Font.m_Ascent);
    }
    const Rectf& quad = change.quad;
    // A quad of no height has no shape to keep: it takes no width either.
    const float l = quad.height != 0.0f ? Round(f * quad.width / quad.height) : 0.0f;
    const Vector3f corners[4] = {Vector3f(m_Pen.x, m_Pen.y - f, m_Pen.z), Vector3f(m_Pen.x + l, m_Pen.y - f, m_Pen.z),
                                 Vector3f(m_Pen.x + l, m_Pen.y, m_Pen.z), Vector3f(m_Pen.x, m_Pen.y, m_Pen.z)};
    const Vector2f uvs[4] = {Vector2f(quad.x, quad.y + quad.height),
                             Vector2f(quad.x + quad.width, quad.y + quad.height), Vector2f(quad.x + quad.width, quad.y),
                             Vector2f(quad.x, quad.y)};
    SetSlotVertices(n, corners, uvs);
    AddSlotIndices(n);
    const auto index = static_cast<size_t>(n);
    m_Positions[index] = Vector2f(m_Pen.x, m_Pen.y);
    m_Advances[index] = l;
    // ProcessFormatChanges records sizes only for the slot it stops at, so the quad enters its own
    // height for FinishLine.
    m_Sizes[index] = f;
    // The first visible slot after whitespace starts a new word, the place where WrapLine may
    // break.
    if (m_WhitespaceRun > 0)
    {
        m_WhitespaceRun = 0;
        m_WordStart = n;
        m_WordStartX = m_Pen.x;
    }
    // Tested after the slot is written but before the pen advances: WrapLine moves the slots up to
    // and including this one and shifts the pen back to match.
    if (m_WidthLimit > 0.0f && m_Pen.x + l > m_WidthLimit && !WrapLine())
        return false;
    m_WordWidth += l;
    m_Pen.x += l;
    m_LineWidth += l;
    // Keeps the character before the quad from forming a kerning pair with the one after it.
    m_PreviousCharacter = 0;
    return true;
}

// Looks up the pair made of the last placed character and c, and scales its value from the font's
// size to the current one: 2 at font size 16 becomes 4 at size 32.
float TextLayout::KerningFor(char16_t c) const
{
    const std::vector<KerningValue>& table = m_Font.m_KerningValues;
    if (table.empty() || m_PreviousCharacter < 0)
        return 0.0f;
    const KerningCodes codes{static_cast<uint16_t>(m_PreviousCharacter), static_cast<uint16_t>(c)};
    const auto found = std::lower_bound(table.begin(), table.end(), codes, &KerningCodesLess);
    // The search returns the first pair not less than the one wanted, which may be a different
    // pair.
    if (found == table.end() || found->first.first != codes.first || found->first.second != codes.second)
        return 0.0f;
    float kerning = found->second;
    const int32_t fontSize = m_Font.GetOwner().m_FontSize;
    const int32_t size = Current().size;
    if (m_BaseSize != 0 && size != 0 && fontSize != 0)
        kerning *= static_cast<float>(size) / static_cast<float>(fontSize);
    return Round(kerning);
}

bool TextLayout::PlaceCharacter(char16_t c, uint32_t& errors)
{
    const int32_t n = m_CurrentIndex;
    const int32_t size = Current().size;
    const int32_t style = Current().style;
    // One look-up serves the quad and the advance: a missing character has neither.
    const CharacterInfo* info = m_Font.FindCharacter(c, size, style, &errors, m_PixelScale);
    Rectf vert = info != nullptr ? info->vert : Rectf();
    Rectf uv = info != nullptr ? info->uv : Rectf();
    const bool flipped = info != nullptr && info->flipped;
    const float advance = Round(info != nullptr ? m_Font.AdvanceOf(*info) : 0.0f);
    m_Advances[static_cast<size_t>(n)] = advance;
    // A glyph without width becomes a flat quad as wide as its advance, so geometry-based
    // alignment still sees the space it takes.
    if (vert.width == 0.0f)
        vert = Rectf(vert.x, vert.y, advance, 0.0f);
    float left = Round(vert.x);
    float right = Round(vert.x + vert.width);
    // Glyph rectangles have y pointing up and the layout has it pointing down, hence the negation:
    // y 10 with height -12 gives top -10 and bottom 2.
    float top = RoundNegated(vert.y);
    float bottom = RoundNegated(vert.y + vert.height);

    const float kerning = KerningFor(c);
    // Applied before the corners are built, so the glyph itself shifts; line and word widths
    // follow to stay in step with the pen.
    m_Pen.x += kerning;
    m_LineWidth += kerning;
    m_WordWidth += kerning;

    if (m_GuardTextureWidth > 0.0f)
    {
        // Half a texel in layout units; the uvs below grow by the same half texel on each side.
        const float half = 0.5f / m_PixelScale;
        left -= half;
        top -= half;
        right += half;
        bottom += half;
        // A uv rectangle may have a negative extent; copying its sign makes it grow outwards in
        // either direction.
        uv.x -= std::copysign(0.5f / m_GuardTextureWidth, uv.width);
        uv.width += std::copysign(1.0f / m_GuardTextureWidth, uv.width);
        uv.y -= std::copysign(0.5f / m_GuardTextureHeight, uv.height);
        uv.height += std::copysign(1.0f / m_GuardTextureHeight, uv.height);
    }

    const Vector3f corners[4] = {
        Vector3f(m_Pen.x + left, m_Pen.y + top, m_Pen.z), Vector3f(m_Pen.x + right, m_Pen.y + top, m_Pen.z),
        Vector3f(m_Pen.x + right, m_Pen.y + bottom, m_Pen.z), Vector3f(m_Pen.x + left, m_Pen.y + bottom, m_Pen.z)};
    const float x0 = uv.x, x1 = uv.x + uv.width, y0 = uv.y, y1 = uv.y + uv.height;
    const Vector2f straight[4] = {Vector2f(x0, y1), Vector2f(x1, y1), Vector2f(x1, y0), Vector2f(x0, y0)};
    // For a flipped glyph u and v trade places: along the top edge v changes while u stays at x1.
    const Vector2f turned[4] = {Vector2f(x1, y0), Vector2f(x1, y1), Vector2f(x0, y1), Vector2f(x0, y0)};
    SetSlotVertices(n, corners, flipped ? turned : straight);
    AddSlotIndices(n);

    if (m_WhitespaceRun > 0)
    {
        m_WhitespaceRun = 0;
        m_WordStart = n;
        m_WordStartX = m_Pen.x;
    }
    // The advance decides, not the visible edge: with a limit of 100, a pen at 95 and an advance
    // of 8 wrap.
    if (m_WidthLimit > 0.0f && m_Pen.x + advance > m_WidthLimit && !WrapLine())
        return false;
    m_WordWidth += advance;
    m_Pen.x += advance;
    m_LineWidth += advance;
    m_PreviousCharacter = c;
    return true;
}

// A space does not test the width limit, so trailing spaces may hang past it; the next visible
// slot triggers the wrap.
void TextLayout::PlaceSpace(uint32_t& errors)
{
    const int32_t n = m_CurrentIndex;
    const float advance =
        Round(m_Font.GetCharacterAdvance(u' ', Current().size, Current().style, &errors, m_PixelScale));
    SetSlotVerticesAt(n, m_Pen.x, m_Pen.x + advance);
    m_Advances[static_cast<size_t>(n)] = advance;
    // The first space of a run marks the slot before it as the end of the visible line, so
    // alignment ignores the spaces at a wrap.
    if (m_WhitespaceRun == 0)
        m_LineEnd = n - 1;
    ++m_WhitespaceRun;
    m_LineWidth += advance;
    m_WordWidth = 0.0f;
    m_Pen.x += advance;
}

bool TextLayout::PlaceTab()
{
    const int32_t n = m_CurrentIndex;
    if (m_WhitespaceRun == 0)
        m_LineEnd = n;
    ++m_WhitespaceRun;
    // Goes to the next multiple of the tab width, even from a stop: with a width of 16, both 17
    // and 16 lead to 32.
    const float stop = m_TabWidth != 0.0f ? Round(m_TabWidth * (std::floor(m_Pen.x / m_TabWidth) + 1.0f)) : 0.0f;
    m_Advances[static_cast<size_t>(n)] = stop - m_Pen.x;
    m_Pen.x = stop;
    // Lines start at x = 0, so the stop is also the width of the line so far.
    m_LineWidth = stop;
    SetSlotVerticesAt(n, m_Pen.x, m_Pen.x);
    m_WordWidth = 0.0f;
    // Tests the stop after the one reached: with a width of 16 and a limit of 40, a tab ending at
    // 32 wraps because 48 is too far.
    if (m_WidthLimit > 0.0f && m_TabWidth != 0.0f &&
        m_TabWidth * (std::floor(m_Pen.x / m_TabWidth) + 1.0f) > m_WidthLimit)
        return WrapLine();
    return true;
}

// Ends a line at a newline or at the end of the text. The break's slot moves with the line but is
// not measured for alignment, and it counts towards the height, so an empty line is as high as the
// current size.
bool TextLayout::BreakLine()
{
    const int32_t n = m_CurrentIndex;
    SetSlotVerticesAt(n, m_Pen.x, m_Pen.x);
    m_Advances[static_cast<size_t>(n)] = 0.0f;
    AlignLine(m_LineStart, n - 1, n);
    m_WidestLine = std::max(m_WidestLine, m_LineWidth);
    float advance = 0.0f;
    if (!FinishLine(m_LineStart, n + 1, advance))
        return false;
    m_Pen.x = 0.0f;
    m_LineWidth = 0.0f;
    m_WhitespaceRun = 0;
    m_LineStart = m_WordStart = m_LineEnd = n + 1;
    return true;
}

// Ends the line before the current word and carries that word to the next one. The caller has
// written the current slot but not yet added its advance, and does so after this returns.
bool TextLayout::WrapLine()
{
    if (m_WordStart == m_LineStart)
    {
        // The word began the line: it breaks before the slot that overflows.
        m_WordStart = m_CurrentIndex;
        m_WordWidth = 0.0f;
        m_WordStartX = m_Pen.x;
        m_LineEnd = m_CurrentIndex - 1;
        m_Fits = false;
    }
    // Measures up to the last visible slot but also moves the trailing whitespace.
    AlignLine(m_LineStart, m_LineEnd, m_WordStart - 1);
    m_WidestLine = std::max(m_WidestLine, m_WordStartX);
    float advance = 0.0f;
    if (!FinishLine(m_LineStart, m_WordStart, advance))
        return false;
    // The word was placed against the old line: it goes left to x = 0 and down by the advance
    // FinishLine has just added to the pen.
    MoveSlots(m_WordStart, m_CurrentIndex, -m_WordStartX, advance);
    m_Pen.x -= m_WordStartX;
    m_LineWidth = m_WordWidth;
    m_LineStart = m_LineEnd = m_WordStart;
    m_WordStartX = 0.0f;
    return true;
}

// Shifts slots first to end so that the span from first to last sits left of, around or right of x
// = 0. Centred, a span from 0 to 50 moves by -25. A line without visible slots stays where it is.
void TextLayout::AlignLine(int32_t first, int32_t last, int32_t end)
{
    if (last < first)
        return;
    const auto firstIndex = static_cast<size_t>(first);
    const auto lastIndex = static_cast<size_t>(last);
    const float left = m_AlignByGeometry ? m_Vertices[firstIndex * 4].position.x : m_Positions[firstIndex].x;
    const float right =
        m_AlignByGeometry ? m_Vertices[lastIndex * 4 + 1].position.x : m_Positions[lastIndex].x + m_Advances[lastIndex];
    float offset = 0.0f;
    if (m_Alignment == kTextAlignLeft)
        offset = -Round(left);
    else if (m_Alignment == kTextAlignRight)
        offset = -Round(right);
    else if (m_Alignment == kTextAlignCenter)
        offset = -Round((left + right) * 0.5f);
    MoveSlots(first, end, offset, 0.0f);
}

// Sets the vertical place of slots first to end - 1, moves the pen to their baseline and records
// the line. Returns false when the line crosses the height limit and such lines are not kept.
bool TextLayout::FinishLine(int32_t first, int32_t end, float& advance)
{
    float largest = 0.0f;
    for (int32_t i = first; i < end; ++i)
        largest = std::max(largest, m_Sizes[static_cast<size_t>(i)]);
    const auto size = static_cast<float>(SaturatingTruncToInt32(largest));
    const float ascent = Round(Scaled(m_Font.m_Ascent, size));
    const float descent = Round(Scaled(m_Font.m_Descent, size));
    const float spacing = Round(Scaled(m_Font.GetOwner().m_LineSpacing, size));
    // Distance between baselines; descent is negative below the baseline. With spacing 20, ascent
    // 15 and both descents -4, this is 20 - 19 + 19 = 20, so lines of equal size advance by the
    // spacing times the line spacing factor.
    advance =
        m_Lines.empty() ? ascent : Round(m_LineSpacing * (spacing - (ascent - descent) + (ascent - m_PreviousDescent)));
    MoveSlots(first, end - 1, 0.0f, advance);
    m_Pen.y += advance;

    if (m_Pen.y - descent > m_HeightLimit)
    {
        m_Fits = false;
        if (!m_KeepOutOfBoundsLines)
        {
            // Cuts the per-slot arrays back to the slots of earlier lines, so their length matches
            // the vertex cursor.
            const auto kept = static_cast<size_t>(first);
            m_VertexCursor = static_cast<uint32_t>(first) * 4;
            m_Positions.resize_uninitialized(kept);
            m_Advances.resize_uninitialized(kept);
            m_Sizes.resize_uninitialized(kept);
            // Nor may triangles point at the dropped vertices: each list holds its slots in order.
            for (dynamic_array<uint16_t>& indices : m_Indices)
            {
                size_t count = indices.size();
                while (count > 0 && indices[count - 1] >= m_VertexCursor)
                    --count;
                indices.resize_uninitialized(count);
            }
            return false;
        }
    }

    if (!m_AlignByGeometry)
    {
        m_Top = std::min(m_Top, m_Pen.y - ascent);
        m_Bottom = std::max(m_Bottom, m_Pen.y - descent);
    }
    else
    {
        // Takes the extents from the vertices actually placed instead of the font's ascent and
        // descent.
        for (size_t v = static_cast<size_t>(first) * 4; v < static_cast<size_t>(end) * 4; ++v)
        {
            m_Top = std::min(m_Top, m_Vertices[v].position.y);
            m_Bottom = std::max(m_Bottom, m_Vertices[v].position.y);
        }
    }
    // The next line's advance starts from this descent, which keeps lines of different sizes
    // apart.
    m_PreviousDescent = descent;
    m_Lines.push_back(UILineInfo{m_LineStart, SaturatingTruncToInt32(Scaled(m_Font.GetOwner().m_LineSpacing, size)),
                                 m_Pen.y - ascent});
    return true;
}

// Both ends are included, and a last below first moves nothing. Vertices and cursor positions must
// shift together, since AlignLine may measure either.
void TextLayout::MoveSlots(int32_t first, int32_t last, float dx, float dy)
{
    for (int32_t slot = first; slot <= last; ++slot)
    {
        UIVertex* vertex = &m_Vertices[static_cast<size_t>(slot) * 4];
        for (int i = 0; i < 4; ++i)
        {
            vertex[i].position.x += dx;
            vertex[i].position.y += dy;
        }
        Vector2f& position = m_Positions[static_cast<size_t>(slot)];
        position.x += dx;
        position.y += dy;
    }
}

Rectf TextLayout::GetExtents() const
{
    // Without a finished line (the first did not fit the height) the block is empty, not unbounded.
    const float top = m_Lines.empty() ? 0.0f : Round(m_Top);
    const float bottom = m_Lines.empty() ? 0.0f : Round(m_Bottom);
    const float height = bottom - top;
    const float widest = Round(m_WidestLine);
    // Mirrors AlignLine: a widest line of 50 starts at 0, -25 or -50 for left, centre and right.
    switch (m_Alignment)
    {
    case kTextAlignLeft:
        return Rectf(0.0f, top, widest, height);
    case kTextAlignCenter:
        return Rectf(-Round(m_WidestLine * 0.5f), top, widest, height);
    case kTextAlignRight:
        return Rectf(-widest, top, std::fabs(widest), height);
    default:
        return Rectf(0.0f, top, 0.0f, height);
    }
}
} // namespace TextRendering
