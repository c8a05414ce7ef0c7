/*
 * Implements the script-visible GUIStyle and GUIStyleState as thin managed wrappers around native
 * data reached through m_Ptr. Property accessors and the measuring and drawing methods pass
 * through a table of internal calls to the engine, so little is computed in C++ beyond cursor
 * blinking, screen size and the packing of draw arguments. A style hands out wrappers for its
 * states and rect offsets on demand and caches them; these point into the style's own native data,
 * and a state wrapper refers back to its style to show that it must not free that data. The
 * registrations at the end expose the types, fields and methods to the script runtime by name.
 */
#include "ScriptingAPI/IMGUI/GUIStyle.h"

#include <cmath>

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/InternalUtilities.h"
#include "ScriptingAPI/IMGUI/Event.h"
#include "ScriptingAPI/IMGUI/GUI.h"
#include "ScriptingAPI/IMGUI/GUISkin.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
using scriptrt::String;

// Each entry pairs a C++ signature with the managed name and parameter list of an engine function.
// The two must agree: a script enum travels as int32_t, System.IntPtr as void*, and a by-reference
// parameter (written with &) as a pointer. Instance functions take the style as an extra first
// argument that the managed parameter list leaves out.
const Binding::InternalCall<String*(GUIStyle*)> s_GUIStyleGetName("VantoEngine.GUIStyle::get_name()");
const Binding::InternalCall<void(GUIStyle*, String*)>
    s_GUIStyleSetName("VantoEngine.GUIStyle::set_name(System.String)");
const Binding::InternalCall<int32_t(GUIStyle*)> s_GUIStyleGetImagePosition("VantoEngine.GUIStyle::get_imagePosition()");
const Binding::InternalCall<void(GUIStyle*, int32_t)>
    s_GUIStyleSetImagePosition("VantoEngine.GUIStyle::set_imagePosition(VantoEngine.ImagePosition)");
const Binding::InternalCall<int32_t(GUIStyle*)> s_GUIStyleGetAlignment("VantoEngine.GUIStyle::get_alignment()");
const Binding::InternalCall<void(GUIStyle*, int32_t)>
    s_GUIStyleSetAlignment("VantoEngine.GUIStyle::set_alignment(VantoEngine.TextAnchor)");
const Binding::InternalCall<bool(GUIStyle*)> s_GUIStyleGetWordWrap("VantoEngine.GUIStyle::get_wordWrap()");
const Binding::InternalCall<void(GUIStyle*, bool)>
    s_GUIStyleSetWordWrap("VantoEngine.GUIStyle::set_wordWrap(System.Boolean)");
const Binding::InternalCall<int32_t(GUIStyle*)> s_GUIStyleGetClipping("VantoEngine.GUIStyle::get_clipping()");
const Binding::InternalCall<void(GUIStyle*, int32_t)>
    s_GUIStyleSetClipping("VantoEngine.GUIStyle::set_clipping(VantoEngine.TextClipping)");
// Vectors are returned through an out parameter instead of by value, so the caller supplies the
// storage.
const Binding::InternalCall<void(GUIStyle*, Vector2*)>
    s_GUIStyleGetContentOffset("VantoEngine.GUIStyle::INTERNAL_get_contentOffset(VantoEngine.Vector2&)");
const Binding::InternalCall<void(GUIStyle*, const Vector2*)>
    s_GUIStyleSetContentOffset("VantoEngine.GUIStyle::INTERNAL_set_contentOffset(VantoEngine.Vector2&)");
const Binding::InternalCall<void(GUIStyle*, Vector2*)>
    s_GUIStyleGetClipOffset("VantoEngine.GUIStyle::INTERNAL_get_Internal_clipOffset(VantoEngine.Vector2&)");
const Binding::InternalCall<void(GUIStyle*, const Vector2*)>
    s_GUIStyleSetClipOffset("VantoEngine.GUIStyle::INTERNAL_set_Internal_clipOffset(VantoEngine.Vector2&)");
const Binding::InternalCall<float(GUIStyle*)> s_GUIStyleGetFixedWidth("VantoEngine.GUIStyle::get_fixedWidth()");
const Binding::InternalCall<void(GUIStyle*, float)>
    s_GUIStyleSetFixedWidth("VantoEngine.GUIStyle::set_fixedWidth(System.Single)");
const Binding::InternalCall<float(GUIStyle*)> s_GUIStyleGetFixedHeight("VantoEngine.GUIStyle::get_fixedHeight()");
const Binding::InternalCall<void(GUIStyle*, float)>
    s_GUIStyleSetFixedHeight("VantoEngine.GUIStyle::set_fixedHeight(System.Single)");
const Binding::InternalCall<bool(GUIStyle*)> s_GUIStyleGetStretchWidth("VantoEngine.GUIStyle::get_stretchWidth()");
const Binding::InternalCall<void(GUIStyle*, bool)>
    s_GUIStyleSetStretchWidth("VantoEngine.GUIStyle::set_stretchWidth(System.Boolean)");
const Binding::InternalCall<bool(GUIStyle*)> s_GUIStyleGetStretchHeight("VantoEngine.GUIStyle::get_stretchHeight()");
const Binding::InternalCall<void(GUIStyle*, bool)>
    s_GUIStyleSetStretchHeight("VantoEngine.GUIStyle::set_stretchHeight(System.Boolean)");
const Binding::InternalCall<int32_t(GUIStyle*)> s_GUIStyleGetFontSize("VantoEngine.GUIStyle::get_fontSize()");
const Binding::InternalCall<void(GUIStyle*, int32_t)>
    s_GUIStyleSetFontSize("VantoEngine.GUIStyle::set_fontSize(System.Int32)");
const Binding::InternalCall<int32_t(GUIStyle*)> s_GUIStyleGetFontStyle("VantoEngine.GUIStyle::get_fontStyle()");
const Binding::InternalCall<void(GUIStyle*, int32_t)>
    s_GUIStyleSetFontStyle("VantoEngine.GUIStyle::set_fontStyle(VantoEngine.FontStyle)");
const Binding::InternalCall<bool(GUIStyle*)> s_GUIStyleGetRichText("VantoEngine.GUIStyle::get_richText()");
const Binding::InternalCall<void(GUIStyle*, bool)>
    s_GUIStyleSetRichText("VantoEngine.GUIStyle::set_richText(System.Boolean)");

