/*
 * Keeps a skin's twenty slot styles and its custom styles in one table keyed by upper-cased name,
 * and registers the skin and its settings with the script runtime. The slots and the custom array
 * are the source data, and the table is derived from them. OnEnable and the setters for the font,
 * slots and custom styles end in Apply, which rebuilds the table, while a lookup or enumeration
 * builds it only when there is none yet. The current skin and the error style are statics shared
 * by all skins, and making a skin current also sets the default font that styles use.
 */
#include "ScriptingAPI/IMGUI/GUISkin.h"

#include <string>

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "ScriptingAPI/IMGUI/Event.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
using scriptrt::String;

const Binding::InternalCall<float()>
    s_GUISettingsCursorFlashSpeed("VantoEngine.GUISettings::Internal_GetCursorFlashSpeed()");

// Slot 1 .. 20 in order; the slots' styles are named after them.
const char* const kSlotKeys[GUISkin::kSlotCount] = {"panel",
                                                    "button",
                                                    "checkbox",
                                                    "label",
                                                    "textInput",
                                                    "textBlock",
                                                    "frame",
                                                    "horizontalSlider",
                                                    "horizontalSliderThumb",
                                                    "verticalSlider",
                                                    "verticalSliderThumb",
                                                    "horizontalScrollBar",
                                                    "horizontalScrollBarThumb",
                                                    "horizontalScrollBarBack",
                                                    "horizontalScrollBarForward",
                                                    "verticalScrollBar",
                                                    "verticalScrollBarThumb",
                                                    "verticalScrollBarBack",
                                                    "verticalScrollBarForward",
                                                    "scrollArea"};

