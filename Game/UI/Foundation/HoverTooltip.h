#pragma once

// The tooltip text of one widget of the kit's screens: a header (set, or looked up by key) and a body
// of lines. When the kit says the tooltip is due it asks the one shared HoverTooltipWindow to show the
// text, and to hide when it is no longer due; while its text is shown, refilling it updates the window.

#include <cstddef>
#include <string>
#include <vector>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class TextTable;

class HoverTooltip : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(HoverTooltip)
public:
    // The game's fixed texts: header then body, and an emphasised line.
    static constexpr const char* kFullTextFormat = "{0}\n{1}";
    static constexpr const char* kEmphasisFormat = "{0}{1}{2}";
    static constexpr const char* kEmphasisOpening = "<color=#ffd24d>";
    static constexpr const char* kEmphasisClosing = "</color>";

    // Scene data.
    scriptrt::String* header = nullptr;
    scriptrt::String* key = nullptr;
    // State.
    TextTable* textTable = nullptr;
    bool filledByCode = false;
    scriptrt::String* extraText = nullptr;

    void Awake();
    // The parameterless entry: the header from the key once the holder starts.
    void Start() { Refresh(); }

    void SetKey(scriptrt::String* value);
    scriptrt::String* GetKey() const { return key; }
    // An empty key leaves the header as it is.
    void Refresh();
    void SetHeader(scriptrt::String* value) { header = value; }
    scriptrt::String* GetHeader() const { return header; }
    TextTable* GetTextTable() const { return textTable; }
    void SetTextTable(TextTable* value) { textTable = value; }
    scriptrt::String* GetExtraText() const { return extraText; }

    void Clear() { m_Body.clear(); }
    // The body becomes the text (a format without arguments: doubled braces read as one; a text that
    // cannot be formatted is shown as it stands and logged once).
    void SetText(scriptrt::String* text);
    // A line break, then the text (emphasised between the game's decoration texts when asked).
    void AppendLine(scriptrt::String* text, bool emphasis);
    scriptrt::String* GetFullText();
    // The kit's tooltip notification.
    void OnTooltip(bool show);

    const std::u16string& GetBody() const { return m_Body; }

private:
    // The texts this holder logged as unformattable; past this many the oldest is forgotten.
    static constexpr size_t kLoggedUnformattableKept = 8;

    // A text that cannot be formatted (a placeholder nothing fills, a lone brace) is appended as it stands.
    void AppendFormatted(scriptrt::String* format, scriptrt::Array* arguments);

    std::u16string m_Body;
    std::vector<std::string> m_LoggedUnformattable;
};
} // namespace Game
