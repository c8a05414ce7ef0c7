/*
 * Turns a string and its settings into a mesh of glyph quads and caches the result in one
 * process-wide list. A request is normalised into key values and compared with each entry in turn;
 * on a miss a new entry lays out its text, copies the vertices and indices into its mesh and keeps
 * the extents and cursor positions. The drawing and cursor functions then work from that entry
 * alone, placing it in a rectangle through its anchor. The cache owns the entries, so a returned
 * pointer lasts only until a collection or flush destroys it, and a user should request it again
 * each frame.
 */
#include "Runtime/TextRendering/TextMeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/SaturatingTrunc.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/ImmediateDraw.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextLayout.h"

namespace TextRendering
{
namespace
{
// The process-wide list of entries, in the order they were made.
struct TextMeshGeneratorList
{
    // Entries are allocated and freed under the same memory label, so both go through this pair of
    // functions.
    static TextMeshGenerator* MakeEntry() { return VANTO_NEW(TextMeshGenerator, kMemFont)(); }
    static void DestroyEntry(TextMeshGenerator* entry) { VantoDelete(entry, kMemFont); }

    dynamic_array<TextMeshGenerator*> entries{kMemFont};
};

// These are the channels BuildMesh fills; the same mask lays out the vertex buffer and marks it
// dirty, so a new channel needs a copy step there too.
constexpr uint32_t kTextMeshChannels =
    (1u << kVertexChannelPosition) | (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0);
constexpr int32_t kTextMeshAwakeMode = 4;
constexpr uint32_t kTextMeshHideFlags = 61;
// A multiple of four, so the cut falls between quads: 16383 quads use vertices 0 to 65531, which
// 16-bit indices can address.
constexpr uint32_t kTextMeshMaxVertices = 65532;
// Material 0's indices live on the stack below this many bytes.
constexpr size_t kTextMeshStackIndexBytes = 2000;

TextMeshGeneratorList* s_TextMeshGenerators = nullptr;

// Equal settings, where NaN equals NaN: a request made with NaN must find the entry it made.
bool SameTextMeshValue(float a, float b)
{
    return a == b || (a != a && b != b);
}

// Does nothing when the list exists, so it can serve both as the start-up callback and as the
// on-demand creation in Get.
void CreateTextMeshGeneratorList(void*)
{
    if (s_TextMeshGenerators == nullptr)
        s_TextMeshGenerators = VANTO_NEW(TextMeshGeneratorList, kMemFont)();
}

void DestroyTextMeshGeneratorList(void*)
{
    // The list holds raw pointers, so the entries must be destroyed before it. Clearing the
    // pointer afterwards lets the other functions see that there is no list.
    TextMeshGenerator::Flush();
    VantoDelete(s_TextMeshGenerators, kMemFont);
    s_TextMeshGenerators = nullptr;
}

const InitCleanupRegistrar s_TextMeshGeneratorListRegistrar(&CreateTextMeshGeneratorList, &DestroyTextMeshGeneratorList,
                                                            0);
} // namespace

TextMeshGenerator::TextMeshGenerator() : m_Text(kMemFont), m_CursorPositions(kMemFont) {}

TextMeshGenerator::~TextMeshGenerator()
{
    // The mesh is a registered object that may have been destroyed elsewhere. Looking up its ID
    // and comparing pointers detects that without dereferencing m_Mesh.
    if (m_Mesh != nullptr && FindObjectInRegistry(m_MeshInstanceID) == m_Mesh)
        DestroyAndFreeObject(m_Mesh);
}

// Expects the alignment, size and style already normalised by Get; raw values from the settings
// could miss an entry that fits. Every setting that affects the layout must be compared here, or a
// request would receive a mesh made for another value.
bool TextMeshGenerator::Matches(int32_t font, const char16_t* text, int32_t length, const TextMeshSettings& settings,
                                int32_t alignment, int32_t keySize, int32_t keyStyle) const
{
    if (m_Font != font)
        return false;
    // Anchor 9 skips both comparisons, so it accepts the first entry that agrees in everything
    // else.
    if (settings.anchor != kTextAnchorAny && (settings.anchor != m_Anchor || alignment != m_Alignment))
        return false;
    if (!SameTextMeshValue(settings.wrapWidth, m_WrapWidth) || !SameTextMeshValue(settings.tabSize, m_TabSize) ||
        !SameTextMeshValue(settings.lineSpacing, m_LineSpacing))
        return false;
    if (keySize != m_FontSize || !SameTextMeshValue(settings.pixelScale, m_PixelScale) || keyStyle != m_FontStyle)
        return false;
    if (settings.richText != m_RichText || settings.pixelRounding != m_PixelRounding || settings.color != m_Color)
        return false;
    // Lengths are compared first, which bounds the memcmp; the zero test keeps a null text pointer
    // out of it.
    return static_cast<size_t>(length) == m_Text.size() &&
           (length == 0 || std::memcmp(text, m_Text.data(), sizeof(char16_t) * static_cast<size_t>(length)) == 0);
}

TextMeshGenerator* TextMeshGenerator::Get(const char16_t* text, int32_t length, FontImpl* font,
                                          const TextMeshSettings& settings)
{
    CreateTextMeshGeneratorList(nullptr);
    Font* owner = font != nullptr ? &font->GetOwner() : GetBuiltinFont();
    if (owner == nullptr)
        return nullptr;
    // Null text or a negative length becomes empty text, which is still cached as an entry of its
    // own.
    if (text == nullptr || length < 0)
        length = 0;
    // A font that is not dynamic ignores size and style, so both keys become 0 and requests that
    // differ only in them share one entry. For dynamic fonts the size is capped at kMaxFontSize
    // before the comparison, so all larger sizes share one too.
    const bool dynamic = owner->GetImpl().IsDynamic();
    const int32_t keySize = dynamic ? std::min(settings.fontSize, kMaxFontSize) : 0;
    const int32_t keyStyle = dynamic ? settings.fontStyle : 0;
    int32_t alignment = settings.alignment;
    // The remainder is the anchor's column: anchor 5 (middle right) gives 5 % 3 = 2, right
    // alignment. Resolving it before the search lets this request share the entry of one that asks
    // for alignment 2 outright.
    if (alignment == kTextAlignFromAnchor && settings.anchor >= 0 && settings.anchor <= 8)
        alignment = settings.anchor % 3;
    const int32_t fontID = owner->GetInstanceID();

    // A linear search, so its cost grows with the number of live entries. A hit renews the frame
    // stamp, which is what keeps an entry from being collected.
    for (TextMeshGenerator* entry : s_TextMeshGenerators->entries)
    {
        if (entry->Matches(fontID, text, length, settings, alignment, keySize, keyStyle))
        {
            entry->m_LastUsedFrame = GetTextFrameCount();
            return entry;
        }
    }

    // Reached only on a miss, so a cached text does not repeat the warning every frame.
    if (!dynamic && (settings.fontStyle != 0 || settings.fontSize != 0))
        WarningString("Font size and style overrides are only supported for dynamic fonts.");
    TextMeshGenerator* entry = TextMeshGeneratorList::MakeEntry();
    entry->m_Font = fontID;
    // An entry needs a real anchor to be placed by, so the wildcard is stored as 0, upper left.
    entry->m_Anchor = settings.anchor == kTextAnchorAny ? 0 : settings.anchor;
    entry->m_PixelRounding = settings.pixelRounding;
    entry->m_WrapWidth = settings.wrapWidth;
    entry->m_Alignment = alignment;
    entry->m_LineSpacing = settings.lineSpacing;
    entry->m_TabSize = settings.tabSize;
    entry->m_RichText = settings.richText;
    entry->m_FontSize = keySize;
    entry->m_PixelScale = settings.pixelScale;
    entry->m_FontStyle = keyStyle;
    entry->m_Color = settings.color;
    entry->m_Text.assign(text, text + length);
    // A failed entry is destroyed before it enters the list, so failures are not cached and the
    // next request tries again.
    if (!entry->Generate())
    {
        TextMeshGeneratorList::DestroyEntry(entry);
        return nullptr;
    }
    entry->m_LastUsedFrame = GetTextFrameCount();
    s_TextMeshGenerators->entries.push_back(entry);
    return entry;
}

bool TextMeshGenerator::Generate()
{
    Font* font = ResolveFont(PPtr<Font>(m_Font));
    if (font == nullptr)
        return false;
    const auto length = static_cast<int32_t>(m_Text.size());
    dynamic_array<UIVertex> vertices(kMemTempAlloc);
    // Four vertices per character plus four more: 10 characters reserve 44. The contents start
    // uninitialised, so only the first GetVertexCount() vertices may be read after layout.
    vertices.resize_uninitialized(static_cast<size_t>(length) * 4 + 4);

    TextLayoutSettings settings;
    settings.color = m_Color.GetUInt32();
    settings.size = m_FontSize;
    settings.widthLimit = m_WrapWidth;
    settings.richText = m_RichText;
    settings.style = m_FontStyle;
    settings.lineSpacing = m_LineSpacing;
    settings.pixelScale = m_PixelScale;
    settings.alignment = m_Alignment;
    // A NaN tab size lays out without tab stops.
    settings.tabSize = SaturatingTruncToInt32(m_TabSize);
    settings.flags = m_PixelRounding ? kTextLayoutPixelRounding : 0u;
    TextLayout layout(m_Text.data(), length, font->GetImpl(), settings, vertices);
    layout.Prepare();

    // Six indices per character for material 0, without a heap block for short texts.
    const size_t indexCount = static_cast<size_t>(std::max(layout.GetCharacterLimit(), 0)) * 6;
    const size_t indexBytes = indexCount * sizeof(uint16_t);
    uint16_t stackIndices[kTextMeshStackIndexBytes / sizeof(uint16_t)];
    uint16_t* indices = indexBytes < kTextMeshStackIndexBytes
                            ? stackIndices
                            : static_cast<uint16_t*>(VANTO_MALLOC_ALIGNED(kMemTempAlloc, indexBytes, 16));
    // The layout writes into this borrowed buffer and BuildMesh reads it back, so it must not be
    // released before BuildMesh returns.
    layout.GetIndices(0).assign_borrowed(indices, 0, indexCount);
    uint32_t errors = 0;
    layout.Layout(errors);
    // Must be set before BuildMesh, which derives the mesh bounds from m_Extents.
    m_Extents = layout.GetExtents();
    BuildMesh(layout, vertices);
    if (indices != stackIndices)
        VANTO_FREE(kMemTempAlloc, indices);
    return true;
}

void TextMeshGenerator::BuildMesh(const TextLayout& layout, const dynamic_array<UIVertex>& vertices)
{
    if (m_Mesh != nullptr)
        m_Mesh->Clear(true);
    else
    {
        m_Mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemBaseObject)(kMemBaseObject)));
        m_Mesh->Reset();
        m_Mesh->AwakeFromLoad(kTextMeshAwakeMode);
        m_Mesh->SetHideFlags(kTextMeshHideFlags);
        m_Mesh->SetDeviceHint();
        // Kept for the destructor, which uses it to check that the mesh is still alive.
        m_MeshInstanceID = m_Mesh->GetInstanceID();
    }
    const uint32_t count = std::min(layout.GetVertexCount(), kTextMeshMaxVertices);
    m_Mesh->SetVertexCount(count, kTextMeshChannels);
    const auto [positions, positionStride] = m_Mesh->GetChannelIterator(kVertexChannelPosition, kElementFloat32, 3);
    const auto [colors, colorStride] = m_Mesh->GetChannelIterator(kVertexChannelColor, kElementUNorm8, 4);
    const auto [uvs, uvStride] = m_Mesh->GetChannelIterator(kVertexChannelTexCoord0, kElementFloat32, 2);
    // Each channel has its own start and stride, so fields are copied one by one; a channel
    // without storage is skipped.
    for (uint32_t v = 0; v < count; ++v)
    {
        const UIVertex& vertex = vertices[v];
        if (positions != nullptr)
            std::memcpy(positions + size_t(v) * positionStride, &vertex.position, sizeof(Vector3f));
        if (colors != nullptr)
            std::memcpy(colors + size_t(v) * colorStride, &vertex.color, sizeof(ColorRGBA32));
        if (uvs != nullptr)
            std::memcpy(uvs + size_t(v) * uvStride, &vertex.uv0, sizeof(Vector2f));
    }
    const int32_t materials = layout.GetMaterialCount();
    m_Mesh->SetSubMeshCount(static_cast<uint32_t>(materials), false);
    for (int32_t material = 0; material < materials; ++material)
    {
        const dynamic_array<uint16_t>& indices = layout.GetIndices(material);
        if (!indices.empty())
            m_Mesh->SetIndices16(indices.data(), static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(material),
                                 kPrimitiveTriangles, false);
    }
    const Rectf& e = m_Extents;
    // The box takes a centre and half sizes: extents at (0, 0) of 100 by 20 give centre (50, 10)
    // and half size (50, 10), with no depth.
    m_Mesh->SetBounds(AABB(Vector3f(e.x + e.width * 0.5f, e.y + e.height * 0.5f, 0.0f),
                           Vector3f(e.width * 0.5f, e.height * 0.5f, 0.0f)));
    m_Mesh->SetChannelsDirty(kTextMeshChannels, true);
    const dynamic_array<Vector2f>& cursor = layout.GetPositions();
    // Copied because the layout is a local of Generate and is gone once that returns.
    m_CursorPositions.assign(cursor.begin(), cursor.end());
}

