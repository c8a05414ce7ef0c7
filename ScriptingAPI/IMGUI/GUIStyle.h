/*
 * Gives scripts a handle on a native GUI style record, with its eight states and four rect
 * offsets. A style works through m_Ptr, the address of that record. The getters of states and
 * offsets go by index to GetState and GetOffset, whose wrappers point into the record, so a write
 * through a wrapper changes the style itself. The setters copy a value into the record instead.
 * Drawing with flags goes through flat argument records, and static_asserts pin the layout of
 * those records. Finalize ends the use of a style, since it gives up the record.
 */
#pragma once

// VantoEngine.GUIStyle and GUIStyleState: handles of a native style and of one of its states. The
// native side draws and measures; this side caches the wrappers of the style's parts, builds the
// argument records of the drawing calls and blinks the text cursor.

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/IMGUI/GUIContent.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Text/Font.h"

namespace VantoEngine
{
class GUIStyle;

// The record Internal_Draw takes by reference; flags are 0 or 1.
struct Internal_DrawArguments
{
    SCRIPTRT_MANAGED_CLASS(Internal_DrawArguments)
    void* target = nullptr;
    Rect position;
    // Four-byte integers rather than bool, so that the flags follow the rectangle without padding
    // and each has a fixed offset.
    int32_t isHover = 0;
    int32_t isActive = 0;
    int32_t on = 0;
    int32_t hasKeyboardFocus = 0;
};
// The pointer takes 8 bytes, the rectangle 16 and the four flags 16, which makes 40. A field
// added, widened or moved on this side alone would shift what the native side reads.
static_assert(offsetof(Internal_DrawArguments, position) == 8 && sizeof(Internal_DrawArguments) == 40);

struct Internal_DrawWithTextSelectionArguments
{
    SCRIPTRT_MANAGED_CLASS(Internal_DrawWithTextSelectionArguments)
    void* target = nullptr;
    Rect position;
    int32_t firstPos = 0;
    int32_t lastPos = 0;
    Color cursorColor;
    Color selectionColor;
    int32_t isHover = 0;
    int32_t isActive = 0;
    int32_t on = 0;
    int32_t hasKeyboardFocus = 0;
    int32_t drawSelectionAsComposition = 0;
};
// Pointer 8, rectangle 16 and two positions of 4 bring cursorColor to 32. Two colours of 16 bytes
// end at 64, and four flags of 4 put the last field at 80.
static_assert(offsetof(Internal_DrawWithTextSelectionArguments, cursorColor) == 32 &&
              offsetof(Internal_DrawWithTextSelectionArguments, drawSelectionAsComposition) == 80);

// A view of one look, used alike whether it has a native state of its own or points into a style's
// record. How it was made decides what finalising does.
class GUIStyleState final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUIStyleState)
public:
    // A state of its own, freed when finalised.
    static GUIStyleState* New();
    // One of `sourceStyle`'s states; owns nothing and keeps the style alive.
    static GUIStyleState* New(GUIStyle* sourceStyle, void* source);
    void Construct();
    void Construct(GUIStyle* sourceStyle, void* source);
    static GUIStyleState* ProduceGUIStyleStateFromDeserialization(GUIStyle* style, void* source);
    static GUIStyleState* GetGUIStyleState(GUIStyle* style, void* source);
    // A state of its own ends with m_Ptr null. A state taken from a style keeps its m_Ptr and
    // stays usable, because that memory belongs to the style's record.
    void Finalize() override;

    void set_textColor(Color value);
    Texture* get_background() { return m_Background; }

    void* m_Ptr = nullptr;
    // Held because m_Ptr may point into this style's record, which has to outlive the state.
    GUIStyle* m_SourceStyle = nullptr;
    Texture* m_Background = nullptr;
};

