#include "ScriptingAPI/IMGUI/TextEditor.h"

#include "ScriptingAPI/IMGUI/GUI.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
[[noreturn]] void RaiseNoContent()
{
    scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
}
} // namespace

TextEditor* TextEditor::New()
{
    auto* made = static_cast<TextEditor*>(scriptrt::ObjectNew(StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a text editor.");
    made->Construct();
    return made;
}

void TextEditor::Construct()
{
    style = GUIStyle::get_none();
    content = GUIContent::New();
    m_AltCursorPosition = -1;
}

scriptrt::String* TextEditor::get_text()
{
    if (content == nullptr)
        RaiseNoContent();
    return content->get_text();
}

void TextEditor::SetText(scriptrt::String* value)
{
    if (content == nullptr)
        RaiseNoContent();
    content->set_text(value);
}

void TextEditor::ClampTextIndex(int32_t* index)
{
    scriptrt::String* text = get_text();
    if (text == nullptr)
        RaiseNoContent();
    *index = Mathf::Clamp(*index, 0, text->Length());
}

void TextEditor::set_cursorIndex(int32_t value)
{
    const int32_t old = m_CursorIndex;
    m_CursorIndex = value;
    ClampTextIndex(&m_CursorIndex);
    if (m_CursorIndex != old)
        m_RevealCursor = true;
}

void TextEditor::set_selectIndex(int32_t value)
{
    m_SelectIndex = value;
    ClampTextIndex(&m_SelectIndex);
}

void TextEditor::ClearCursorPos()
{
    hasHorizontalCursorPos = false;
    m_AltCursorPosition = -1;
}

void TextEditor::OnFocus()
{
    if (multiline)
    {
        set_cursorIndex(0);
        set_selectIndex(0);
    }
    else
    {
        SelectAll();
    }
    m_HasFocus = true;
}

void TextEditor::SelectAll()
{
    set_cursorIndex(0);
    scriptrt::String* text = get_text();
    if (text == nullptr)
        RaiseNoContent();
    set_selectIndex(text->Length());
    ClearCursorPos();
}

bool TextEditor::DeleteSelection()
{
    if (m_CursorIndex == m_SelectIndex)
        return false;
    scriptrt::String* text = get_text();
    if (text == nullptr)
        RaiseNoContent();
    // Cut through the runtime's substring: a selection left past the end after the text was replaced
    // raises its range error instead of reading past the text.
    const int32_t from = m_CursorIndex < m_SelectIndex ? m_CursorIndex : m_SelectIndex;
    const int32_t to = m_CursorIndex < m_SelectIndex ? m_SelectIndex : m_CursorIndex;
    scriptrt::String* before = scriptrt::StringSubstring(text, 0, from);
    scriptrt::String* after = scriptrt::StringSubstring(text, to, text->Length() - to);
    SetText(scriptrt::StringConcat(before, after));
    if (m_CursorIndex < m_SelectIndex)
        set_selectIndex(m_CursorIndex);
    else
        set_cursorIndex(m_SelectIndex);
    ClearCursorPos();
    return true;
}

void TextEditor::ReplaceSelection(scriptrt::String* replacement)
{
    DeleteSelection();
    SetText(scriptrt::StringInsert(get_text(), m_CursorIndex, replacement));
    const int32_t next = m_CursorIndex + replacement->Length();
    set_cursorIndex(next);
    set_selectIndex(next);
    ClearCursorPos();
}

void TextEditor::Copy()
{
    if (m_SelectIndex == m_CursorIndex)
        return;
    if (isPasswordField)
        return;
    const int32_t from = m_CursorIndex < m_SelectIndex ? m_CursorIndex : m_SelectIndex;
    const int32_t count = m_CursorIndex < m_SelectIndex ? m_SelectIndex - m_CursorIndex : m_CursorIndex - m_SelectIndex;
    GUIUtility::set_systemCopyBuffer(scriptrt::StringSubstring(get_text(), from, count));
}

// A null clipboard text is not empty: it goes on and raises where the text is used.
bool TextEditor::Paste()
{
    scriptrt::String* pasted = GUIUtility::get_systemCopyBuffer();
    if (pasted != nullptr && pasted->Length() == 0)
        return false;
    if (!multiline)
        pasted = ReplaceNewlinesWithSpaces(pasted);
    ReplaceSelection(pasted);
    return true;
}

scriptrt::String* TextEditor::ReplaceNewlinesWithSpaces(scriptrt::String* value)
{
    scriptrt::String* space = scriptrt::StringNew(" ");
    value = scriptrt::StringReplace(value, scriptrt::StringNew("\r\n"), space);
    value = scriptrt::StringReplace(value, scriptrt::StringNew("\n"), space);
    return scriptrt::StringReplace(value, scriptrt::StringNew("\r"), space);
}

SCRIPTRT_CLASS(TextEditor, "VantoEngine.dll", "VantoEngine", "TextEditor", scriptrt::ManagedObject)
{
    using Self = TextEditor;
    c.AddField("screenKeyboard", &Self::screenKeyboard);
    c.AddField("controlId", &Self::controlId);
    c.AddField("style", &Self::style);
    c.AddField("multiline", &Self::multiline);
    c.AddField("hasHorizontalCursorPos", &Self::hasHorizontalCursorPos);
    c.AddField("isPasswordField", &Self::isPasswordField);
    c.AddField("m_HasFocus", &Self::m_HasFocus, scriptrt::kFieldPrivate);
    c.AddField("scrollOffset", &Self::scrollOffset);
    c.AddField("m_Content", &Self::content, scriptrt::kFieldPrivate);
    c.AddField("m_CursorIndex", &Self::m_CursorIndex, scriptrt::kFieldPrivate);
    c.AddField("m_SelectIndex", &Self::m_SelectIndex, scriptrt::kFieldPrivate);
    c.AddField("m_RevealCursor", &Self::m_RevealCursor, scriptrt::kFieldPrivate);
    c.AddField("m_RevealCursorPending", &Self::m_RevealCursorPending, scriptrt::kFieldPrivate);
    c.AddField("graphicalCursorPos", &Self::graphicalCursorPos);
    c.AddField("m_AltCursorPosition", &Self::m_AltCursorPosition, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_content>("get_content");
    c.AddMethod<&Self::set_content>("set_content");
    c.AddMethod<&Self::get_text>("get_text");
    c.AddMethod<&Self::get_cursorIndex>("get_cursorIndex");
    c.AddMethod<&Self::set_cursorIndex>("set_cursorIndex");
    c.AddMethod<&Self::get_selectIndex>("get_selectIndex");
    c.AddMethod<&Self::set_selectIndex>("set_selectIndex");
    c.AddMethod<&Self::ClearCursorPos>("ClearCursorPos");
    c.AddMethod<&Self::OnFocus>("OnFocus");
    c.AddMethod<&Self::SelectAll>("SelectAll");
    c.AddMethod<&Self::DeleteSelection>("DeleteSelection");
    c.AddMethod<&Self::ReplaceSelection>("ReplaceSelection");
    c.AddMethod<&Self::Copy>("Copy");
    c.AddMethod<&Self::Paste>("Paste");
    c.AddMethod<&Self::ReplaceNewlinesWithSpaces>("ReplaceNewlinesWithSpaces");
}
} // namespace VantoEngine