// Only the height of the text is subtracted, never its width: x is the rectangle's left edge,
// centre or right edge. With a rectangle at (10, 20) of 100 by 50 and text 16 high, anchor 7 has
// column 1 and row 2, giving x = 60 and y = 20 + 50 - 16 = 54.
Vector2f GetGUITextOrigin(const TextMeshGenerator& entry, const Rectf& rect)
{
    const int32_t anchor = entry.GetAnchor();
    if (anchor < 0 || anchor > 8)
        return Vector2f(0.0f, 0.0f);
    const float h = entry.GetExtents().height;
    const int32_t column = anchor % 3;
    const int32_t row = anchor / 3;
    float x = column == 0 ? rect.x : (column == 1 ? rect.x + rect.width * 0.5f : rect.x + rect.width);
    float y = row == 0 ? rect.y : (row == 1 ? (rect.y + (rect.y + rect.height) - h) * 0.5f : rect.y + rect.height - h);
    if (entry.GetPixelRounding())
    {
        x = std::floor(x + 0.5f);
        y = std::floor(y + 0.5f);
    }
    return Vector2f(x, y);
}

TextMeshGenerator* TextMeshGenerator::GetForUTF8(const char* text, size_t byteLength, FontImpl* font,
                                                 const TextMeshSettings& settings)
{
    // The temporary UTF-16 buffer may end with this call, because a new entry stores its own copy
    // of the text.
    dynamic_array<char16_t> units(kMemTempAlloc);
    ConvertTextToUTF16(text, byteLength, units);
    return Get(units.data(), static_cast<int32_t>(units.size()), font, settings);
}

