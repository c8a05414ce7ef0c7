#pragma once

// The cache of generated text meshes that text meshes, GUI texts and the immediate-mode GUI draw with:
// each entry keeps the settings it was made with, a mesh of its glyph quads (one sub-mesh per
// material), the block's extents and every character's cursor position. A request with the same text
// and settings returns the entry; entries not asked for during more than 5 frames are destroyed by
// the per-frame collection. Main thread only; the list is not locked.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/TextRendering/TextLayoutRecords.h"

class Material;
class Mesh;
struct ShaderPassContext;

namespace TextRendering
{
class FontImpl;
class TextLayout;

// Anchors 0 to 8: rows upper, middle, lower of columns left, centre, right. Anchor 9 asks for the
// entry of the text whatever its anchor and alignment.
inline constexpr int32_t kTextAnchorAny = 9;
// An alignment that follows the anchor's column.
inline constexpr int32_t kTextAlignFromAnchor = 3;
// Entries not asked for during more frames than this are destroyed.
inline constexpr int32_t kTextMeshGeneratorFrames = 5;

struct TextMeshSettings
{
    int32_t anchor = 0;
    int32_t alignment = 0;
    bool richText = true;
    bool pixelRounding = false;
    ColorRGBA32 color{255, 255, 255, 255};
    int32_t fontSize = 0; // 0: the font's own size
    float wrapWidth = 0.0f;
    float tabSize = 4.0f;
    float lineSpacing = 1.0f;
    float pixelScale = 1.0f;
    int32_t fontStyle = 0;
};

class TextMeshGenerator
{
public:
    // The entry for the text and settings, generated on a miss. Without a font the built-in "Arial.ttf"
    // is used; none when no font can be found.
    static TextMeshGenerator* Get(const char16_t* text, int32_t length, FontImpl* font,
                                  const TextMeshSettings& settings);
    // The same for UTF-8 text, as components store it.
    static TextMeshGenerator* GetForUTF8(const char* text, size_t byteLength, FontImpl* font,
                                         const TextMeshSettings& settings);
    // The cursor of character `index` (clamped to the slots) in the rectangle the text is drawn in.
    static Vector2f GetCursorPosition(const TextMeshGenerator& entry, const Rectf& rect, int32_t index);
    // The slot nearest `point` in the rectangle the text is drawn in.
    static int32_t GetCursorIndex(const TextMeshGenerator& entry, const Rectf& rect, Vector2f point);
    // Destroys the entries not asked for during more than kTextMeshGeneratorFrames frames.
    static void GarbageCollect();
    // Destroys every entry.
    static void Flush();
    static size_t GetEntryCount();

    // Entries are made and destroyed by the cache only.
    TextMeshGenerator();
    ~TextMeshGenerator();
    TextMeshGenerator(const TextMeshGenerator&) = delete;
    TextMeshGenerator& operator=(const TextMeshGenerator&) = delete;

    // Null when the font no longer resolved at generation.
    Mesh* GetMesh() const { return m_Mesh; }
    int32_t GetFontInstanceID() const { return m_Font; }
    const Rectf& GetExtents() const { return m_Extents; }
    int32_t GetAnchor() const { return m_Anchor; }
    int32_t GetAlignment() const { return m_Alignment; }
    bool GetPixelRounding() const { return m_PixelRounding; }
    int32_t GetFontSize() const { return m_FontSize; }
    int32_t GetLastUsedFrame() const { return m_LastUsedFrame; }
    const dynamic_array<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }

private:
    bool Matches(int32_t font, const char16_t* text, int32_t length, const TextMeshSettings& settings,
                 int32_t alignment, int32_t keySize, int32_t keyStyle) const;
    // False when the font no longer resolves.
    bool Generate();
    void BuildMesh(const TextLayout& layout, const dynamic_array<UIVertex>& vertices);

    Mesh* m_Mesh = nullptr;
    int32_t m_MeshInstanceID = 0;
    int32_t m_Font = 0;
    Rectf m_Extents;
    int32_t m_Anchor = 0;
    bool m_PixelRounding = false;
    float m_WrapWidth = 0.0f;
    int32_t m_Alignment = 0;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    bool m_RichText = true;
    int32_t m_FontSize = 0;
    float m_PixelScale = 1.0f;
    int32_t m_FontStyle = 0;
    ColorRGBA32 m_Color;
    dynamic_array<char16_t> m_Text;
    dynamic_array<Vector2f> m_CursorPositions;
    int32_t m_LastUsedFrame = 0;
};

// Where a generated text is anchored in the rectangle it is drawn in; (0, 0) for an anchor outside 0 to
// 8, each coordinate rounded with the entry's pixel rounding.
Vector2f GetGUITextOrigin(const TextMeshGenerator& entry, const Rectf& rect);

// Draws the entry's mesh at once with every pass of `material` and the current device matrices; nothing
// without a mesh.
void DrawTextMeshNow(const TextMeshGenerator& entry, Material& material, ShaderPassContext& context);
} // namespace TextRendering
