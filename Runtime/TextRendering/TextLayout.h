#pragma once

// The layout engine behind every text of the engine: a UTF-16 string with optional rich-text markup
// becomes one quad of four vertices per character slot (markup included, as empty slots), a cursor
// position and an advance per slot, one triangle list per material, a record per line and the extents
// of the block. Layout space is y-down with its origin at the top of the first line; each line is
// aligned horizontally around x = 0. One pass places the characters; wrapping moves only the current
// line's and word's vertices. Main thread only: preparing the text may rebuild a dynamic font's
// texture, which calls scripts.

#include <array>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/ScopedDontDestroyNow.h"
#include "Runtime/TextRendering/TextFormat.h"
#include "Runtime/TextRendering/TextLayoutRecords.h"

namespace TextRendering
{
class FontImpl;

inline constexpr int kMaxTextMaterials = 8;
// The most character slots one layout places: every vertex index fits 16 bits.
inline constexpr int32_t kMaxTextLayoutCharacters = 16382;

enum TextAlignment : int32_t
{
    kTextAlignLeft = 0,
    kTextAlignCenter = 1,
    kTextAlignRight = 2,
};

enum TextLayoutFlags : uint32_t
{
    kTextLayoutPixelRounding = 1u << 0,
    kTextLayoutKeepOutOfBoundsLines = 1u << 1,
    kTextLayoutAlignByGeometry = 1u << 2,
};

struct TextLayoutSettings
{
    uint32_t color = 0xFFFFFFFFu; // r in the low byte
    int32_t size = 0;             // 0: the font's own size
    float widthLimit = 0.0f;      // 0 or less: no wrapping
    float heightLimit = 3.40282347e+38f;
    bool richText = false;
    int32_t style = 0; // 1 bold, 2 italic
    float scaleFactor = 1.0f;
    float lineSpacing = 1.0f;
    float pixelScale = 1.0f; // pixels per unit; kept to (0, kMaxTextPixelScale]
    float bestFitRatio = 1.0f;
    int32_t alignment = kTextAlignLeft;
    int32_t tabSize = 4; // in spaces
    uint32_t flags = 0;  // TextLayoutFlags
};

// Glyphs are requested at the layout's pixel scale: beyond this the largest font size would not fit the
// largest glyph texture. A scale that is not a positive number counts as 1.
inline constexpr float kMaxTextPixelScale = 8.0f;
float ClampTextPixelScale(float scale);

// UTF-8 bytes as the UTF-16 units a layout reads (none for malformed text).
void ConvertTextToUTF16(const char* utf8, size_t byteLength, dynamic_array<char16_t>& units);

class TextLayout
{
public:
    // `vertices` is the caller's, sized beforehand: a slot takes four, and the last slot (the implicit
    // line break) four more.
    TextLayout(const char16_t* text, int32_t length, FontImpl& font, const TextLayoutSettings& settings,
               dynamic_array<UIVertex>& vertices);
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Parses the markup, caches the needed glyphs and sizes the per-slot arrays; runs before Layout.
    void Prepare();
    // True when everything fitted; `errors` collects the font's request overrides (static fonts).
    bool Layout(uint32_t& errors);
    // The block in layout space: (x, y, width, height).
    Rectf GetExtents() const;

    int32_t GetCharacterLimit() const { return m_CharacterLimit; }
    int32_t GetBaseSize() const { return m_BaseSize; }
    int32_t GetMaterialCount() const { return m_MaterialCount; }
    // Material 0's list may be pointed at borrowed memory of 6 indices per slot before Layout.
    dynamic_array<uint16_t>& GetIndices(int material) { return m_Indices[static_cast<size_t>(material)]; }
    const dynamic_array<uint16_t>& GetIndices(int material) const { return m_Indices[static_cast<size_t>(material)]; }
    const dynamic_array<TextFormatChange>& GetFormatChanges() const { return m_Changes; }
    // One per placed slot (fewer than limit + 1 when lines below the height limit were dropped).
    const dynamic_array<Vector2f>& GetPositions() const { return m_Positions; }
    const dynamic_array<float>& GetAdvances() const { return m_Advances; }
    const dynamic_array<UILineInfo>& GetLines() const { return m_Lines; }
    // The vertices written from the start of the array.
    uint32_t GetVertexCount() const { return m_VertexCursor; }

private:
    const TextFormat& Current() const { return m_Formats.Top(); }
    float Round(float v) const;
    float RoundNegated(float v) const;
    float Scaled(float metric, float size) const;

    bool ProcessFormatChanges();
    bool PlaceQuad(const TextFormatChange& change);
    void PlaceEmptySlot(int32_t slot);
    bool PlaceCharacter(char16_t c, uint32_t& errors);
    void PlaceSpace(uint32_t& errors);
    bool PlaceTab();
    bool BreakLine();
    bool WrapLine();
    void AlignLine(int32_t first, int32_t last, int32_t end);
    bool FinishLine(int32_t first, int32_t end, float& advance);
    void MoveSlots(int32_t first, int32_t last, float dx, float dy);
    void SetSlotVertices(int32_t slot, const Vector3f* corners, const Vector2f* uvs);
    void SetSlotVerticesAt(int32_t slot, float x0, float x1);
    void AddSlotIndices(int32_t slot);
    float KerningFor(char16_t c) const;

    dynamic_array<TextFormatChange> m_Changes;
    std::array<dynamic_array<uint16_t>, kMaxTextMaterials> m_Indices;
    dynamic_array<UIVertex>& m_Vertices;
    FontImpl& m_Font;
    // Caching glyphs and logging may run scripts; none may destroy the font under the layout.
    ScopedDontDestroyNow m_FontInUse;
    int32_t m_BaseSize = 0;
    float m_ScaleFactor = 1.0f;
    const char16_t* m_Text;
    int32_t m_Length;
    int32_t m_Alignment = kTextAlignLeft;
    float m_WidthLimit = 0.0f;
    float m_HeightLimit = 0.0f;
    bool m_RichText = false;
    bool m_PixelRounding = false;
    int32_t m_Style = 0;
    int32_t m_TabSize = 4;
    float m_TabWidth = 0.0f;
    float m_LineSpacing = 1.0f;
    float m_BestFitRatio = 1.0f;
    float m_PixelScale = 1.0f;
    bool m_KeepOutOfBoundsLines = false;
    bool m_AlignByGeometry = false;
    // The glyph texture's size for the bleeding guard; 0 when the guard is off.
    float m_GuardTextureWidth = 0.0f;
    float m_GuardTextureHeight = 0.0f;
    dynamic_array<Vector2f> m_Positions;
    dynamic_array<float> m_Advances;
    dynamic_array<float> m_Sizes;
    dynamic_array<UILineInfo> m_Lines;
    TextFormatStack m_Formats;
    size_t m_NextChange = 0;
    int32_t m_CurrentIndex = 0;
    int32_t m_PreviousCharacter = -1;
    int32_t m_WordStart = 0;
    int32_t m_LineStart = 0;
    int32_t m_LineEnd = 0;
    int32_t m_CharacterLimit = 0;
    int32_t m_MaterialCount = 1;
    float m_Top = 0.0f;
    float m_Bottom = 0.0f;
    float m_PreviousDescent = 0.0f;
    float m_LineWidth = 0.0f;
    float m_WordWidth = 0.0f;
    float m_WordStartX = 0.0f;
    int32_t m_WhitespaceRun = 0;
    float m_WidestLine = 0.0f;
    Vector3f m_Pen;
    bool m_Fits = true;
    uint32_t m_VertexCursor = 0;
};
} // namespace TextRendering