void DrawTextMeshNow(const TextMeshGenerator& entry, Material& material, ShaderPassContext& context)
{
    Mesh* mesh = entry.GetMesh();
    if (mesh == nullptr)
        return;
    const int passCount = material.GetPassCount();
    for (int pass = 0; pass < passCount; ++pass)
    {
        // SetPass has to come before the draws, since it yields the channels they bind; a pass
        // that yields none is skipped. Every sub-mesh is drawn with this one material.
        const uint32_t* channels = material.SetPass(pass, context);
        if (channels == nullptr)
            continue;
        for (uint32_t subMesh = 0; subMesh < mesh->GetSubMeshCount(); ++subMesh)
            Graphics::DrawSubMeshNow(channels, *mesh, static_cast<int>(subMesh), nullptr);
    }
}

Vector2f TextMeshGenerator::GetCursorPosition(const TextMeshGenerator& entry, const Rectf& rect, int32_t index)
{
    const Vector2f origin = GetGUITextOrigin(entry, rect);
    const dynamic_array<Vector2f>& positions = entry.m_CursorPositions;
    if (positions.empty())
        return origin;
    // An index equal to the text length is allowed and means the cursor after the last character.
    // The 64-bit slot keeps the multiplication below from overflowing.
    int64_t slot = index < 0 ? 0 : std::min<int64_t>(index, static_cast<int64_t>(entry.m_Text.size()));
    // True from slot 16383 on, where 4 * 16383 + 4 = 65536 no longer fits 16 bits.
    if (4 * slot + 4 > 65535)
        slot = kMaxTextLayoutCharacters;
    slot = std::min<int64_t>(slot, static_cast<int64_t>(positions.size()) - 1);
    const Vector2f& cursor = positions[static_cast<size_t>(slot)];
    return Vector2f(cursor.x + origin.x, cursor.y + origin.y);
}

