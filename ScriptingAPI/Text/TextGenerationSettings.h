#pragma once

// VantoEngine.TextGenerationSettings: every option of one text layout. Its equality decides whether a
// text generator may hand back its last result: floats compare within Mathf.Approximately, the font by
// engine-object equality, and generationFlagB takes no part.

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/FontStyle.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
// VantoEngine.TextAnchor: where the text sits in its extents, upper row first, left to right.
enum class TextAnchor : int32_t
{
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

struct TextGenerationSettings
{
    SCRIPTRT_MANAGED_CLASS(TextGenerationSettings)
    Font* font = nullptr;
    Color color;
    int32_t fontSize = 0; // 0: none requested
    float lineSpacing = 0.0f;
    bool richText = false;
    float scaleFactor = 0.0f;
    FontStyle fontStyle = FontStyle::Normal; // 0: none requested
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    bool generationFlagA = false; // the layout's last flag
    bool resizeTextForBestFit = false;
    int32_t resizeTextMinSize = 0;
    int32_t resizeTextMaxSize = 0;
    bool updateBounds = false;
    int32_t verticalOverflow = 0;   // 1 lets the text run past the extents' height
    int32_t horizontalOverflow = 0; // 1 lets lines run past the extents' width instead of wrapping
    Vector2 generationExtents;
    Vector2 pivot;
    bool generationFlagB = false; // the layout's flag before generationFlagA; never compared

    // Stops at the first difference.
    bool Equals(TextGenerationSettings other) const;

private:
    static bool CompareColors(Color left, Color right);
    static bool CompareVector2(Vector2 left, Vector2 right);
};
static_assert(sizeof(TextGenerationSettings) == 96);
static_assert(offsetof(TextGenerationSettings, color) == 8 && offsetof(TextGenerationSettings, fontSize) == 24 &&
              offsetof(TextGenerationSettings, richText) == 32 && offsetof(TextGenerationSettings, fontStyle) == 40 &&
              offsetof(TextGenerationSettings, generationFlagA) == 48 &&
              offsetof(TextGenerationSettings, resizeTextForBestFit) == 49 &&
              offsetof(TextGenerationSettings, resizeTextMinSize) == 52 &&
              offsetof(TextGenerationSettings, updateBounds) == 60 &&
              offsetof(TextGenerationSettings, verticalOverflow) == 64 &&
              offsetof(TextGenerationSettings, generationExtents) == 72 &&
              offsetof(TextGenerationSettings, pivot) == 80 && offsetof(TextGenerationSettings, generationFlagB) == 88);

// VantoEngine.UICharInfo: one character slot of a generation, in generator pixels.
struct UICharInfo
{
    SCRIPTRT_MANAGED_CLASS(UICharInfo)
    Vector2 cursorPos;      // top-left of the character cell
    float charWidth = 0.0f; // advance width
};
static_assert(sizeof(UICharInfo) == 12 && offsetof(UICharInfo, charWidth) == 8);

// VantoEngine.UILineInfo: one line of a generation.
struct UILineInfo
{
    SCRIPTRT_MANAGED_CLASS(UILineInfo)
    int32_t startCharIdx = 0; // index of the line's first character
    int32_t height = 0;       // whole units
    float topY = 0.0f;        // y of the line's top
};
static_assert(sizeof(UILineInfo) == 12 && offsetof(UILineInfo, height) == 4 && offsetof(UILineInfo, topY) == 8);
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::TextAnchor)