// Init and InitCopy set up the native side of a style and Cleanup releases it. GUIStyle's two
// Construct overloads and its Finalize are their only users.
const Binding::InternalCall<void(GUIStyle*)> s_GUIStyleInit("VantoEngine.GUIStyle::Init()");
const Binding::InternalCall<void(GUIStyle*, GUIStyle*)>
    s_GUIStyleInitCopy("VantoEngine.GUIStyle::InitCopy(VantoEngine.GUIStyle)");
const Binding::InternalCall<void(GUIStyle*)> s_GUIStyleCleanup("VantoEngine.GUIStyle::Cleanup()");
// The INTERNAL_CALL_ form names the style explicitly in its parameter list, unlike the instance
// entries, and delivers the native address through its last argument.
const Binding::InternalCall<void(GUIStyle*, int32_t, void**)> s_GUIStyleGetStyleStatePtr(
    "VantoEngine.GUIStyle::INTERNAL_CALL_GetStyleStatePtr(VantoEngine.GUIStyle,System.Int32,System.IntPtr&)");
const Binding::InternalCall<void(GUIStyle*, int32_t, void*)>
    s_GUIStyleAssignStyleState("VantoEngine.GUIStyle::AssignStyleState(System.Int32,System.IntPtr)");
const Binding::InternalCall<void(GUIStyle*, int32_t, void**)> s_GUIStyleGetRectOffsetPtr(
    "VantoEngine.GUIStyle::INTERNAL_CALL_GetRectOffsetPtr(VantoEngine.GUIStyle,System.Int32,System.IntPtr&)");
const Binding::InternalCall<void(GUIStyle*, int32_t, void*)>
    s_GUIStyleAssignRectOffset("VantoEngine.GUIStyle::AssignRectOffset(System.Int32,System.IntPtr)");
// Takes the raw native pointer instead of the wrapper, as do the measuring calls further down;
// callers pass m_Ptr.
const Binding::InternalCall<float(void*)>
    s_GUIStyleGetLineHeight("VantoEngine.GUIStyle::Internal_GetLineHeight(System.IntPtr)");
const Binding::InternalCall<void(GUIStyle*, Font*)>
    s_GUIStyleSetFontInternal("VantoEngine.GUIStyle::SetFontInternal(VantoEngine.Font)");
// Two entries read the font: this one serves InternalOnAfterDeserialize and the next one serves
// get_font. They are separate engine functions and should not be swapped.
const Binding::InternalCall<Font*(GUIStyle*)>
    s_GUIStyleGetFontDuringLoading("VantoEngine.GUIStyle::GetFontInternalDuringLoadingThread()");
const Binding::InternalCall<Font*(GUIStyle*)> s_GUIStyleGetFontInternal("VantoEngine.GUIStyle::GetFontInternal()");
// No style parameter appears here because the native style pointer travels inside the argument
// struct, in its target field.
const Binding::InternalCall<void(GUIContent*, Internal_DrawArguments*)> s_GUIStyleInternalDraw(
    "VantoEngine.GUIStyle::Internal_Draw(VantoEngine.GUIContent,VantoEngine.Internal_DrawArguments&)");
// The signature is split over two literals that the compiler joins as they stand. The comma at the
// end of the first part belongs to the name, and no space may slip in.
const Binding::InternalCall<void(void*, const Rect*, GUIContent*, int32_t, bool)> s_GUIStyleInternalDraw2(
    "VantoEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2(System.IntPtr,VantoEngine.Rect&,VantoEngine.GUIContent,"
    "System.Int32,System.Boolean)");
const Binding::InternalCall<void(GUIStyle*, String*, const Rect*)> s_GUIStyleSetMouseTooltip(
    "VantoEngine.GUIStyle::INTERNAL_CALL_SetMouseTooltip(VantoEngine.GUIStyle,System.String,VantoEngine.Rect&)");
const Binding::InternalCall<void(void*, const Rect*, GUIContent*, int32_t, bool)> s_GUIStyleDrawPrefixLabel(
    "VantoEngine.GUIStyle::INTERNAL_CALL_Internal_DrawPrefixLabel(System.IntPtr,VantoEngine.Rect&,"
    "VantoEngine.GUIContent,System.Int32,System.Boolean)");
// Takes no style, so the flash offset is common to all styles that draw a cursor.
const Binding::InternalCall<float()>
    s_GUIStyleGetCursorFlashOffset("VantoEngine.GUIStyle::Internal_GetCursorFlashOffset()");
const Binding::InternalCall<void(void*, const Rect*, GUIContent*, int32_t, const Color*)> s_GUIStyleDrawCursor(
    "VantoEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor(System.IntPtr,VantoEngine.Rect&,VantoEngine.GUIContent,"
    "System.Int32,VantoEngine.Color&)");
const Binding::InternalCall<void(GUIContent*, Internal_DrawWithTextSelectionArguments*)>
    s_GUIStyleDrawWithTextSelection("VantoEngine.GUIStyle::Internal_DrawWithTextSelection(VantoEngine.GUIContent,"
                                    "VantoEngine.Internal_DrawWithTextSelectionArguments&)");
const Binding::InternalCall<void(Font*)>
    s_GUIStyleSetDefaultFont("VantoEngine.GUIStyle::SetDefaultFont(VantoEngine.Font)");
const Binding::InternalCall<void(void*, const Rect*, GUIContent*, int32_t, Vector2*)> s_GUIStyleCursorPixelPosition(
    "VantoEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition(System.IntPtr,VantoEngine.Rect&,"
    "VantoEngine.GUIContent,System.Int32,VantoEngine.Vector2&)");
const Binding::InternalCall<int32_t(void*, const Rect*, GUIContent*, const Vector2*)> s_GUIStyleCursorStringIndex(
    "VantoEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex(System.IntPtr,VantoEngine.Rect&,"
    "VantoEngine.GUIContent,VantoEngine.Vector2&)");
const Binding::InternalCall<int32_t(void*, String*, float)> s_GUIStyleCharactersThatFit(
    "VantoEngine.GUIStyle::Internal_GetNumCharactersThatFitWithinWidth(System.IntPtr,System.String,System.Single)");
const Binding::InternalCall<void(void*, GUIContent*, Vector2*)> s_GUIStyleCalcSize(
    "VantoEngine.GUIStyle::Internal_CalcSize(System.IntPtr,VantoEngine.GUIContent,VantoEngine.Vector2&)");
