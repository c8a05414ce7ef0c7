#pragma once

// VantoEngine.GUISkin: the fonts and styles a GUI pass draws with (twenty fixed slots and custom
// styles found by name, case-insensitively), and GUISettings, its text-cursor settings.

#include <cstdint>

#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Scenes/Resources.h"
#include "ScriptingAPI/Text/Font.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
class GUISettings final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUISettings)
public:
    static GUISettings* New();
    void Construct();

    Color get_cursorColor() { return m_CursorColor; }
    Color get_selectionColor() { return m_SelectionColor; }
    // The stored speed when 0 or more, otherwise the platform's.
    float get_cursorFlashSpeed();

    bool m_DoubleClickSelectsWord = true;
    bool m_TripleClickSelectsLine = true;
    Color m_CursorColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_CursorFlashSpeed = -1.0f;
    Color m_SelectionColor{0.5f, 0.5f, 1.0f, 1.0f};
};

class GUISkin final : public ScriptableObject
{
    SCRIPTRT_MANAGED_CLASS(GUISkin)
public:
    static constexpr int32_t kSlotCount = 20;
    // Slot numbers (1-based) of the slots with users in this API.
    static constexpr int32_t kButtonSlot = 2, kLabelSlot = 4, kHorizontalSliderSlot = 8, kHorizontalSliderThumbSlot = 9;

    static GUISkin* New();
    void Construct();
    // Called by the engine when the asset is enabled.
    void OnEnable();
    static void ClearStatics();

    Font* get_font() { return m_Font; }
    void set_font(Font* value);
    // Slot `number` (1 .. 20); the setter rebuilds the table.
    GUIStyle* GetSlot(int32_t number);
    void SetSlot(int32_t number, GUIStyle* value);
    GUIStyle* get_panel() { return GetSlot(1); }
    void set_panel(GUIStyle* value) { SetSlot(1, value); }
    GUIStyle* get_label() { return GetSlot(4); }
    void set_label(GUIStyle* value) { SetSlot(4, value); }
    GUIStyle* get_textInput() { return GetSlot(5); }
    void set_textInput(GUIStyle* value) { SetSlot(5, value); }
    GUIStyle* get_textBlock() { return GetSlot(6); }
    void set_textBlock(GUIStyle* value) { SetSlot(6, value); }
    GUIStyle* get_button() { return GetSlot(2); }
    void set_button(GUIStyle* value) { SetSlot(2, value); }
    GUIStyle* get_checkbox() { return GetSlot(3); }
    void set_checkbox(GUIStyle* value) { SetSlot(3, value); }
    GUIStyle* get_frame() { return GetSlot(7); }
    void set_frame(GUIStyle* value) { SetSlot(7, value); }
    GUIStyle* get_horizontalSlider() { return GetSlot(8); }
    void set_horizontalSlider(GUIStyle* value) { SetSlot(8, value); }
    GUIStyle* get_horizontalSliderThumb() { return GetSlot(9); }
    void set_horizontalSliderThumb(GUIStyle* value) { SetSlot(9, value); }
    GUIStyle* get_verticalSlider() { return GetSlot(10); }
    void set_verticalSlider(GUIStyle* value) { SetSlot(10, value); }
    GUIStyle* get_verticalSliderThumb() { return GetSlot(11); }
    void set_verticalSliderThumb(GUIStyle* value) { SetSlot(11, value); }
    GUIStyle* get_horizontalScrollBar() { return GetSlot(12); }
    void set_horizontalScrollBar(GUIStyle* value) { SetSlot(12, value); }
    GUIStyle* get_horizontalScrollBarThumb() { return GetSlot(13); }
    void set_horizontalScrollBarThumb(GUIStyle* value) { SetSlot(13, value); }
    GUIStyle* get_horizontalScrollBarBack() { return GetSlot(14); }
    void set_horizontalScrollBarBack(GUIStyle* value) { SetSlot(14, value); }
    GUIStyle* get_horizontalScrollBarForward() { return GetSlot(15); }
    void set_horizontalScrollBarForward(GUIStyle* value) { SetSlot(15, value); }
    GUIStyle* get_verticalScrollBar() { return GetSlot(16); }
    void set_verticalScrollBar(GUIStyle* value) { SetSlot(16, value); }
    GUIStyle* get_verticalScrollBarThumb() { return GetSlot(17); }
    void set_verticalScrollBarThumb(GUIStyle* value) { SetSlot(17, value); }
    GUIStyle* get_verticalScrollBarBack() { return GetSlot(18); }
    void set_verticalScrollBarBack(GUIStyle* value) { SetSlot(18, value); }
    GUIStyle* get_verticalScrollBarForward() { return GetSlot(19); }
    void set_verticalScrollBarForward(GUIStyle* value) { SetSlot(19, value); }
    GUIStyle* get_scrollArea() { return GetSlot(20); }
    void set_scrollArea(GUIStyle* value) { SetSlot(20, value); }
    scriptrt::TypedArray<GUIStyle*>* get_customStyles() { return m_CustomStyles; }
    void set_customStyles(scriptrt::TypedArray<GUIStyle*>* value);
    GUISettings* get_settings() { return m_Settings; }
    static GUIStyle* get_error();
    static GUISkin* get_current() { return s_Current; }

    void Apply();
    void RebuildStyleTable();
    // Null (after an error) when the skin is gone; null when no style has that name.
    GUIStyle* FindStyle(scriptrt::String* styleName);
    // As FindStyle, but the error style (after a warning) when none is found.
    GUIStyle* GetStyle(scriptrt::String* styleName);
    void MakeCurrent();
    // An enumerator over the table's styles, in table order.
    scriptrt::ManagedObject* GetEnumerator();

    // The table key a slot is entered under.
    static const char* SlotKey(int32_t number);

    Font* m_Font = nullptr;
    GUIStyle* m_Slots[kSlotCount] = {};
    scriptrt::TypedArray<GUIStyle*>* m_CustomStyles = nullptr;
    GUISettings* m_Settings = nullptr;
    // Keys are the names in invariant upper case, which gives the ordinal case-insensitive lookup.
    scriptrt::Dictionary<scriptrt::String*, GUIStyle*>* m_Styles = nullptr;

    static scriptrt::Delegate* m_SkinChanged;

private:
    void EnterStyle(scriptrt::String* name, GUIStyle* style);
    static GUIStyle* s_Error;
    static GUISkin* s_Current;
};
} // namespace VantoEngine
