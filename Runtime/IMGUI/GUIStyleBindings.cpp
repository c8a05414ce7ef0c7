// The natives of the scripting API's VantoEngine.GUIStyle and GUIStyleState: pointer wrappers over a native
// style record (owned from Init or InitCopy to Cleanup) and over a look, either free-standing (owned the same
// way) or one of a style's eight, which the style owns. Drawing and measuring go to the native style.

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/UTF16String.h"
#include "Runtime/IMGUI/GUIBindingSupport.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/Serialization/TransferCommands.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/TextRendering/Font.h"

namespace
{
// The records Internal_Draw and Internal_DrawWithTextSelection take by reference; flags are non-zero for true.
struct GUIStyleDrawArguments
{
    // The address of the native record itself and not its scripting wrapper, which is why the
    // drawing calls check it with RequireGUIStyleAddress and not StyleSelf.
    void* style;
    Rectf rect;
    // Four-byte integers keep the size of each flag fixed on both sides of the call; they become
    // bool only when they are handed to the style.
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
};
// The managed side fills this record, so its layout is a contract: 8 bytes of pointer, 16 of
// rectangle and four flags of 4 bytes make 40.
static_assert(offsetof(GUIStyleDrawArguments, rect) == 8 && sizeof(GUIStyleDrawArguments) == 40);

// Here the indices and colours come before the flags, unlike in the record above, so the two
// cannot share a common tail. A field added or moved needs the same change in the managed
// declaration.
struct GUIStyleDrawWithTextSelectionArguments
{
    void* style;
    Rectf rect;
    int32_t firstIndex;
    int32_t lastIndex;
    ColorRGBAf cursorColor;
    ColorRGBAf selectionColor;
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
    int32_t drawAsComposition;
};
// The pointer, the rectangle and two indices take 8 + 16 + 8 = 32 bytes. Two colours of 16 bytes
// bring that to 64, and four flags to 80, where the last flag starts.
static_assert(offsetof(GUIStyleDrawWithTextSelectionArguments, cursorColor) == 32 &&
              offsetof(GUIStyleDrawWithTextSelectionArguments, drawAsComposition) == 80);

// The common way from a wrapper to its style record. Init and Cleanup do not use it, because they
// have to work on a wrapper that holds no record yet or no longer.
GUIStyle& StyleSelf(ScriptingObject* self)
{
    return *RequireNativeStructure<GUIStyle>(self);
}

// Serves both kinds of look, the free-standing one and the one inside a style, since either
// wrapper holds a plain pointer to a look.
GUIStyleState& StyleStateSelf(ScriptingObject* self)
{
    return *RequireNativeStructure<GUIStyleState>(self);
}

// Indices come from managed code: one outside the record would read or write past it.
int32_t CheckStyleStateIndex(int32_t index)
{
    // The count itself is already out of range: with eight looks, 0 to 7 pass and 8 raises, as
    // does any negative index.
    if (index < 0 || index >= SerializedGUIStyle::kStateCount)
        RaiseArgumentOutOfRangeException("Style state index %d is outside 0 to %d.", index,
                                         SerializedGUIStyle::kStateCount - 1);
    // Handing the index back lets the check sit directly inside the lookup that uses it.
    return index;
}

// The same guard for the rect offsets, with their own count as the limit and their own message.
int32_t CheckRectOffsetIndex(int32_t index)
{
    if (index < 0 || index >= SerializedGUIStyle::kRectOffsetCount)
        RaiseArgumentOutOfRangeException("Rect offset index %d is outside 0 to %d.", index,
                                         SerializedGUIStyle::kRectOffsetCount - 1);
    return index;
}

void* RequireAddress(void* address)
{
    // Turns a missing address into a managed exception before the caller dereferences it.
    if (address == nullptr)
        RaiseNullException("GetRef");
    return address;
}

UTF16String ToUTF16(ICallString text)
{
    // Built from pointer and length, so the text needs no terminator. The result is the caller's
    // to keep alive for as long as it is used.
    return UTF16String(text.GetChars(), text.Length(), kMemGUI);
}

// ---- The plain field accessors ------------------------------------------------------------------------------

template <auto kField> auto GetStyleField(ScriptingObject* self)
{
    // The field is a template argument, so every field gets a function of its own whose address
    // fits a table entry. The plain auto return type yields a copy, never a reference into the
    // style.
    return StyleSelf(self).*kField;
}

// T cannot come from kField: the macro below names it, which pins the argument type the managed
// side passes even where the stored field has another type and the assignment converts.
template <auto kField, class T> void SetStyleField(ScriptingObject* self, T value)
{
    StyleSelf(self).*kField = value;
}

template <auto kField> void GetStyleVector(ScriptingObject* self, Vector2f* value)
{
    *value = StyleSelf(self).*kField;
}

// Vectors cross the boundary through pointers in both directions, unlike the scalar fields, which
// are passed and returned by value.
template <auto kField> void SetStyleVector(ScriptingObject* self, const Vector2f* value)
{
    StyleSelf(self).*kField = *value;
}

// Expands to two table entries, the getter and then the setter, with the comma between them but
// none at the end, so a use is followed by a comma like any single entry. With m_FontSize and
// int32_t it pairs get_fontSize with GetStyleField and set_fontSize with SetStyleField for
// int32_t.
#define VANTO_STYLE_FIELD(getName, setName, field, Type)                                                               \
    {getName, reinterpret_cast<const void*>(&GetStyleField<&SerializedGUIStyle::field>)},                              \
    {                                                                                                                  \
        setName, reinterpret_cast<const void*>(&SetStyleField<&SerializedGUIStyle::field, Type>)                       \
    }
// Needs no type argument because both accessors are fixed to Vector2f.
#define VANTO_STYLE_VECTOR(getName, setName, field)                                                                    \
    {getName, reinterpret_cast<const void*>(&GetStyleVector<&SerializedGUIStyle::field>)},                             \
    {                                                                                                                  \
        setName, reinterpret_cast<const void*>(&SetStyleVector<&SerializedGUIStyle::field>)                            \
    }

// ---- The style record ------------------------------------------------------------------------------------------

void GUIStyle_Init(ScriptingObject* self)
{
    // Checked before the allocation, so a null wrapper raises without leaving a record that nobody
    // owns.
    RaiseIfNull(self);
    // From here the wrapper owns the record, and only Cleanup frees it. The memory label has to be
    // the same in both places.
    SetScriptingWrapperPointer(self, VANTO_NEW(GUIStyle, kMemGUI)());
}

void GUIStyle_InitCopy(ScriptingObject* self, ScriptingObject* other)
{
    RaiseIfNull(self);
    // The source is resolved before anything is allocated, so an unusable `other` raises with
    // nothing to free and leaves `self` as it was.
    const GUIStyle& source = StyleSelf(other);
    SetScriptingWrapperPointer(self, VANTO_NEW(GUIStyle, kMemGUI)(source));
}

void GUIStyle_Cleanup(ScriptingObject* self)
{
    // Reads the pointer without the raising check, since a wrapper that is null or was never
    // initialised is a normal case here and simply has nothing to free.
    auto* style = self != nullptr ? static_cast<GUIStyle*>(GetScriptingWrapperPointer(self)) : nullptr;
    if (style == nullptr)
        return;
    // Cleared before the record is deleted, so a second Cleanup finds null and returns and the
    // wrapper never holds a freed address.
    SetScriptingWrapperPointer(self, nullptr);
    VantoDelete(style, kMemGUI);
}

ScriptingString* GUIStyle_get_name(ScriptingObject* self)
{
    return ScriptingStringNew(StyleSelf(self).m_Name);
}

void GUIStyle_set_name(ScriptingObject* self, ICallString name)
{
    // The name is stored as UTF-8, whereas managed strings are UTF-16, so it is converted here and
    // again when it is read.
    StyleSelf(self).m_Name = name.ToUTF8();
}

void GUIStyle_GetStyleStatePtr(ScriptingObject* style, int32_t index, void** state)
{
    // The address handed out points into the style's own record. It is valid only while that style
    // lives, and a wrapper made around it must not be cleaned up as if it owned the look.
    GUIStyle& record = StyleSelf(style);
    *state = &record.GetState(CheckStyleStateIndex(index));
}

void GUIStyle_AssignStyleState(ScriptingObject* self, int32_t index, void* state)
{
    GUIStyle& record = StyleSelf(self);
    // Both the index and the source address are checked before the assignment, so a call that
    // raises leaves the style unchanged.
    CheckStyleStateIndex(index);
    // Copies the look into the style's slot. The source stays with its owner, and addresses given
    // out earlier for this slot stay valid and show the new values.
    record.GetState(index) = *static_cast<const GUIStyleState*>(RequireAddress(state));
}

void GUIStyle_GetRectOffsetPtr(ScriptingObject* style, int32_t index, void** offset)
{
    // As with the looks, the result is an address inside the style that ends with it.
    GUIStyle& record = StyleSelf(style);
    *offset = &record.GetRectOffset(CheckRectOffsetIndex(index));
}

void GUIStyle_AssignRectOffset(ScriptingObject* self, int32_t index, void* offset)
{
    GUIStyle& record = StyleSelf(self);
    CheckRectOffsetIndex(index);
    // A copy by value into the style's own slot, after both checks, so the source offset can be
    // released afterwards.
    record.GetRectOffset(index) = *static_cast<const GUIRectOffset*>(RequireAddress(offset));
}

void GUIStyle_SetFontInternal(ScriptingObject* self, ScriptingObject* font)
{
    // Only the identifier is kept, not a pointer, so the style neither owns the font nor holds an
    // address that could go stale. The getters below turn it back into an object.
    StyleSelf(self).m_Font.instanceID = ScriptingObjectToInstanceID(font);
}

// May run on the loading thread while a skin is deserialized: nothing is loaded from there.
ScriptingObject* GUIStyle_GetFontInternalDuringLoadingThread(ScriptingObject* self)
{
    // The ThreadedLoad flag is what sets this apart from GUIStyle_GetFontInternal, which reads the
    // same identifier; the two must not be merged.
    return TransferInstanceIDToScriptingObject(StyleSelf(self).m_Font.instanceID, TransferFlags::ThreadedLoad);
}

ScriptingObject* GUIStyle_GetFontInternal(ScriptingObject* self)
{
    return InstanceIDToScriptingObject(StyleSelf(self).m_Font.instanceID);
}

void GUIStyle_INTERNAL_CALL_SetMouseTooltip(ScriptingObject* style, ICallString text, const Rectf*)
{
    // Called only for its check of the wrapper. The tooltip belongs to the current display's
    // state, and neither the style nor the rectangle affects it.
    StyleSelf(style);
    // A local is enough, because the state copies the text before this function returns.
    const UTF16String tooltip = ToUTF16(text);
    RequireCurrentGUIDisplayState().SetMouseTooltip(&tooltip);
}

void GUIStyle_SetDefaultFont(ScriptingObject* font)
{
    // The cast is static, so the managed declaration has to admit nothing but fonts.
    SetDefaultGUIFont(static_cast<const TextRendering::Font*>(ScriptingObjectToNativePtr(font)));
}

// ---- Drawing, on the current GUI state ------------------------------------------------------------------------

void GUIStyle_Internal_Draw(ScriptingObject* content, const GUIStyleDrawArguments* arguments)
{
    // The record is copied first, so everything below works on one set of values whatever happens
    // to the managed memory during the call.
    const GUIStyleDrawArguments draw = *arguments;
    const GUIStyle& style = RequireGUIStyleAddress(draw.style);
    GUIDisplayState& state = RequireCurrentGUIDisplayState();
    // Hover, active and focus come from the caller here, whereas the Draw2 call leaves the style
    // to work them out from a control identifier.
    style.Draw(state, draw.rect, GetTempGUIContent(content), draw.isHover != 0, draw.isActive != 0, draw.on != 0,
               draw.hasKeyboardFocus != 0);
}

void GUIStyle_INTERNAL_CALL_Internal_Draw2(void* address, const Rectf* rect, ScriptingObject* content,
                                           int32_t controlID, bool on)
{
    // The drawing calls share one order: check the style, copy what was passed by pointer, look up
    // the current state, and convert the content last, as an argument of the draw itself.
    const GUIStyle& style = RequireGUIStyleAddress(address);
    const Rectf position = *rect;
    GUIDisplayState& state = RequireCurrentGUIDisplayState();
    style.DrawControl(state, position, GetTempGUIContent(content), controlID, on);
}

void GUIStyle_INTERNAL_CALL_Internal_DrawPrefixLabel(void* address, const Rectf* rect, ScriptingObject* content,
                                                     int32_t controlID, bool on)
{
    const GUIStyle& style = RequireGUIStyleAddress(address);
    const Rectf position = *rect;
    GUIDisplayState& state = RequireCurrentGUIDisplayState();
    // Differs from the Draw2 call only in where the content comes from; the drawing path is the
    // same, so a change to one usually belongs in the other.
    style.DrawControl(state, position, GetPrefixLabelGUIContent(content), controlID, on);
}

float GUIStyle_Internal_GetCursorFlashOffset()
{
    // The time of the last press, release or key press on the current display. Mouse moves and
    // drags do not renew it, so a flash measured from this value restarts with real input only.
    return GetLastGUIInputTime(GetCurrentGUIDisplay());
}

void GUIStyle_INTERNAL_CALL_Internal_DrawCursor(void* address, const Rectf* rect, ScriptingObject* content,
                                                int32_t index, const ColorRGBAf* cursorColor)
{
    const GUIStyle& style = RequireGUIStyleAddress(address);
    const Rectf position = *rect;
    // Copied like the rectangle, so the draw does not read through managed pointers.
    const ColorRGBAf colour = *cursorColor;
    GUIDisplayState& state = RequireCurrentGUIDisplayState();
    style.DrawCursor(state, position, GetTempGUIContent(content), index, colour);
}

void GUIStyle_Internal_DrawWithTextSelection(ScriptingObject* content,
                                             const GUIStyleDrawWithTextSelectionArguments* arguments)
{
    const GUIStyleDrawWithTextSelectionArguments draw = *arguments;
    const GUIStyle& style = RequireGUIStyleAddress(draw.style);
    GUIDisplayState& state = RequireCurrentGUIDisplayState();
    // The parameters do not follow the order of the record: the flags go first, then the indices,
    // then the colours. Neighbouring parameters share a type, so swapping two of them would
    // compile without complaint.
    style.DrawWithTextSelection(state, draw.rect, GetTempGUIContent(content), draw.isHover != 0, draw.isActive != 0,
                                draw.on != 0, draw.hasKeyboardFocus != 0, draw.drawAsComposition != 0, draw.firstIndex,
                                draw.lastIndex, draw.cursorColor, draw.selectionColor);
}

// ---- Measuring -----------------------------------------------------------------------------------------------

float GUIStyle_Internal_GetLineHeight(void* address)
{
    // Needs neither content nor rectangle, because the height depends on the style and its font
    // alone.
    return RequireGUIStyleAddress(address).GetLineHeight();
}

void GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition(void* address, const Rectf* rect, ScriptingObject* content,
                                                            int32_t index, Vector2f* position)
{
    // The position is computed in full before it is written out, so a call that raises on the
    // style or the content leaves the caller's value alone. Without a text generator the result is
    // (0, 0).
    const GUIStyle& style = RequireGUIStyleAddress(address);
    const Rectf area = *rect;
    *position = style.GetCursorPixelPosition(area, GetTempGUIContent(content), index);
}

// The reverse of the pixel position call: a point goes in and the index of the character the
// cursor would stand before comes out, 0 when there is no text generator.
int32_t GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex(void* address, const Rectf* rect, ScriptingObject* content,
                                                             const Vector2f* point)
{
    const GUIStyle& style = RequireGUIStyleAddress(address);
    const Rectf area = *rect;
    const Vector2f at = *point;
    return style.GetCursorStringIndex(area, GetTempGUIContent(content), at);
}

int32_t GUIStyle_Internal_GetNumCharactersThatFitWithinWidth(void* address, ICallString text, float width)
{
    const GUIStyle& style = RequireGUIStyleAddress(address);
    // The converted text is a temporary that lives until the end of the full expression, so the
    // reference the style receives stays valid for the whole measurement.
    return style.GetNumCharactersThatFit(ToUTF16(text), width);
}

void GUIStyle_Internal_CalcSize(void* address, ScriptingObject* content, Vector2f* size)
{
    // The measuring calls fetch no state themselves; the style measures for whichever display is
    // current, so the result can change with the display stack.
    const GUIStyle& style = RequireGUIStyleAddress(address);
    *size = style.CalcSize(GetTempGUIContent(content));
}

void GUIStyle_INTERNAL_CALL_Internal_CalcSizeWithConstraints(void* address, ScriptingObject* content,
                                                             const Vector2f* constraints, Vector2f* size)
{
    const GUIStyle& style = RequireGUIStyleAddress(address);
    // A constraint of 0 or less puts no limit on its direction: (100, 0) limits the width and
    // leaves the height free.
    const Vector2f limits = *constraints;
    *size = style.CalcSizeWithConstraints(GetTempGUIContent(content), limits);
}

float GUIStyle_Internal_CalcHeight(void* address, ScriptingObject* content, float width)
{
    return RequireGUIStyleAddress(address).CalcHeight(GetTempGUIContent(content), width);
}

void GUIStyle_Internal_CalcMinMaxWidth(void* address, ScriptingObject* content, float* minWidth, float* maxWidth)
{
    const GUIStyle& style = RequireGUIStyleAddress(address);
    // The locals start from the caller's values because the style leaves them untouched without
    // the text-rendering module. The caller then gets its own numbers back instead of
    // uninitialised ones.
    float low = *minWidth;
    float high = *maxWidth;
    style.CalcMinMaxWidth(GetTempGUIContent(content), low, high);
    *minWidth = low;
    *maxWidth = high;
}

// ---- GUIStyleState ---------------------------------------------------------------------------------------------

void GUIStyleState_Init(ScriptingObject* self)
{
    RaiseIfNull(self);
    // Makes a free-standing look, owned by this wrapper until GUIStyleState_Cleanup.
    SetScriptingWrapperPointer(self, VANTO_NEW(GUIStyleState, kMemGUI)());
}

void GUIStyleState_Cleanup(ScriptingObject* self)
{
    // Only for wrappers that own their look. One made around an address from
    // GUIStyle_GetStyleStatePtr points into a style, and deleting that would free part of another
    // record.
    auto* state = self != nullptr ? static_cast<GUIStyleState*>(GetScriptingWrapperPointer(self)) : nullptr;
    if (state == nullptr)
        return;
    // The same order as for a style: the wrapper lets go first, so cleaning up twice frees once.
    SetScriptingWrapperPointer(self, nullptr);
    VantoDelete(state, kMemGUI);
}

ScriptingObject* GUIStyleState_GetBackgroundInternalFromDeserialization(ScriptingObject* self)
{
    // The background is stored as an identifier like the font, and this variant resolves it with
    // the flag for use on the loading thread.
    return TransferInstanceIDToScriptingObject(StyleStateSelf(self).background.instanceID, TransferFlags::ThreadedLoad);
}

ScriptingObject* GUIStyleState_GetBackgroundInternal(ScriptingObject* self)
{
    // Resolved anew on each call, so the look holds no pointer to the texture between calls.
    return InstanceIDToScriptingObject(StyleStateSelf(self).background.instanceID);
}

void GUIStyleState_INTERNAL_set_textColor(ScriptingObject* self, const ColorRGBAf* colour)
{
    StyleStateSelf(self).textColor = *colour;
}

// Each name must match the managed declaration exactly, including its INTERNAL_ prefixes, which
// the native function names do not always repeat. The casts to a plain address discard the
// signature, so the compiler cannot notice a mismatch: parameters have to be kept in step with the
// managed side by hand.
const InternalCallEntry kGUIStyleCalls[] = {
    {"Init", reinterpret_cast<const void*>(&GUIStyle_Init)},
    {"InitCopy", reinterpret_cast<const void*>(&GUIStyle_InitCopy)},
    {"Cleanup", reinterpret_cast<const void*>(&GUIStyle_Cleanup)},
    {"get_name", reinterpret_cast<const void*>(&GUIStyle_get_name)},
    {"set_name", reinterpret_cast<const void*>(&GUIStyle_set_name)},
    {"INTERNAL_CALL_GetStyleStatePtr", reinterpret_cast<const void*>(&GUIStyle_GetStyleStatePtr)},
    {"AssignStyleState", reinterpret_cast<const void*>(&GUIStyle_AssignStyleState)},
    {"INTERNAL_CALL_GetRectOffsetPtr", reinterpret_cast<const void*>(&GUIStyle_GetRectOffsetPtr)},
    {"AssignRectOffset", reinterpret_cast<const void*>(&GUIStyle_AssignRectOffset)},
    {"Internal_GetLineHeight", reinterpret_cast<const void*>(&GUIStyle_Internal_GetLineHeight)},
    {"SetFontInternal", reinterpret_cast<const void*>(&GUIStyle_SetFontInternal)},
    {"GetFontInternalDuringLoadingThread", reinterpret_cast<const void*>(&GUIStyle_GetFontInternalDuringLoadingThread)},
    {"GetFontInternal", reinterpret_cast<const void*>(&GUIStyle_GetFontInternal)},
    VANTO_STYLE_FIELD("get_imagePosition", "set_imagePosition", m_ImagePosition, int32_t),
    VANTO_STYLE_FIELD("get_alignment", "set_alignment", m_Alignment, int32_t),
    VANTO_STYLE_FIELD("get_wordWrap", "set_wordWrap", m_WordWrap, bool),
    VANTO_STYLE_FIELD("get_clipping", "set_clipping", m_TextClipping, int32_t),
    VANTO_STYLE_VECTOR("INTERNAL_get_contentOffset", "INTERNAL_set_contentOffset", m_ContentOffset),
    VANTO_STYLE_VECTOR("INTERNAL_get_Internal_clipOffset", "INTERNAL_set_Internal_clipOffset", clipOffset),
    VANTO_STYLE_FIELD("get_fixedWidth", "set_fixedWidth", m_FixedWidth, float),
    VANTO_STYLE_FIELD("get_fixedHeight", "set_fixedHeight", m_FixedHeight, float),
    VANTO_STYLE_FIELD("get_stretchWidth", "set_stretchWidth", m_StretchWidth, bool),
    VANTO_STYLE_FIELD("get_stretchHeight", "set_stretchHeight", m_StretchHeight, bool),
    VANTO_STYLE_FIELD("get_fontSize", "set_fontSize", m_FontSize, int32_t),
    VANTO_STYLE_FIELD("get_fontStyle", "set_fontStyle", m_FontStyle, int32_t),
    VANTO_STYLE_FIELD("get_richText", "set_richText", m_RichText, bool),
    {"Internal_Draw", reinterpret_cast<const void*>(&GUIStyle_Internal_Draw)},
    {"INTERNAL_CALL_Internal_Draw2", reinterpret_cast<const void*>(&GUIStyle_INTERNAL_CALL_Internal_Draw2)},
    {"INTERNAL_CALL_SetMouseTooltip", reinterpret_cast<const void*>(&GUIStyle_INTERNAL_CALL_SetMouseTooltip)},
    {"INTERNAL_CALL_Internal_DrawPrefixLabel",
     reinterpret_cast<const void*>(&GUIStyle_INTERNAL_CALL_Internal_DrawPrefixLabel)},
    {"Internal_GetCursorFlashOffset", reinterpret_cast<const void*>(&GUIStyle_Internal_GetCursorFlashOffset)},
    {"INTERNAL_CALL_Internal_DrawCursor", reinterpret_cast<const void*>(&GUIStyle_INTERNAL_CALL_Internal_DrawCursor)},
    {"Internal_DrawWithTextSelection", reinterpret_cast<const void*>(&GUIStyle_Internal_DrawWithTextSelection)},
    {"SetDefaultFont", reinterpret_cast<const void*>(&GUIStyle_SetDefaultFont)},
    {"INTERNAL_CALL_Internal_GetCursorPixelPosition",
     reinterpret_cast<const void*>(&GUIStyle_INTERNAL_CALL_Internal_GetCursorPixelPosition)},
    {"INTERNAL_CALL_Internal_GetCursorStringIndex",
     reinterpret_cast<const void*>(&GUIStyle_INTERNAL_CALL_Internal_GetCursorStringIndex)},
    {"Internal_GetNumCharactersThatFitWithinWidth",
     reinterpret_cast<const void*>(&GUIStyle_Internal_GetNumCharactersThatFitWithinWidth)},
    {"Internal_CalcSize", reinterpret_cast<const void*>(&GUIStyle_Internal_CalcSize)},
    {"INTERNAL_CALL_Internal_CalcSizeWithConstraints",
     reinterpret_cast<const void*>(&GUIStyle_INTERNAL_CALL_Internal_CalcSizeWithConstraints)},
    {"Internal_CalcHeight", reinterpret_cast<const void*>(&GUIStyle_Internal_CalcHeight)},
    {"Internal_CalcMinMaxWidth", reinterpret_cast<const void*>(&GUIStyle_Internal_CalcMinMaxWidth)},
};
// A namespace-scope object, so the table is registered while the program initialises. It has to
// stay below the table, because objects of one source file are initialised in the order they are
// defined.
const InternalCallRegistrar s_GUIStyleCalls("VantoEngine.GUIStyle", kGUIStyleCalls);

#undef VANTO_STYLE_FIELD
#undef VANTO_STYLE_VECTOR

// A table of its own because names are looked up per managed class: Init and Cleanup occur in both
// tables and mean different functions.
const InternalCallEntry kGUIStyleStateCalls[] = {
    {"Init", reinterpret_cast<const void*>(&GUIStyleState_Init)},
    {"Cleanup", reinterpret_cast<const void*>(&GUIStyleState_Cleanup)},
    {"GetBackgroundInternalFromDeserialization",
     reinterpret_cast<const void*>(&GUIStyleState_GetBackgroundInternalFromDeserialization)},
    {"GetBackgroundInternal", reinterpret_cast<const void*>(&GUIStyleState_GetBackgroundInternal)},
    {"INTERNAL_set_textColor", reinterpret_cast<const void*>(&GUIStyleState_INTERNAL_set_textColor)},
};
// Kept below its table for the same reason as the registrar of the style calls.
const InternalCallRegistrar s_GUIStyleStateCalls("VantoEngine.GUIStyleState", kGUIStyleStateCalls);
} // namespace