// Slots are filled and entered in this order.
const int32_t kSlotOrder[GUISkin::kSlotCount] = {1, 2, 3, 4, 7, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

// The table key of a style name: its invariant upper case, so that the lookup ignores case ordinally.
String* TableKey(String* name)
{
    // Checked before the string is read, so a null name given to a lookup, or carried by a custom
    // style, surfaces as a managed exception.
    if (name == nullptr)
        scriptrt::RaiseCoreException("ArgumentNullException", "Value cannot be null.\nParameter name: key");
    // Works on a copy, so the caller's string keeps its case. Each UTF-16 unit is mapped on its
    // own and the length stays the same: "textInput" and "TextInput" both become "TEXTINPUT" and
    // meet at one entry.
    std::u16string units(name->Chars(), static_cast<size_t>(name->Length()));
    for (char16_t& unit : units)
        unit = scriptrt::CharToUpperInvariant(unit);
    String* key = scriptrt::StringNewUTF16(units.data(), units.size());
    if (key == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory keying a style.");
    return key;
}
} // namespace

// ---- GUISettings ----------------------------------------------------------------------------------

GUISettings* GUISettings::New()
{
    auto* made = static_cast<GUISettings*>(scriptrt::ObjectNew(StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making skin settings.");
    made->Construct();
    return made;
}

void GUISettings::Construct() {}

float GUISettings::get_cursorFlashSpeed()
{
    // Zero counts as a stored speed and is returned as it is. The field's initial -1 fails the
    // test, so untouched settings ask the engine.
    if (m_CursorFlashSpeed >= 0.0f)
        return m_CursorFlashSpeed;
    return s_GUISettingsCursorFlashSpeed();
}

// ---- GUISkin --------------------------------------------------------------------------------------

GUIStyle* GUISkin::s_Error = nullptr;
// Set by MakeCurrent and dropped by ClearStatics. set_font compares against it to decide whether
// the default font must follow.
GUISkin* GUISkin::s_Current = nullptr;
// Invoked by MakeCurrent when not null. ClearStatics leaves it alone, so subscribers outlast a
// reset of the other two statics.
scriptrt::Delegate* GUISkin::m_SkinChanged = nullptr;

GUISkin* GUISkin::New()
{
    auto* made = static_cast<GUISkin*>(scriptrt::ObjectNew(StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a skin.");
    made->Construct();
    return made;
}

// Leaves the slots unfilled and the table null; both are made by the first rebuild. The custom
// array starts with one null element, which the rebuild skips.
void GUISkin::Construct()
{
    m_Settings = GUISettings::New();
    m_Styles = nullptr;
    ScriptableObject::Construct();
    m_CustomStyles = scriptrt::NewArray<GUIStyle*>(1);
    if (m_CustomStyles == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a skin.");
}

void GUISkin::OnEnable()
{
    Apply();
}

// After this there is no current skin until the next MakeCurrent, and the next get_error makes a
// new style.
void GUISkin::ClearStatics()
{
    s_Current = nullptr;
    s_Error = nullptr;
}

// The default font is shared by all skins, so it changes only when this skin is the current one.
// Another skin's font takes effect once MakeCurrent is called on it.
void GUISkin::set_font(Font* value)
{
    m_Font = value;
    if (Object::op_Equality(s_Current, this))
        GUIStyle::SetDefaultFont(m_Font);
    Apply();
}

// Numbers are 1-based and not checked, so callers must stay within 1 to 20: 1 gives "panel" and 20
// gives "scrollArea".
const char* GUISkin::SlotKey(int32_t number)
{
    return kSlotKeys[number - 1];
}

GUIStyle* GUISkin::GetSlot(int32_t number)
{
    return m_Slots[number - 1];
}

// Each call rebuilds the whole table. Passing null empties the slot only briefly, because the
// rebuild puts a new style there. A style passed in is renamed to the slot's key.
void GUISkin::SetSlot(int32_t number, GUIStyle* value)
{
    m_Slots[number - 1] = value;
    Apply();
}

// The array is kept by reference. Changing its elements or renaming a style in it later does not
// reach the table until Apply runs again.
void GUISkin::set_customStyles(scriptrt::TypedArray<GUIStyle*>* value)
{
    m_CustomStyles = value;
    Apply();
}

// Made on first use and then shared. The red text and vertical stretching are put on by
// RebuildStyleTable, not here.
GUIStyle* GUISkin::get_error()
{
    if (s_Error == nullptr)
        s_Error = GUIStyle::New();
    return s_Error;
}

// A null custom array is only logged; the table is still rebuilt, from the slots alone.
void GUISkin::Apply()
{
    if (m_CustomStyles == nullptr)
        Debug::Log(scriptrt::StringNew("The skin has no array of custom styles."));
    RebuildStyleTable();
}

void GUISkin::EnterStyle(String* name, GUIStyle* style)
{
    m_Styles->AddEntry(TableKey(name), style, true);
}

void GUISkin::RebuildStyleTable()
{
    // Gaps are filled before anything is entered, since the loop further down calls set_name on
    // each slot's style without a null check.
    for (int32_t number : kSlotOrder)
        if (m_Slots[number - 1] == nullptr)
            m_Slots[number - 1] = GUIStyle::New();
    // Starts from an empty table instead of updating the old one, so styles that were replaced or
    // renamed leave no stale entries behind.
    m_Styles = scriptrt::Dictionary<String*, GUIStyle*>::New();
    if (m_Styles == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a style table.");
    // The slot's key overwrites whatever name its style had. If one style sits in slots 7 and 5,
    // it is found under both "frame" and "textInput" but ends up named "textInput", because 5
    // comes after 7 in kSlotOrder.
    for (int32_t number : kSlotOrder)
    {
        String* key = scriptrt::StringNew(kSlotKeys[number - 1]);
        EnterStyle(key, m_Slots[number - 1]);
        m_Slots[number - 1]->set_name(key);
    }
    // Custom styles go in after the slots, under their own names. Null elements, such as the one
    // in a newly constructed skin, are passed over.
    if (m_CustomStyles != nullptr)
        for (size_t i = 0; i < m_CustomStyles->Length(); ++i)
            if (GUIStyle* custom = (*m_CustomStyles)[i]; custom != nullptr)
                EnterStyle(custom->get_name(), custom);
    // Reapplied on every rebuild, so changes made elsewhere to these two properties of the shared
    // error style last only until some skin rebuilds.
    GUIStyle* error = get_error();
    error->set_stretchHeight(true);
    error->get_normal()->set_textColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
}

GUIStyle* GUISkin::FindStyle(String* styleName)
{
    // The engine's equality is used here because an object can compare equal to null after it is
    // destroyed while its managed part still exists.
    if (Object::op_Equality(this, nullptr))
    {
        Debug::LogError(scriptrt::StringNew("The skin a style was looked up in is gone."));
        return nullptr;
    }
    // The table is not among the fields registered for this class, so a skin can hold its styles
    // and still have no table.
    if (m_Styles == nullptr)
        RebuildStyleTable();
    // FindValue gives the address of the stored pointer, or null when the key is absent, hence the
    // extra dereference.
    void* slot = m_Styles->FindValue(TableKey(styleName));
    return slot != nullptr ? *static_cast<GUIStyle**>(slot) : nullptr;
}

GUIStyle* GUISkin::GetStyle(String* styleName)
{
    if (GUIStyle* found = FindStyle(styleName))
        return found;
    // There may be no current event when a style is looked up, and the message then ends in
    // "none". Otherwise it ends in the event type as a number.
    Event* current = Event::get_current();
    const std::string eventType = current != nullptr ? std::to_string(current->get_type()) : std::string("none");
    const std::string text = "Unable to find style '" + scriptrt::StringToUTF8(styleName) + "' in skin '" +
                             scriptrt::StringToUTF8(get_name()) + "' " + eventType;
    Debug::LogWarning(scriptrt::StringNew(text.c_str()));
    return get_error();
}

// The current skin and default font are set before the delegate runs, so its handlers already see
// the new state.
void GUISkin::MakeCurrent()
{
    s_Current = this;
    GUIStyle::SetDefaultFont(m_Font);
    if (m_SkinChanged != nullptr)
        scriptrt::DelegateInvoke(m_SkinChanged, nullptr);
}

// Enumerates a copied array, so a rebuild during the loop neither disturbs the enumerator nor
// shows up in it.
scriptrt::ManagedObject* GUISkin::GetEnumerator()
{
    if (m_Styles == nullptr)
        RebuildStyleTable();
    auto* styles = scriptrt::NewArray<GUIStyle*>(static_cast<size_t>(m_Styles->Count()));
    if (styles == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory listing a skin's styles.");
    // Reading value slots 0 to Count - 1 relies on the entries being contiguous. The code here
    // only ever adds to a table and replaces it whole, never removing single entries.
    for (int32_t i = 0; i < m_Styles->Count(); ++i)
        (*styles)[static_cast<size_t>(i)] = m_Styles->valueSlots->At<GUIStyle*>(static_cast<size_t>(i));
    return scriptrt::ArrayGetEnumerator(styles);
}

SCRIPTRT_CLASS(GUISettings, "VantoEngine.dll", "VantoEngine", "GUISettings", scriptrt::ManagedObject)
{
    using Self = GUISettings;
    c.Sealed().Serializable();
    // Private, and stored with the skin.
    scriptrt::Class* const stored = SerializeField::StaticClass();
    c.AddField("m_DoubleClickSelectsWord", &Self::m_DoubleClickSelectsWord, scriptrt::kFieldPrivate)
        .attributes.push_back(stored);
    c.AddField("m_TripleClickSelectsLine", &Self::m_TripleClickSelectsLine, scriptrt::kFieldPrivate)
        .attributes.push_back(stored);
    c.AddField("m_CursorColor", &Self::m_CursorColor, scriptrt::kFieldPrivate).attributes.push_back(stored);
    c.AddField("m_CursorFlashSpeed", &Self::m_CursorFlashSpeed, scriptrt::kFieldPrivate).attributes.push_back(stored);
    c.AddField("m_SelectionColor", &Self::m_SelectionColor, scriptrt::kFieldPrivate).attributes.push_back(stored);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_cursorColor>("get_cursorColor");
    c.AddMethod<&Self::get_selectionColor>("get_selectionColor");
    c.AddMethod<&Self::get_cursorFlashSpeed>("get_cursorFlashSpeed");
}

SCRIPTRT_CLASS(GUISkin, "VantoEngine.dll", "VantoEngine", "GUISkin", ScriptableObject)
{
    using Self = GUISkin;
    c.Sealed();
    // Private, and stored: a skin asset is its font, styles and settings.
    scriptrt::Class* const stored = SerializeField::StaticClass();
    c.AddField("m_Font", &Self::m_Font, scriptrt::kFieldPrivate).attributes.push_back(stored);
    // The slots live in one C++ array, yet each is registered as a separate field at a computed
    // offset. Number 3 becomes "m_checkbox", two pointers past the start of m_Slots.
    const auto slotsAt = static_cast<uint32_t>(scriptrt::OffsetOf(&Self::m_Slots));
    for (int32_t number = 1; number <= GUISkin::kSlotCount; ++number)
    {
        // The key also serves as the style's name and its table key, so changing an entry of
        // kSlotKeys changes the stored field name as well.
        const std::string field = std::string("m_") + kSlotKeys[number - 1];
        c.AddField(field.c_str(), GUIStyle::StaticClass(),
                   slotsAt + static_cast<uint32_t>(sizeof(GUIStyle*)) * static_cast<uint32_t>(number - 1),
                   scriptrt::kFieldPrivate, nullptr)
            .attributes.push_back(stored);
    }
    c.AddField("m_CustomStyles", &Self::m_CustomStyles, scriptrt::kFieldPrivate).attributes.push_back(stored);
    c.AddField("m_Settings", &Self::m_Settings, scriptrt::kFieldPrivate).attributes.push_back(stored);
    // Registered without the stored attribute, unlike the instance fields above.
    c.AddStaticField("m_SkinChanged", &Self::m_SkinChanged, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::ClearStatics>("ClearStatics");
    c.AddMethod<&Self::get_font>("get_font");
    c.AddMethod<&Self::set_font>("set_font");
    // Slots are exposed through named accessors only; GetSlot, SetSlot and RebuildStyleTable are
    // not registered. A new slot needs its pair here as well as its entries in kSlotKeys and
    // kSlotOrder.
    c.AddMethod<&Self::get_panel>("get_panel");
    c.AddMethod<&Self::set_panel>("set_panel");
    c.AddMethod<&Self::get_label>("get_label");
    c.AddMethod<&Self::set_label>("set_label");
    c.AddMethod<&Self::get_textInput>("get_textInput");
    c.AddMethod<&Self::set_textInput>("set_textInput");
    c.AddMethod<&Self::get_textBlock>("get_textBlock");
    c.AddMethod<&Self::set_textBlock>("set_textBlock");
    c.AddMethod<&Self::get_button>("get_button");
    c.AddMethod<&Self::set_button>("set_button");
    c.AddMethod<&Self::get_checkbox>("get_checkbox");
    c.AddMethod<&Self::set_checkbox>("set_checkbox");
    c.AddMethod<&Self::get_frame>("get_frame");
    c.AddMethod<&Self::set_frame>("set_frame");
    c.AddMethod<&Self::get_horizontalSlider>("get_horizontalSlider");
    c.AddMethod<&Self::set_horizontalSlider>("set_horizontalSlider");
    c.AddMethod<&Self::get_horizontalSliderThumb>("get_horizontalSliderThumb");
    c.AddMethod<&Self::set_horizontalSliderThumb>("set_horizontalSliderThumb");
    c.AddMethod<&Self::get_verticalSlider>("get_verticalSlider");
    c.AddMethod<&Self::set_verticalSlider>("set_verticalSlider");
    c.AddMethod<&Self::get_verticalSliderThumb>("get_verticalSliderThumb");
    c.AddMethod<&Self::set_verticalSliderThumb>("set_verticalSliderThumb");
    c.AddMethod<&Self::get_horizontalScrollBar>("get_horizontalScrollBar");
    c.AddMethod<&Self::set_horizontalScrollBar>("set_horizontalScrollBar");
    c.AddMethod<&Self::get_horizontalScrollBarThumb>("get_horizontalScrollBarThumb");
    c.AddMethod<&Self::set_horizontalScrollBarThumb>("set_horizontalScrollBarThumb");
    c.AddMethod<&Self::get_horizontalScrollBarBack>("get_horizontalScrollBarBack");
    c.AddMethod<&Self::set_horizontalScrollBarBack>("set_horizontalScrollBarBack");
    c.AddMethod<&Self::get_horizontalScrollBarForward>("get_horizontalScrollBarForward");
    c.AddMethod<&Self::set_horizontalScrollBarForward>("set_horizontalScrollBarForward");
    c.AddMethod<&Self::get_verticalScrollBar>("get_verticalScrollBar");
    c.AddMethod<&Self::set_verticalScrollBar>("set_verticalScrollBar");
    c.AddMethod<&Self::get_verticalScrollBarThumb>("get_verticalScrollBarThumb");
    c.AddMethod<&Self::set_verticalScrollBarThumb>("set_verticalScrollBarThumb");
    c.AddMethod<&Self::get_verticalScrollBarBack>("get_verticalScrollBarBack");
    c.AddMethod<&Self::set_verticalScrollBarBack>("set_verticalScrollBarBack");
    c.AddMethod<&Self::get_verticalScrollBarForward>("get_verticalScrollBarForward");
    c.AddMethod<&Self::set_verticalScrollBarForward>("set_verticalScrollBarForward");
    c.AddMethod<&Self::get_scrollArea>("get_scrollArea");
    c.AddMethod<&Self::set_scrollArea>("set_scrollArea");
    c.AddMethod<&Self::get_customStyles>("get_customStyles");
    c.AddMethod<&Self::set_customStyles>("set_customStyles");
    c.AddMethod<&Self::get_settings>("get_settings");
    c.AddMethod<&Self::get_error>("get_error");
    c.AddMethod<&Self::get_current>("get_current");
    c.AddMethod<&Self::Apply>("Apply");
    c.AddMethod<&Self::FindStyle>("FindStyle");
    c.AddMethod<&Self::GetStyle>("GetStyle");
    c.AddMethod<&Self::MakeCurrent>("MakeCurrent");
    c.AddMethod<&Self::GetEnumerator>("GetEnumerator");
}
} // namespace VantoEngine
