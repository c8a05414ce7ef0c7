#pragma once

// The UI library's text generator: the native object behind the scripting TextGenerator. It turns the
// UI text's settings into layout limits, searches the largest font size that fits when best fit is
// asked for, places the block in its rectangle by anchor and pivot, flips it to y-up and keeps the
// vertices, character and line records for the scripting side to copy. Main thread only.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/TextRendering/TextLayoutRecords.h"

namespace TextRendering
{
class FontImpl;

// Error flags of a population: 1 and 2 the layout's (a static font asked for another size or a style).
inline constexpr uint32_t kTextGeneratorNoFont = 4;

// An overflow of this value lifts the limit in its direction.
inline constexpr int32_t kTextOverflowUnlimited = 1;

struct TextGeneratorSettings
{
    ColorRGBA32 color{255, 255, 255, 255};
    int32_t fontSize = 0; // 0: a dynamic font's own size
    int32_t fontStyle = 0;
    bool richText = false;
    bool bestFit = false;
    float scaleFactor = 1.0f;
    float lineSpacing = 1.0f;
    int32_t minSize = 0;
    int32_t maxSize = 0;
    int32_t verticalOverflow = 0;
    int32_t horizontalOverflow = 0;
    bool updateBounds = false;
    int32_t anchor = 0;
    Vector2f extents;
    Vector2f pivot;
    uint32_t layoutFlags = 0; // kTextLayoutKeepOutOfBoundsLines, kTextLayoutAlignByGeometry
};

// Where a block with the layout-space extents sits in a W × H box for the anchor and pivot.
Vector3f GetTextAnchorOffset(float width, float height, const Rectf& extents, int32_t anchor, Vector2f pivot,
                             bool round);

class NativeTextGenerator
{
public:
    NativeTextGenerator();

    // The valid flag; `errors` gets the population's flags (accumulated over the best-fit trials).
    bool Populate(const char* utf8, size_t byteLength, FontImpl* font, const TextGeneratorSettings& settings,
                  uint32_t& errors);

    const dynamic_array<UIVertex>& GetVertices() const { return m_Vertices; }
    const dynamic_array<UICharInfo>& GetCharacters() const { return m_Characters; }
    const dynamic_array<UILineInfo>& GetLines() const { return m_Lines; }
    bool IsValid() const { return m_Valid; }
    float GetExtentsWidth() const { return m_ExtentsWidth; }
    float GetExtentsHeight() const { return m_ExtentsHeight; }
    int32_t GetVertexCount() const { return m_VertexCount; }
    int32_t GetFontSizeUsedForBestFit() const { return m_FontSizeUsedForBestFit; }
    // Releases the result arrays' storage (the scripting side's dispose).
    void FreeResults();

    // A population caches glyphs, which may run the fonts' texture-rebuilt listeners; a dispose one of
    // them asks for is carried out by whoever ends the outermost population.
    void BeginPopulation() { ++m_PopulationDepth; }
    // True when a dispose waits for this end.
    bool EndPopulation() { return --m_PopulationDepth == 0 && m_DisposeRequested; }
    bool IsPopulating() const { return m_PopulationDepth != 0; }
    void RequestDisposeAfterPopulation() { m_DisposeRequested = true; }

private:
    dynamic_array<UIVertex> m_Vertices;
    dynamic_array<UICharInfo> m_Characters;
    dynamic_array<UILineInfo> m_Lines;
    bool m_Valid = false;
    float m_ExtentsWidth = 0.0f;
    float m_ExtentsHeight = 0.0f;
    int32_t m_VertexCount = 0;
    int32_t m_FontSizeUsedForBestFit = 0;
    int32_t m_PopulationDepth = 0;
    bool m_DisposeRequested = false;
};
} // namespace TextRendering