const Binding::InternalCall<void(void*, GUIContent*, const Vector2*, Vector2*)> s_GUIStyleCalcSizeWithConstraints(
    "VantoEngine.GUIStyle::INTERNAL_CALL_Internal_CalcSizeWithConstraints(System.IntPtr,VantoEngine.GUIContent,"
    "VantoEngine.Vector2&,VantoEngine.Vector2&)");
const Binding::InternalCall<float(void*, GUIContent*, float)> s_GUIStyleCalcHeight(
    "VantoEngine.GUIStyle::Internal_CalcHeight(System.IntPtr,VantoEngine.GUIContent,System.Single)");
const Binding::InternalCall<void(void*, GUIContent*, float*, float*)> s_GUIStyleCalcMinMaxWidth(
    "VantoEngine.GUIStyle::Internal_CalcMinMaxWidth(System.IntPtr,VantoEngine.GUIContent,System.Single&,"
    "System.Single&)");

const Binding::InternalCall<void(GUIStyleState*)> s_GUIStyleStateInit("VantoEngine.GUIStyleState::Init()");
// As with fonts, a state's background has one reader for wrappers made during deserialization and
// another for wrappers made on demand.
const Binding::InternalCall<Texture*(GUIStyleState*)> s_GUIStyleStateBackgroundFromDeserialization(
    "VantoEngine.GUIStyleState::GetBackgroundInternalFromDeserialization()");
const Binding::InternalCall<Texture*(GUIStyleState*)>
    s_GUIStyleStateBackground("VantoEngine.GUIStyleState::GetBackgroundInternal()");
const Binding::InternalCall<void(GUIStyleState*)> s_GUIStyleStateCleanup("VantoEngine.GUIStyleState::Cleanup()");
const Binding::InternalCall<void(GUIStyleState*, const Color*)>
    s_GUIStyleStateSetTextColor("VantoEngine.GUIStyleState::INTERNAL_set_textColor(VantoEngine.Color&)");

// Used by the setters that must read value->m_Ptr. Being noreturn, it lets them dereference the
// value right after the null test without an else branch.
[[noreturn]] void RaiseNullStyleValue()
{
    scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
}