// Owner of one native record, plus cached wrappers for the parts of it that scripts treat as
// objects. Plain values such as fontSize have no field here.
class GUIStyle final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUIStyle)
public:
    // Valid state indices are 0 to 7. The "on" variant of a state sits four above its plain one:
    // hover is 1 and onHover is 5.
    static constexpr int32_t kStateCount = 8;
    static constexpr int32_t kBorder = 0, kMargin = 1, kPadding = 2, kOverflow = 3;

    static GUIStyle* New();
    // Makes a second record with the values of `other`, so later changes to either leave the other
    // alone. A source already finalised has no record and raises a NullReferenceException.
    static GUIStyle* New(GUIStyle* other);
    void Construct();
    void Construct(GUIStyle* other);
    // Leaves m_Ptr null, which is what makes a second call harmless. State pointers obtained
    // earlier must not be used afterwards, as they point into the freed record.
    void Finalize() override;
    // Called by the engine after it deserialized the style, possibly on a loading thread.
    void InternalOnAfterDeserialize();
    static void ClearStaticCache();
    static GUIStyle* get_none();

    // The eight states, by index 0 (normal) .. 7 (onFocused).
    GUIStyleState* GetState(int32_t index);
    // Copies the look into the record at `index`. The style keeps no link to `value`, so changing
    // or finalising it later has no effect here.
    void SetState(int32_t index, GUIStyleState* value);
    GUIStyleState* get_normal() { return GetState(0); }
    void set_normal(GUIStyleState* value) { SetState(0, value); }
    GUIStyleState* get_hover() { return GetState(1); }
    void set_hover(GUIStyleState* value) { SetState(1, value); }
    GUIStyleState* get_active() { return GetState(2); }
    void set_active(GUIStyleState* value) { SetState(2, value); }
    GUIStyleState* get_focused() { return GetState(3); }
    void set_focused(GUIStyleState* value) { SetState(3, value); }
    GUIStyleState* get_onNormal() { return GetState(4); }
    void set_onNormal(GUIStyleState* value) { SetState(4, value); }
    GUIStyleState* get_onHover() { return GetState(5); }
    void set_onHover(GUIStyleState* value) { SetState(5, value); }
    GUIStyleState* get_onActive() { return GetState(6); }
    void set_onActive(GUIStyleState* value) { SetState(6, value); }
    GUIStyleState* get_onFocused() { return GetState(7); }
    void set_onFocused(GUIStyleState* value) { SetState(7, value); }

    RectOffset* get_border() { return GetOffset(m_Border, kBorder); }
    // Only the index is passed, not the cached field: the four numbers are copied into the record,
    // and m_Border is not replaced by `value`.
    void set_border(RectOffset* value) { SetOffset(kBorder, value); }
    RectOffset* get_margin() { return GetOffset(m_Margin, kMargin); }
    void set_margin(RectOffset* value) { SetOffset(kMargin, value); }
    RectOffset* get_padding() { return GetOffset(m_Padding, kPadding); }
    void set_padding(RectOffset* value) { SetOffset(kPadding, value); }
    RectOffset* get_overflow() { return GetOffset(m_Overflow, kOverflow); }
    void set_overflow(RectOffset* value) { SetOffset(kOverflow, value); }

    scriptrt::String* get_name();
    void set_name(scriptrt::String* value);
    int32_t get_imagePosition();
    void set_imagePosition(int32_t value);
    int32_t get_alignment();
    void set_alignment(int32_t value);
    bool get_wordWrap();
    void set_wordWrap(bool value);
    int32_t get_clipping();
    void set_clipping(int32_t value);
    Vector2 get_contentOffset();
    void set_contentOffset(Vector2 value);
    Vector2 get_clipOffset();
    void set_clipOffset(Vector2 value);
    float get_fixedWidth();
    void set_fixedWidth(float value);
    float get_fixedHeight();
    void set_fixedHeight(float value);
    bool get_stretchWidth();
    void set_stretchWidth(bool value);
    bool get_stretchHeight();
    void set_stretchHeight(bool value);
    int32_t get_fontSize();
    void set_fontSize(int32_t value);
    int32_t get_fontStyle();
    void set_fontStyle(int32_t value);
    bool get_richText();
    void set_richText(bool value);
    // The font (a VantoEngine.Font).
    Font* get_font();
    void set_font(Font* value);
    float get_lineHeight();
    bool get_heightDependsOnWidth();

    void SetMouseTooltip(scriptrt::String* tooltip, Rect screenRect);
    static void SetDefaultFont(Font* font);
    static void Internal_DrawPrefixLabel(void* target, Rect position, GUIContent* content, int32_t controlID, bool on);

    static void Internal_Draw(void* target, GUIContent* content, Rect position, bool isHover, bool isActive, bool on,
                              bool hasKeyboardFocus);
    void Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void Draw(Rect position, scriptrt::String* text, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void Draw(Rect position, Texture* image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void Draw(Rect position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus);
    void Draw(Rect position, GUIContent* content, int32_t controlID);
    void Draw(Rect position, GUIContent* content, int32_t controlID, bool on);
    void DrawCursor(Rect position, GUIContent* content, int32_t controlID, int32_t character);
    void DrawWithTextSelection(Rect position, GUIContent* content, int32_t controlID, int32_t firstSelectedCharacter,
                               int32_t lastSelectedCharacter);
    void DrawWithTextSelection(Rect position, GUIContent* content, int32_t controlID, int32_t firstSelectedCharacter,
                               int32_t lastSelectedCharacter, bool drawSelectionAsComposition);

    Vector2 CalcSize(GUIContent* content);
    Vector2 CalcSizeWithConstraints(GUIContent* content, Vector2 constraints);
    float CalcHeight(GUIContent* content, float width);
    // Yields two results, written through the pointers.
    void CalcMinMaxWidth(GUIContent* content, float* minWidth, float* maxWidth);
    Vector2 CalcScreenSize(Vector2 contentSize);
    Vector2 GetCursorPixelPosition(Rect position, GUIContent* content, int32_t cursorStringIndex);
    int32_t GetCursorStringIndex(Rect position, GUIContent* content, Vector2 cursorPixelPosition);
    int32_t GetNumCharactersThatFitWithinWidth(scriptrt::String* text, float width);

    // A style named `text` in the current skin, or the error style when no skin is current.
    static GUIStyle* op_Implicit(scriptrt::String* text);
    scriptrt::String* ToString();

    // Returns an address inside the record, not a copy, so it is good only as long as the record.
    // An index outside 0 to 7 raises an ArgumentOutOfRangeException.
    void* GetStyleStatePtr(int32_t index);
    // Same rule as for states, with 0 to 3 as the range: 0 is the border and 3 the overflow.
    void* GetRectOffsetPtr(int32_t index);

    void* m_Ptr = nullptr;
    GUIStyleState* m_Normal = nullptr;
    GUIStyleState* m_Hover = nullptr;
    GUIStyleState* m_Active = nullptr;
    GUIStyleState* m_Focused = nullptr;
    GUIStyleState* m_OnNormal = nullptr;
    GUIStyleState* m_OnHover = nullptr;
    GUIStyleState* m_OnActive = nullptr;
    GUIStyleState* m_OnFocused = nullptr;
    // Padding is declared before margin here, while kMargin is 1 and kPadding is 2. Pair a field
    // with its constant by name, never by its position.
    RectOffset* m_Border = nullptr;
    RectOffset* m_Padding = nullptr;
    RectOffset* m_Margin = nullptr;
    RectOffset* m_Overflow = nullptr;
    Font* m_FontInternal = nullptr;

    // Static, so one value serves all styles at once.
    static bool showKeyboardFocus;

private:
    // Returns the field itself by reference, so a caller can both read the cached wrapper and
    // store a new one under the same index.
    GUIStyleState*& StateField(int32_t index);
    // Takes the cache field by reference so that a wrapper made on demand can be kept in it;
    // `field` and `index` must name the same offset.
    RectOffset* GetOffset(RectOffset*& field, int32_t index);
    void SetOffset(int32_t index, RectOffset* value);
    // The skin settings' cursor colour, or clear while the blinking cursor is in its off phase.
    static Color BlinkingCursorColor();

public:
    static GUIStyle* s_None;
};
} // namespace VantoEngine
