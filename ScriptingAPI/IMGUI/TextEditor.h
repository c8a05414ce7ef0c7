#pragma once

// VantoEngine.TextEditor: an editing model of one string with a cursor and a selection, over the
// system clipboard. Indices count UTF-16 units and every store is clamped to 0 .. text length.

#include <cstdint>

#include "ScriptingAPI/IMGUI/GUIContent.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VantoEngine
{
class TextEditor final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TextEditor)
public:
    static TextEditor* New();
    void Construct();

    GUIContent* get_content() { return content; }
    void set_content(GUIContent* value) { content = value; }
    // NullReferenceException when there is no content.
    scriptrt::String* get_text();
    int32_t get_cursorIndex() { return m_CursorIndex; }
    void set_cursorIndex(int32_t value);
    int32_t get_selectIndex() { return m_SelectIndex; }
    void set_selectIndex(int32_t value);
    void ClampTextIndex(int32_t* index);
    void ClearCursorPos();
    void OnFocus();
    void SelectAll();
    bool DeleteSelection();
    void ReplaceSelection(scriptrt::String* replacement);
    void Copy();
    bool Paste();
    static scriptrt::String* ReplaceNewlinesWithSpaces(scriptrt::String* value);

    scriptrt::ManagedObject* screenKeyboard = nullptr;
    int32_t controlId = 0;
    GUIStyle* style = nullptr;
    bool multiline = false;
    bool hasHorizontalCursorPos = false;
    bool isPasswordField = false;
    bool m_HasFocus = false;
    Vector2 scrollOffset;
    GUIContent* content = nullptr;
    int32_t m_CursorIndex = 0;
    int32_t m_SelectIndex = 0;
    bool m_RevealCursor = false;
    bool m_RevealCursorPending = false;
    Vector2 graphicalCursorPos;
    int32_t m_AltCursorPosition = -1;

private:
    void SetText(scriptrt::String* value);
};
} // namespace VantoEngine