// A binary search that relies on slots being ordered by line, then by x within a line. With slots
// at x 0, 10 and 20 on one line, a point at x 12 first tests slot 1: the midpoint to the next
// slot, 15, is not left of it and the midpoint to the previous, 5, is, so 1 is returned.
int32_t TextMeshGenerator::GetCursorIndex(const TextMeshGenerator& entry, const Rectf& rect, Vector2f point)
{
    const dynamic_array<Vector2f>& positions = entry.m_CursorPositions;
    const int32_t last = static_cast<int32_t>(positions.size()) - 1;
    if (last < 0)
        return 0;
    const Vector2f origin = GetGUITextOrigin(entry, rect);
    const float lx = point.x - origin.x;
    const float ly = point.y - origin.y;
    // Stays 0 when the font no longer resolves; the search then never compares x and ends on the
    // last slot whose y does not exceed the point's.
    float lineHeight = 0.0f;
    if (const Font* font = ResolveFont(PPtr<Font>(entry.m_Font)))
    {
        lineHeight = font->m_LineSpacing;
        // The spacing belongs to the font's own size and is scaled to the entry's: spacing 20 at
        // size 16 becomes 40 at size 32.
        if (entry.m_FontSize != 0 && font->m_FontSize != 0)
            lineHeight = font->m_LineSpacing * static_cast<float>(std::min(entry.m_FontSize, kMaxFontSize)) /
                         static_cast<float>(font->m_FontSize);
        if (entry.m_PixelRounding)
            lineHeight = std::floor(lineHeight + 0.5f);
    }

    int32_t lo = 0;
    int32_t hi = last;
    for (;;)
    {
        const int32_t mid = (lo + hi) / 2;
        const float y = positions[static_cast<size_t>(mid)].y;
        if (y <= ly - lineHeight)
        {
            // The character's line lies above the point.
            lo = mid + 1;
            if (mid < hi)
                continue;
            break;
        }
        if (y > ly)
        {
            hi = mid - 1;
            if (lo < mid)
                continue;
            break;
        }
        const float x = positions[static_cast<size_t>(mid)].x;
        const Vector2f& next = positions[static_cast<size_t>(std::min(mid + 1, last))];
        // The last slot of a line has no neighbour on it, so a far-off x stands in and points well
        // past the line's end still choose that slot.
        const float nextX = next.y == y ? next.x : 10000.0f;
        if ((x + nextX) * 0.5f < lx)
        {
            lo = mid + 1;
            if (mid < hi)
                continue;
            break;
        }
        hi = mid - 1;
        const Vector2f& previous = positions[static_cast<size_t>(std::max(mid - 1, 0))];
        const float previousX = previous.y == y ? previous.x : -10000.0f;
        if ((x + previousX) * 0.5f <= lx)
            return mid;
        if (lo < mid)
            continue;
        break;
    }
    // A point before the first slot leaves hi at -1, which becomes slot 0.
    return std::max(hi, 0);
}