// Allocates the managed object of class T and raises OutOfMemoryException if that fails, so
// callers never see null. No Construct is run: the caller must do so or fill in the fields itself.
// The text in what completes the message, for instance "Out of memory making a style."
template <class T> T* NewHandle(const char* what)
{
    auto* made = static_cast<T*>(scriptrt::ObjectNew(T::StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a %s.", what);
    return made;
}
} // namespace

// ---- GUIStyleState --------------------------------------------------------------------------------

GUIStyleState* GUIStyleState::New()
{
    auto* made = NewHandle<GUIStyleState>("style state");
    made->Construct();
    return made;
}

// Makes a wrapper for a state that lives inside sourceStyle. Unlike the two factories below, it
// does not fetch the background into m_Background.
GUIStyleState* GUIStyleState::New(GUIStyle* sourceStyle, void* source)
{
    auto* made = NewHandle<GUIStyleState>("style state");
    made->Construct(sourceStyle, source);
    return made;
}

// Gives the wrapper native data of its own. No source style is set, and that is what later makes
// Finalize release the data.
void GUIStyleState::Construct()
{
    s_GUIStyleStateInit(this);
}

// Borrows existing native data instead of calling Init. Passing a null sourceStyle would make
// Finalize treat the data as the wrapper's own and clean it up.
void GUIStyleState::Construct(GUIStyle* sourceStyle, void* source)
{
    m_SourceStyle = sourceStyle;
    m_Ptr = source;
}

// Variant for styles that have just been deserialized; GUIStyle::InternalOnAfterDeserialize calls
// it once per state. It differs from GetGUIStyleState solely in the engine function that supplies
// the background.
GUIStyleState* GUIStyleState::ProduceGUIStyleStateFromDeserialization(GUIStyle* style, void* source)
{
    auto* made = NewHandle<GUIStyleState>("style state");
    // The background query below receives the wrapper itself, so the wrapper must already point at
    // its state by then.
    made->m_Ptr = source;
    made->m_SourceStyle = style;
    made->m_Background = s_GUIStyleStateBackgroundFromDeserialization(made);
    return made;
}

// Wraps a state of an existing style on first access, from GUIStyle::GetState. Keeping the result
// is up to the caller; each call here allocates another wrapper.
GUIStyleState* GUIStyleState::GetGUIStyleState(GUIStyle* style, void* source)
{
    auto* made = NewHandle<GUIStyleState>("style state");
    made->m_Ptr = source;
    // Besides keeping a reference to the style that holds the native state, this field marks the
    // data as borrowed for Finalize.
    made->m_SourceStyle = style;
    made->m_Background = s_GUIStyleStateBackground(made);
    return made;
}

// A state of a style belongs to the style's native data and is freed with it.
void GUIStyleState::Finalize()
{
    // The base finalizer has to run whether or not the cleanup raises. It is therefore called in
    // the handler before the exception goes on, and again at the end for the normal path; one run
    // takes just one of the two.
    try
    {
        if (m_SourceStyle == nullptr)
            s_GUIStyleStateCleanup(this);
    }
    catch (...)
    {
        ManagedObject::Finalize();
        throw;
    }
    ManagedObject::Finalize();
}

// The parameter is a local copy, so its address is good for the duration of the call and no
// longer.
void GUIStyleState::set_textColor(Color value)
{
    s_GUIStyleStateSetTextColor(this, &value);
}

// ---- GUIStyle -------------------------------------------------------------------------------------

bool GUIStyle::showKeyboardFocus = true;
// Shared style returned by get_none. It stays null until first asked for and again after
// ClearStaticCache.
GUIStyle* GUIStyle::s_None = nullptr;

GUIStyle* GUIStyle::New()
{
    auto* made = NewHandle<GUIStyle>("style");
    made->Construct();
    return made;
}

// Makes a style with its own native data, initialised by the engine from other. The cached state
// and offset wrappers of other are not carried over by this code; the new style creates its own
// when they are asked for.
GUIStyle* GUIStyle::New(GUIStyle* other)
{
    auto* made = NewHandle<GUIStyle>("style");
    made->Construct(other);
    return made;
}

void GUIStyle::Construct()
{
    s_GUIStyleInit(this);
}

// A null other is not tested here but handed on to the engine call.
void GUIStyle::Construct(GUIStyle* other)
{
    s_GUIStyleInitCopy(this, other);
}

// Releases the native data without any ownership test, in contrast to GUIStyleState, because both
// ways of constructing a style initialise data of its own. State wrappers borrowed from this style
// point into that data and skip their own cleanup.
void GUIStyle::Finalize()
{
    try
    {
        s_GUIStyleCleanup(this);
    }
    catch (...)
    {
        ManagedObject::Finalize();
        throw;
    }
    ManagedObject::Finalize();
}

// Brings the managed side into line with freshly loaded native data: the font reference is
// refreshed and all kStateCount state wrappers are replaced, whether or not they were filled
// before. Rect offsets are not touched; they are wrapped on first use by GetOffset.
void GUIStyle::InternalOnAfterDeserialize()
{
    m_FontInternal = s_GUIStyleGetFontDuringLoading(this);
    for (int32_t index = 0; index < kStateCount; ++index)
        StateField(index) = GUIStyleState::ProduceGUIStyleStateFromDeserialization(this, GetStyleStatePtr(index));
}

// Forgets the shared empty style without cleaning it up, so code that still holds it can go on
// using it. The next get_none makes a different object.
void GUIStyle::ClearStaticCache()
{
    s_None = nullptr;
}

// Creates the shared style on first use and then returns the same object until the cache is
// cleared. Because it is shared, a property changed through one caller shows up for the others.
GUIStyle* GUIStyle::get_none()
{
    if (s_None == nullptr)
        s_None = New();
    return s_None;
}

// Returns the address of one state within the native style. The pointer is not owned by the
// caller, and it starts as null in case the engine writes nothing.
void* GUIStyle::GetStyleStatePtr(int32_t index)
{
    void* state = nullptr;
    s_GUIStyleGetStyleStatePtr(this, index, &state);
    return state;
}

void* GUIStyle::GetRectOffsetPtr(int32_t index)
{
    void* offsets = nullptr;
    s_GUIStyleGetRectOffsetPtr(this, index, &offsets);
    return offsets;
}

// Maps a state index to the member that caches its wrapper: 0 is m_Normal, 3 is m_Focused, 4 is
// m_OnNormal and 7 is m_OnFocused. The same index goes to the engine in GetStyleStatePtr and
// AssignStyleState, so reordering this array would pair wrappers with the wrong native states. The
// index is not range-checked and must lie between 0 and kStateCount - 1.
GUIStyleState*& GUIStyle::StateField(int32_t index)
{
    GUIStyleState** const fields[kStateCount] = {&m_Normal,   &m_Hover,   &m_Active,   &m_Focused,
                                                 &m_OnNormal, &m_OnHover, &m_OnActive, &m_OnFocused};
    // The result is a reference to the member, not a copy of the pointer, so GetState and
    // InternalOnAfterDeserialize can store through it.
    return *fields[index];
}

// Returns the cached wrapper, making it on first access. Repeated reads therefore give the same
// object, and changes made through it reach this style's native state.
GUIStyleState* GUIStyle::GetState(int32_t index)
{
    GUIStyleState*& field = StateField(index);
    if (field == nullptr)
        field = GUIStyleState::GetGUIStyleState(this, GetStyleStatePtr(index));
    return field;
}

// Copies the native data only: the cached wrapper keeps pointing at this style's own state.
void GUIStyle::SetState(int32_t index, GUIStyleState* value)
{
    // The test comes before the engine call because value->m_Ptr is read to form its argument.
    if (value == nullptr)
        RaiseNullStyleValue();
    s_GUIStyleAssignStyleState(this, index, value->m_Ptr);
}

// Works like GetState for the rect offsets, except that the caller passes both the caching member
// and the native index. The two must belong together, since a wrong pair would cache one offset
// under another's name.
RectOffset* GUIStyle::GetOffset(RectOffset*& field, int32_t index)
{
    if (field == nullptr)
        field = RectOffset::New(this, GetRectOffsetPtr(index));
    return field;
}

// Assigns through the native pointers, as SetState does. No cached RectOffset is replaced, so a
// wrapper handed out earlier stays in place and does not become the object passed in. A null value
// raises NullReferenceException.
void GUIStyle::SetOffset(int32_t index, RectOffset* value)
{
    if (value == nullptr)
        RaiseNullStyleValue();
    s_GUIStyleAssignRectOffset(this, index, value->m_Ptr);
}

// This accessor and those that follow, down to richText, keep no managed copy: reads ask the
// engine and writes go straight to it. There is thus nothing to invalidate when the native style
// changes by another route.
String* GUIStyle::get_name()
{
    return s_GUIStyleGetName(this);
}
void GUIStyle::set_name(String* value)
{
    s_GUIStyleSetName(this, value);
}
// Script enums such as this one are handled as plain int32_t values and are passed on without a
// range check.
int32_t GUIStyle::get_imagePosition()
{
    return s_GUIStyleGetImagePosition(this);
}
void GUIStyle::set_imagePosition(int32_t value)
{
    s_GUIStyleSetImagePosition(this, value);
}
int32_t GUIStyle::get_alignment()
{
    return s_GUIStyleGetAlignment(this);
}
void GUIStyle::set_alignment(int32_t value)
{
    s_GUIStyleSetAlignment(this, value);
}
bool GUIStyle::get_wordWrap()
{
    return s_GUIStyleGetWordWrap(this);
}
void GUIStyle::set_wordWrap(bool value)
{
    s_GUIStyleSetWordWrap(this, value);
}
int32_t GUIStyle::get_clipping()
{
    return s_GUIStyleGetClipping(this);
}
void GUIStyle::set_clipping(int32_t value)
{
    s_GUIStyleSetClipping(this, value);
}
Vector2 GUIStyle::get_contentOffset()
{
    // The zeroed local gives the engine somewhere to write, and defines the result should it write
    // nothing.
    Vector2 value{};
    s_GUIStyleGetContentOffset(this, &value);
    return value;
}
void GUIStyle::set_contentOffset(Vector2 value)
{
    s_GUIStyleSetContentOffset(this, &value);
}
// Reached from scripts under two names, since the registration at the end binds it both as
// get_clipOffset and as get_Internal_clipOffset.
Vector2 GUIStyle::get_clipOffset()
{
    Vector2 value{};
    s_GUIStyleGetClipOffset(this, &value);
    return value;
}
void GUIStyle::set_clipOffset(Vector2 value)
{
    s_GUIStyleSetClipOffset(this, &value);
}
float GUIStyle::get_fixedWidth()
{
    return s_GUIStyleGetFixedWidth(this);
}
void GUIStyle::set_fixedWidth(float value)
{
    s_GUIStyleSetFixedWidth(this, value);
}
float GUIStyle::get_fixedHeight()
{
    return s_GUIStyleGetFixedHeight(this);
}
void GUIStyle::set_fixedHeight(float value)
{
    s_GUIStyleSetFixedHeight(this, value);
}
bool GUIStyle::get_stretchWidth()
{
    return s_GUIStyleGetStretchWidth(this);
}
void GUIStyle::set_stretchWidth(bool value)
{
    s_GUIStyleSetStretchWidth(this, value);
}
bool GUIStyle::get_stretchHeight()
{
    return s_GUIStyleGetStretchHeight(this);
}
void GUIStyle::set_stretchHeight(bool value)
{
    s_GUIStyleSetStretchHeight(this, value);
}
int32_t GUIStyle::get_fontSize()
{
    return s_GUIStyleGetFontSize(this);
}
void GUIStyle::set_fontSize(int32_t value)
{
    s_GUIStyleSetFontSize(this, value);
}
int32_t GUIStyle::get_fontStyle()
{
    return s_GUIStyleGetFontStyle(this);
}
void GUIStyle::set_fontStyle(int32_t value)
{
    s_GUIStyleSetFontStyle(this, value);
}
bool GUIStyle::get_richText()
{
    return s_GUIStyleGetRichText(this);
}
void GUIStyle::set_richText(bool value)
{
    s_GUIStyleSetRichText(this, value);
}

// Asks the engine instead of returning m_FontInternal, so that member is a held reference and not
// the source of the answer.
Font* GUIStyle::get_font()
{
    return s_GUIStyleGetFontInternal(this);
}

// Updates the native font first and then the managed reference. Both steps are needed to keep
// m_FontInternal in step with the engine; if the first raises, the old reference stays.
void GUIStyle::set_font(Font* value)
{
    s_GUIStyleSetFontInternal(this, value);
    m_FontInternal = value;
}

// The engine's value is rounded to a whole number, so callers stacking lines do not accumulate
// fractions.
float GUIStyle::get_lineHeight()
{
    return Mathf::Round(s_GUIStyleGetLineHeight(m_Ptr));
}

// Tells whether the width has to be known before the height can be. A fixed height settles the
// matter at once: with fixedHeight 20 the answer is false whatever the wrapping. Otherwise the
// text must wrap and the image position must differ from 2. The tests short-circuit, so later
// properties are read only when still needed.
bool GUIStyle::get_heightDependsOnWidth()
{
    return get_fixedHeight() == 0.0f && get_wordWrap() && get_imagePosition() != 2;
}

void GUIStyle::SetMouseTooltip(String* tooltip, Rect screenRect)
{
    s_GUIStyleSetMouseTooltip(this, tooltip, &screenRect);
}

// Takes no style pointer: the default font is a setting of the engine, not of one style.
void GUIStyle::SetDefaultFont(Font* font)
{
    s_GUIStyleSetDefaultFont(font);
}

// Works on the native style address given as target, so the caller supplies a style's m_Ptr
// instead of calling through an object.
void GUIStyle::Internal_DrawPrefixLabel(void* target, Rect position, GUIContent* content, int32_t controlID, bool on)
{
    s_GUIStyleDrawPrefixLabel(target, &position, content, controlID, on);
}

// Common end point of the Draw overloads that spell out their hover, active, on and focus flags.
// It packs them with the native style and the rectangle into one struct and passes its address;
// the content goes separately.
void GUIStyle::Internal_Draw(void* target, GUIContent* content, Rect position, bool isHover, bool isActive, bool on,
                             bool hasKeyboardFocus)
{
    Internal_DrawArguments arguments{};
    arguments.target = target;
    arguments.position = position;
    // The struct stores its flags as numbers, so each bool is turned into exactly 1 or 0.
    arguments.isHover = isHover ? 1 : 0;
    arguments.isActive = isActive ? 1 : 0;
    arguments.on = on ? 1 : 0;
    arguments.hasKeyboardFocus = hasKeyboardFocus ? 1 : 0;
    s_GUIStyleInternalDraw(content, &arguments);
}

void GUIStyle::Draw(Rect position, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    // Without text or image the shared empty content is passed, so the engine still receives a
    // content object.
    Internal_Draw(m_Ptr, GUIContent::get_none(), position, isHover, isActive, on, hasKeyboardFocus);
}
void GUIStyle::Draw(Rect position, String* text, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    // The string is wrapped through GUIContent::Temp because the engine call accepts content only;
    // the image overload does the same.
    Internal_Draw(m_Ptr, GUIContent::Temp(text), position, isHover, isActive, on, hasKeyboardFocus);
}
void GUIStyle::Draw(Rect position, Texture* image, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    Internal_Draw(m_Ptr, GUIContent::Temp(image), position, isHover, isActive, on, hasKeyboardFocus);
}
void GUIStyle::Draw(Rect position, GUIContent* content, bool isHover, bool isActive, bool on, bool hasKeyboardFocus)
{
    Internal_Draw(m_Ptr, content, position, isHover, isActive, on, hasKeyboardFocus);
}
void GUIStyle::Draw(Rect position, GUIContent* content, int32_t controlID)
{
    // Leaves on at false and forwards, so the null check of the longer overload covers this one as
    // well.
    Draw(position, content, controlID, false);
}

// Passes a control identifier instead of ready-made flags, leaving it to the engine to work out
// the hover, active and focus state. It therefore bypasses Internal_Draw and its argument struct.
void GUIStyle::Draw(Rect position, GUIContent* content, int32_t controlID, bool on)
{
    // Null content is reported in the log and the draw is skipped; no exception reaches the
    // calling GUI code.
    if (content == nullptr)
    {
        Debug::LogError(scriptrt::StringNew("Style.Draw may not be called with GUIContent that is null."));
        return;
    }
    s_GUIStyleInternalDraw2(m_Ptr, &position, content, controlID, on);
}

// Decides whether the text cursor is in the visible or hidden half of its blink. The time since
// the flash offset is reduced to a fraction of one period, where the flash speed is the period's
// length. With speed 2 and 4.5 elapsed, the remainder 0.5 gives phase 0.25 and the cursor colour;
// with 5.5 elapsed, the remainder 1.5 gives 0.75 and the default Color.
Color GUIStyle::BlinkingCursorColor()
{
    GUISettings* settings = GUI::get_skin()->get_settings();
    const float speed = settings->get_cursorFlashSpeed();
    const float phase = std::fmod(Time::get_realtimeSinceStartup() - s_GUIStyleGetCursorFlashOffset(), speed) / speed;
    // A speed of 0 means a steady cursor. The division above then yields no usable number, and the
    // explicit test keeps the cursor visible, since comparing NaN with 0.5 would be false.
    if (speed == 0.0f || phase < 0.5f)
        return settings->get_cursorColor();
    return Color{};
}

void GUIStyle::DrawCursor(Rect position, GUIContent* content, int32_t /*controlID*/, int32_t character)
{
    // Other events, such as input, leave before the skin and the clock are consulted, because
    // drawing belongs to the repaint event.
    if (Event::get_current()->get_type() != Event::kRepaint)
        return;
    const Color color = BlinkingCursorColor();
    s_GUIStyleDrawCursor(m_Ptr, &position, content, character, &color);
}

// Shorter form for ordinary selections; it forwards with drawSelectionAsComposition set to false.
void GUIStyle::DrawWithTextSelection(Rect position, GUIContent* content, int32_t controlID,
                                     int32_t firstSelectedCharacter, int32_t lastSelectedCharacter)
{
    DrawWithTextSelection(position, content, controlID, firstSelectedCharacter, lastSelectedCharacter, false);
}

// Fills one struct with the selection range, the two colours and the interaction flags, then makes
// a single engine call. The flags are derived from the current event and the GUI's control state,
// so the method has to run while an event is being processed.
void GUIStyle::DrawWithTextSelection(Rect position, GUIContent* content, int32_t controlID,
                                     int32_t firstSelectedCharacter, int32_t lastSelectedCharacter,
                                     bool drawSelectionAsComposition)
{
    const Color cursorColor = BlinkingCursorColor();
    Internal_DrawWithTextSelectionArguments arguments{};
    arguments.target = m_Ptr;
    arguments.position = position;
    arguments.firstPos = firstSelectedCharacter;
    arguments.lastPos = lastSelectedCharacter;
    arguments.cursorColor = cursorColor;
    // The selection colour comes from the current skin's settings, the same place from which
    // BlinkingCursorColor takes the cursor colour, and not from this style.
    arguments.selectionColor = GUI::get_skin()->get_settings()->get_selectionColor();
    arguments.isHover = position.Contains(Event::get_current()->get_mousePosition()) ? 1 : 0;
    // A control is active while it holds the hot control. With controlID 42, a hot control of 42
    // and a keyboard control of 7, isActive becomes 1 and hasKeyboardFocus becomes 0.
    arguments.isActive = controlID == GUIUtility::get_hotControl() ? 1 : 0;
    arguments.on = 0;
    // The conditional applies to the whole && expression. Turning showKeyboardFocus off therefore
    // hides focus for the control that has it, without changing which control that is.
    arguments.hasKeyboardFocus = controlID == GUIUtility::get_keyboardControl() && showKeyboardFocus ? 1 : 0;
    arguments.drawSelectionAsComposition = drawSelectionAsComposition ? 1 : 0;
    s_GUIStyleDrawWithTextSelection(content, &arguments);
}

// Measures the content through the native style and returns the size written by the engine.
Vector2 GUIStyle::CalcSize(GUIContent* content)
{
    Vector2 size{};
    s_GUIStyleCalcSize(m_Ptr, content, &size);
    return size;
}

// The constraints are passed by address as input and the result comes back through a second
// vector, so the caller's value is not altered.
Vector2 GUIStyle::CalcSizeWithConstraints(GUIContent* content, Vector2 constraints)
{
    Vector2 size{};
    s_GUIStyleCalcSizeWithConstraints(m_Ptr, content, &constraints, &size);
    return size;
}

// The width must be supplied because wrapped text grows taller as it gets narrower;
// get_heightDependsOnWidth tells when that matters.
float GUIStyle::CalcHeight(GUIContent* content, float width)
{
    return s_GUIStyleCalcHeight(m_Ptr, content, width);
}

// Both pointers are written before the engine is called, so neither may be null.
void GUIStyle::CalcMinMaxWidth(GUIContent* content, float* minWidth, float* maxWidth)
{
    *minWidth = 0.0f;
    *maxWidth = 0.0f;
    // The same two addresses go to the engine, which overwrites the zeros with its results.
    s_GUIStyleCalcMinMaxWidth(m_Ptr, content, minWidth, maxWidth);
}

// Turns a content size into the space the style takes up. Each axis is handled on its own: a
// non-zero fixed size wins and is returned as it is, without padding or rounding. Otherwise the
// padding of both sides is added and the sum rounded up. Content 10.2 wide with padding 3 and 4
// makes 17.2 and so 18, while a fixed width of 50 gives 50.
Vector2 GUIStyle::CalcScreenSize(Vector2 contentSize)
{
    const float fixedWidth = get_fixedWidth();
    const float fixedHeight = get_fixedHeight();
    RectOffset* padding = get_padding();
    // The offsets are converted before adding so that the sum is formed in float, and rounding up
    // happens once, after both sides are in. Rounding down could leave less room than the content
    // needs.
    const float width = fixedWidth != 0.0f ? fixedWidth
                                           : std::ceil(contentSize.x + static_cast<float>(padding->get_left()) +
                                                       static_cast<float>(padding->get_right()));
    const float height = fixedHeight != 0.0f ? fixedHeight
                                             : std::ceil(contentSize.y + static_cast<float>(padding->get_top()) +
                                                         static_cast<float>(padding->get_bottom()));
    return {width, height};
}

// Translates a character index into a pixel position for content laid out in the given rectangle;
// GetCursorStringIndex goes the other way.
Vector2 GUIStyle::GetCursorPixelPosition(Rect position, GUIContent* content, int32_t cursorStringIndex)
{
    Vector2 pixel{};
    s_GUIStyleCursorPixelPosition(m_Ptr, &position, content, cursorStringIndex, &pixel);
    return pixel;
}

// The position and content should be the ones used for drawing, as the index depends on the layout
// they produce.
int32_t GUIStyle::GetCursorStringIndex(Rect position, GUIContent* content, Vector2 cursorPixelPosition)
{
    return s_GUIStyleCursorStringIndex(m_Ptr, &position, content, &cursorPixelPosition);
}

int32_t GUIStyle::GetNumCharactersThatFitWithinWidth(String* text, float width)
{
    return s_GUIStyleCharactersThatFit(m_Ptr, text, width);
}

// Lets scripts write a style's name where a style is expected, by looking it up in the current
// skin. The result thus depends on which skin is current at the moment of conversion.
GUIStyle* GUIStyle::op_Implicit(String* text)
{
    GUISkin* current = GUISkin::get_current();
    // With no live skin there is nothing to search, so the problem is logged and the skin class's
    // error style is returned in place of raising an exception.
    if (!IsAlive(current))
    {
        Debug::LogError(scriptrt::StringNew("Unable to use a named GUIStyle without a current skin. Most likely you "
                                            "need to move your GUIStyle initialization code to OnGUI"));
        return GUISkin::get_error();
    }
    return current->GetStyle(text);
}

String* GUIStyle::ToString()
{
    // The formatter takes its arguments as a managed object array, here with one element. The
    // array can fail to allocate, so it is checked before the name is stored.
    ObjectArray* args = scriptrt::NewArray<scriptrt::ManagedObject*>(1);
    if (args == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory formatting a style.");
    (*args)[0] = get_name();
    // A style named box gives GUIStyle 'box'.
    return TextFormatting::Format(scriptrt::StringNew("GUIStyle '{0}'"), args);
}

// Describes the draw arguments to the runtime under their managed type name. The engine receives
// this struct by address, so the struct, this list and the engine's view of it have to change
// together.
SCRIPTRT_VALUE_TYPE(Internal_DrawArguments, "VantoEngine.dll", "VantoEngine", "Internal_DrawArguments")
{
    using Self = Internal_DrawArguments;
    c.AddField("target", &Self::target);
    c.AddField("position", &Self::position);
    c.AddField("isHover", &Self::isHover);
    c.AddField("isActive", &Self::isActive);
    c.AddField("on", &Self::on);
    c.AddField("hasKeyboardFocus", &Self::hasKeyboardFocus);
}

// Differs from the plain draw arguments by the selection range, the two colours and the
// composition flag. DrawWithTextSelection fills in all of the fields listed here.
SCRIPTRT_VALUE_TYPE(Internal_DrawWithTextSelectionArguments, "VantoEngine.dll", "VantoEngine",
                    "Internal_DrawWithTextSelectionArguments")
{
    using Self = Internal_DrawWithTextSelectionArguments;
    c.AddField("target", &Self::target);
    c.AddField("position", &Self::position);
    c.AddField("firstPos", &Self::firstPos);
    c.AddField("lastPos", &Self::lastPos);
    c.AddField("cursorColor", &Self::cursorColor);
    c.AddField("selectionColor", &Self::selectionColor);
    c.AddField("isHover", &Self::isHover);
    c.AddField("isActive", &Self::isActive);
    c.AddField("on", &Self::on);
    c.AddField("hasKeyboardFocus", &Self::hasKeyboardFocus);
    c.AddField("drawSelectionAsComposition", &Self::drawSelectionAsComposition);
}

SCRIPTRT_CLASS(GUIStyleState, "VantoEngine.dll", "VantoEngine", "GUIStyleState", scriptrt::ManagedObject)
{
    using Self = GUIStyleState;
    c.Sealed();
    // Declares that instances need finalizing, which is how native data made by the parameterless
    // constructor comes to be released.
    c.Finalizer();
    c.AddField("m_Ptr", &Self::m_Ptr, scriptrt::kFieldPrivate);
    c.AddField("m_SourceStyle", &Self::m_SourceStyle, scriptrt::kFieldPrivate);
    c.AddField("m_Background", &Self::m_Background, scriptrt::kFieldPrivate);
    // Construct is overloaded, so the cast picks the version to bind. The other one, which borrows
    // a style's native state, is not offered to scripts as a constructor.
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Construct)>(".ctor");
    c.AddMethod<&Self::set_textColor>("set_textColor");
    c.AddMethod<&Self::get_background>("get_background");
}

SCRIPTRT_CLASS(GUIStyle, "VantoEngine.dll", "VantoEngine", "GUIStyle", scriptrt::ManagedObject)
{
    using Self = GUIStyle;
    c.Sealed();
    c.Finalizer();
    // The native pointer, the cached wrappers and the font reference are registered as private
    // fields, so the runtime knows them although scripts cannot use them directly.
    c.AddField("m_Ptr", &Self::m_Ptr, scriptrt::kFieldPrivate);
    c.AddField("m_Normal", &Self::m_Normal, scriptrt::kFieldPrivate);
    c.AddField("m_Hover", &Self::m_Hover, scriptrt::kFieldPrivate);
    c.AddField("m_Active", &Self::m_Active, scriptrt::kFieldPrivate);
    c.AddField("m_Focused", &Self::m_Focused, scriptrt::kFieldPrivate);
    c.AddField("m_OnNormal", &Self::m_OnNormal, scriptrt::kFieldPrivate);
    c.AddField("m_OnHover", &Self::m_OnHover, scriptrt::kFieldPrivate);
    c.AddField("m_OnActive", &Self::m_OnActive, scriptrt::kFieldPrivate);
    c.AddField("m_OnFocused", &Self::m_OnFocused, scriptrt::kFieldPrivate);
    c.AddField("m_Border", &Self::m_Border, scriptrt::kFieldPrivate);
    c.AddField("m_Padding", &Self::m_Padding, scriptrt::kFieldPrivate);
    c.AddField("m_Margin", &Self::m_Margin, scriptrt::kFieldPrivate);
    c.AddField("m_Overflow", &Self::m_Overflow, scriptrt::kFieldPrivate);
    c.AddField("m_FontInternal", &Self::m_FontInternal, scriptrt::kFieldPrivate);
    c.AddStaticField("showKeyboardFocus", &Self::showKeyboardFocus);
    c.AddStaticField("s_None", &Self::s_None, scriptrt::kFieldPrivate);
    // Both constructors share the name .ctor and are told apart by their parameters alone.
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(GUIStyle*)>(&Self::Construct)>(".ctor");
    c.AddMethod<&Self::InternalOnAfterDeserialize>("InternalOnAfterDeserialize");
    c.AddMethod<&Self::ClearStaticCache>("ClearStaticCache");
    c.AddMethod<&Self::get_none>("get_none");
    c.AddMethod<&Self::get_normal>("get_normal");
    c.AddMethod<&Self::set_normal>("set_normal");
    c.AddMethod<&Self::get_hover>("get_hover");
    c.AddMethod<&Self::set_hover>("set_hover");
    c.AddMethod<&Self::get_active>("get_active");
    c.AddMethod<&Self::set_active>("set_active");
    c.AddMethod<&Self::get_focused>("get_focused");
    c.AddMethod<&Self::set_focused>("set_focused");
    c.AddMethod<&Self::get_onNormal>("get_onNormal");
    c.AddMethod<&Self::set_onNormal>("set_onNormal");
    c.AddMethod<&Self::get_onHover>("get_onHover");
    c.AddMethod<&Self::set_onHover>("set_onHover");
    c.AddMethod<&Self::get_onActive>("get_onActive");
    c.AddMethod<&Self::set_onActive>("set_onActive");
    c.AddMethod<&Self::get_onFocused>("get_onFocused");
    c.AddMethod<&Self::set_onFocused>("set_onFocused");
    c.AddMethod<&Self::get_border>("get_border");
    c.AddMethod<&Self::set_border>("set_border");
    c.AddMethod<&Self::get_margin>("get_margin");
    c.AddMethod<&Self::set_margin>("set_margin");
    c.AddMethod<&Self::get_padding>("get_padding");
    c.AddMethod<&Self::set_padding>("set_padding");
    c.AddMethod<&Self::get_overflow>("get_overflow");
    c.AddMethod<&Self::set_overflow>("set_overflow");
    c.AddMethod<&Self::get_name>("get_name");
    c.AddMethod<&Self::set_name>("set_name");
    c.AddMethod<&Self::get_imagePosition>("get_imagePosition");
    c.AddMethod<&Self::set_imagePosition>("set_imagePosition");
    c.AddMethod<&Self::get_alignment>("get_alignment");
    c.AddMethod<&Self::set_alignment>("set_alignment");
    c.AddMethod<&Self::get_wordWrap>("get_wordWrap");
    c.AddMethod<&Self::set_wordWrap>("set_wordWrap");
    c.AddMethod<&Self::get_clipping>("get_clipping");
    c.AddMethod<&Self::set_clipping>("set_clipping");
    c.AddMethod<&Self::get_contentOffset>("get_contentOffset");
    c.AddMethod<&Self::set_contentOffset>("set_contentOffset");
    c.AddMethod<&Self::get_clipOffset>("get_clipOffset");
    c.AddMethod<&Self::set_clipOffset>("set_clipOffset");
    // The same accessor pair is bound a second time, because the property can be looked up under
    // either name.
    c.AddMethod<&Self::get_clipOffset>("get_Internal_clipOffset");
    c.AddMethod<&Self::set_clipOffset>("set_Internal_clipOffset");
    c.AddMethod<&Self::get_fixedWidth>("get_fixedWidth");
    c.AddMethod<&Self::set_fixedWidth>("set_fixedWidth");
    c.AddMethod<&Self::get_fixedHeight>("get_fixedHeight");
    c.AddMethod<&Self::set_fixedHeight>("set_fixedHeight");
    c.AddMethod<&Self::get_stretchWidth>("get_stretchWidth");
    c.AddMethod<&Self::set_stretchWidth>("set_stretchWidth");
    c.AddMethod<&Self::get_stretchHeight>("get_stretchHeight");
    c.AddMethod<&Self::set_stretchHeight>("set_stretchHeight");
    c.AddMethod<&Self::get_fontSize>("get_fontSize");
    c.AddMethod<&Self::set_fontSize>("set_fontSize");
    c.AddMethod<&Self::get_fontStyle>("get_fontStyle");
    c.AddMethod<&Self::set_fontStyle>("set_fontStyle");
    c.AddMethod<&Self::get_richText>("get_richText");
    c.AddMethod<&Self::set_richText>("set_richText");
    c.AddMethod<&Self::get_font>("get_font");
    c.AddMethod<&Self::set_font>("set_font");
    c.AddMethod<&Self::get_lineHeight>("get_lineHeight");
    c.AddMethod<&Self::get_heightDependsOnWidth>("get_heightDependsOnWidth");
    c.AddMethod<&Self::SetMouseTooltip>("SetMouseTooltip");
    c.AddMethod<&Self::SetDefaultFont>("SetDefaultFont");
    // The Draw overloads share one script name, so each cast must spell out the exact parameter
    // list. When a C++ signature changes, the matching cast has to change with it or the code will
    // not compile.
    c.AddMethod<static_cast<void (Self::*)(Rect, GUIContent*, int32_t, bool)>(&Self::Draw)>("Draw");
    c.AddMethod<static_cast<void (Self::*)(Rect, GUIContent*, int32_t)>(&Self::Draw)>("Draw");
    c.AddMethod<static_cast<void (Self::*)(Rect, bool, bool, bool, bool)>(&Self::Draw)>("Draw");
    c.AddMethod<static_cast<void (Self::*)(Rect, String*, bool, bool, bool, bool)>(&Self::Draw)>("Draw");
    c.AddMethod<static_cast<void (Self::*)(Rect, Texture*, bool, bool, bool, bool)>(&Self::Draw)>("Draw");
    c.AddMethod<static_cast<void (Self::*)(Rect, GUIContent*, bool, bool, bool, bool)>(&Self::Draw)>("Draw");
    c.AddMethod<&Self::DrawCursor>("DrawCursor");
    c.AddMethod<static_cast<void (Self::*)(Rect, GUIContent*, int32_t, int32_t, int32_t)>(
        &Self::DrawWithTextSelection)>("DrawWithTextSelection");
    c.AddMethod<static_cast<void (Self::*)(Rect, GUIContent*, int32_t, int32_t, int32_t, bool)>(
        &Self::DrawWithTextSelection)>("DrawWithTextSelection");
    c.AddMethod<&Self::CalcSize>("CalcSize");
    c.AddMethod<&Self::CalcSizeWithConstraints>("CalcSizeWithConstraints");
    c.AddMethod<&Self::CalcHeight>("CalcHeight");
    c.AddMethod<&Self::CalcScreenSize>("CalcScreenSize");
    c.AddMethod<&Self::GetCursorPixelPosition>("GetCursorPixelPosition");
    c.AddMethod<&Self::GetCursorStringIndex>("GetCursorStringIndex");
    c.AddMethod<&Self::GetNumCharactersThatFitWithinWidth>("GetNumCharactersThatFitWithinWidth");
    c.AddMethod<&Self::op_Implicit>("op_Implicit");
    c.AddMethod<&Self::ToString>("ToString");
}
} // namespace VantoEngine
