#pragma once

// How an immediate-mode GUI control looks and how big its content is. A GUIStyle is the native record
// behind a scripting GUIStyle (its stored layout is the serializer's, the operations are here): it picks the
// look for a control's state, draws the nine-sliced background and the laid-out image and text inside the
// current clip, draws text selections, composition underlines and the cursor, and measures contents with the
// text generator of its font. Drawing goes through the clip materials and is meant for repaint events only.
// Main thread only.

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Scripting/Serialization/SerializedGUIStyle.h"

class GUIDisplayState;
class UTF16String;
struct GUIContentData;

namespace TextRendering
{
class Font;
class TextMeshGenerator;
} // namespace TextRendering

using GUIStyleState = SerializedGUIStyleState;
using GUIRectOffset = SerializedRectOffset;

enum GUIImagePosition : int32_t
{
    kGUIImageLeft = 0,
    kGUIImageAbove = 1,
    kGUIImageOnly = 2,
    kGUITextOnly = 3,
};

// The hint DoButton asks its control identifier with.
inline constexpr int32_t kGUIButtonHint = 2001146706;

// Where a content's image and text go: rectangles of width 0 are not drawn.
struct GUIStyleContentLayout
{
    Rectf image;
    Rectf text;
    Vector2f total; // the size of both together
};

class GUIStyle : public SerializedGUIStyle
{
public:
    // ---- Drawing (GUIStyleDrawing.cpp) ----------------------------------------------------------------------
    // The look for the control's state: the hovered, focused or active look only where it has a background,
    // the normal (or on-normal) look otherwise and whenever the GUI is disabled.
    const GUIStyleState& GetStyleState(const GUIDisplayState& state, bool isHover, bool isActive, bool on,
                                       bool hasKeyboardFocus) const;
    // Background and content in `rect`, rounded to whole pixels; nothing when the rectangle lies wholly above
    // or below the visible rectangle. The hovered look needs the shared hoverAllowed.
    void Draw(GUIDisplayState& state, const Rectf& rect, const GUIContentData& content, bool isHover, bool isActive,
              bool on, bool hasKeyboardFocus) const;
    // Draw for control `controlID`, its flags from the hot and keyboard controls and the mouse; a mouse over
    // the control sets the display's mouseUsed, and the content's tooltip becomes the mouse or keyboard one.
    void DrawControl(GUIDisplayState& state, const Rectf& rect, const GUIContentData& content, int32_t controlID,
                     bool on) const;
    // Draw without culling, with the selection from `firstIndex` to `lastIndex` (or the composition's underline
    // and the cursor) under the text while the control has keyboard focus.
    void DrawWithTextSelection(GUIDisplayState& state, const Rectf& rect, const GUIContentData& content, bool isHover,
                               bool isActive, bool on, bool hasKeyboardFocus, bool drawAsComposition,
                               int32_t firstIndex, int32_t lastIndex, const ColorRGBAf& cursorColor,
                               const ColorRGBAf& selectionColor) const;
    // An image and a text of the sizes placed in the content rectangle by the image position and the
    // alignment, the image scaled down (never up) to fit, edges on whole pixels.
    GUIStyleContentLayout LayOutContent(const Rectf& contentRect, Vector2f imageSize, Vector2f textSize) const;
    // A one-pixel cursor before character `index`.
    void DrawCursor(GUIDisplayState& state, const Rectf& rect, const GUIContentData& content, int32_t index,
                    const ColorRGBAf& cursorColor) const;

    // ---- Measurement (GUIStyleMeasurement.cpp), for the current display ----------------------------------------
    // `rect` inset by the padding.
    Rectf GetContentRect(const Rectf& rect) const;
    // The generated text of the content laid out in the content rectangle of `rect`; `colour` null takes the
    // display's colours and the normal look's text colour. Null without the text-rendering module, and for a
    // word-wrapped image-only style.
    TextRendering::TextMeshGenerator* GetTextGenerator(const Rectf& rect, const GUIContentData& content,
                                                       const ColorRGBA32* colour) const;
    float GetLineHeight() const;
    // Where the cursor before character `index` is drawn; (0, 0) without a generator.
    Vector2f GetCursorPixelPosition(const Rectf& rect, const GUIContentData& content, int32_t index) const;
    // The character a click at `point` lands before; 0 without a generator.
    int32_t GetCursorStringIndex(const Rectf& rect, const GUIContentData& content, Vector2f point) const;
    // How many characters of `text` fit into `width` less the padding; 0 without a font.
    int32_t GetNumCharactersThatFit(const UTF16String& text, float width) const;
    Vector2f CalcSize(const GUIContentData& content) const;
    // The size with the image scaled down (keeping its aspect) to fit a constraint above 0.
    Vector2f CalcSizeWithConstraints(const GUIContentData& content, Vector2f constraints) const;
    float CalcHeight(const GUIContentData& content, float width) const;
    // Unchanged without the text-rendering module.
    void CalcMinMaxWidth(const GUIContentData& content, float& minWidth, float& maxWidth) const;

private:
    TextRendering::TextMeshGenerator* MakeTextGenerator(const GUIDisplayState* state, const Rectf& rect,
                                                        const GUIContentData& content, const ColorRGBA32* colour) const;
    void DrawBackground(GUIDisplayState& state, const Rectf& rect, const GUIStyleState& look) const;
    void DrawContent(GUIDisplayState& state, const Rectf& rect, const GUIContentData& content,
                     const GUIStyleState& look) const;
    void DrawSelection(GUIDisplayState& state, const Rectf& rect, const GUIContentData& content, int32_t first,
                       int32_t last, const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const;
    void DrawCompositionUnderline(GUIDisplayState& state, const Rectf& rect, const GUIContentData& content,
                                  const GUIStyleState& look, int32_t first, int32_t last) const;
};
static_assert(sizeof(GUIStyle) == sizeof(SerializedGUIStyle), "a style adds operations, never data");

// ---- Fonts (GUIStyleFonts.cpp) ------------------------------------------------------------------------------------
// The style's font, else the default GUI font, else the built-in one; null when none resolves.
TextRendering::Font* GetGUIStyleFont(const GUIStyle& style);
// Remembers the font's instance identifier (0 for none).
void SetDefaultGUIFont(const TextRendering::Font* font);
// The built-in "Arial.ttf"; its absence is logged on every attempt.
TextRendering::Font* GetBuiltinGUIFont();

// ---- Controls (GUIControls.cpp) -------------------------------------------------------------------------------
// A label: drawn on repaint; the content's tooltip becomes the mouse tooltip while the mouse is over it.
void DoLabel(GUIDisplayState& state, const Rectf& rect, const GUIContentData& content, const GUIStyle& style);
// A push button: true for the release inside it that ends a press on it, or for space while it has keyboard
// focus.
bool DoButton(GUIDisplayState& state, const Rectf& rect, const GUIContentData& content, const GUIStyle& style);

// The native style behind a scripting GUIStyle; null for none.
GUIStyle* GetGUIStyleFromScripting(ScriptingObject* style);