void TextMeshGenerator::GarbageCollect()
{
    if (s_TextMeshGenerators == nullptr)
        return;
    dynamic_array<TextMeshGenerator*>& entries = s_TextMeshGenerators->entries;
    const int32_t frame = GetTextFrameCount();
    // Walking backwards keeps the remaining indices valid, as an erase shifts only entries already
    // visited. An entry last used in frame 15 survives frame 20 and is destroyed in frame 21.
    for (size_t i = entries.size(); i-- > 0;)
    {
        if (frame - entries[i]->m_LastUsedFrame > kTextMeshGeneratorFrames)
        {
            TextMeshGeneratorList::DestroyEntry(entries[i]);
            entries.erase(entries.begin() + i);
        }
    }
}

void TextMeshGenerator::Flush()
{
    if (s_TextMeshGenerators == nullptr)
        return;
    dynamic_array<TextMeshGenerator*>& entries = s_TextMeshGenerators->entries;
    while (!entries.empty())
    {
        // Taken off the list before it is destroyed, so the list never holds a dangling pointer.
        TextMeshGenerator* entry = entries.back();
        entries.pop_back();
        TextMeshGeneratorList::DestroyEntry(entry);
    }
}

size_t TextMeshGenerator::GetEntryCount()
{
    return s_TextMeshGenerators != nullptr ? s_TextMeshGenerators->entries.size() : 0;
}
} // namespace TextRendering
