/*
 * Builds a tooltip's text from a looked-up header and a body filled by code, and hands it to the
 * hover window. SetKey and Refresh set the header, while SetText and AppendLine fill the body
 * through AppendFormatted and then send the joined text to the window. SetText starts a new body
 * and AppendLine adds to the present one, so a refill begins with SetText.
 */
#include "Game/UI/Foundation/HoverTooltip.h"

#include <algorithm>
#include <string>

#include "Game/Data/Text/GameTextFormat.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/UI/Foundation/HoverTooltipWindow.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace Game
{
namespace
{
scriptrt::String* Text(const char* ascii)
{
    return scriptrt::StringNew(ascii);
}
} // namespace

void HoverTooltip::Awake()
{
    textTable = TextTable::GetInstance();
}

// Only the header changes here and the window is not told, so the new header appears the next time
// the full text is built.
void HoverTooltip::SetKey(scriptrt::String* value)
{
    key = value;
    Refresh();
}

void HoverTooltip::Refresh()
{
    // An empty key leaves the present header as it is.
    if (ScreenText::IsNullOrEmpty(key))
        return;
    // The static lookup serves when Awake has not cached a table yet or the cached one was
    // destroyed.
    header = VantoEngine::IsAlive(textTable) ? textTable->Get(key) : TextTable::LookUp(key);
}

void HoverTooltip::AppendFormatted(scriptrt::String* format, scriptrt::Array* arguments)
{
    std::string failure;
    scriptrt::String* text = FormatGameText(format, arguments, failure);
    // Whatever text the formatter returned is appended even when it reports a failure; the failure
    // only decides about the log.
    m_Body.append(ScreenText::Chars(text));
    if (failure.empty())
        return;
    // Holders are refilled whenever what they show changes: one line for each text, not one a refill.
    std::string shown = scriptrt::StringToUTF8(format);
    if (std::find(m_LoggedUnformattable.begin(), m_LoggedUnformattable.end(), shown) != m_LoggedUnformattable.end())
        return;
    // The list of logged texts is bounded by dropping the oldest, so a dropped text is logged
    // again if it fails once more.
    if (m_LoggedUnformattable.size() == kLoggedUnformattableKept)
        m_LoggedUnformattable.erase(m_LoggedUnformattable.begin());
    m_LoggedUnformattable.push_back(std::move(shown));
    GameLog::Error(UnformattableTextLine("The tooltip text", format, failure));
}

void HoverTooltip::SetText(scriptrt::String* text)
{
    Clear();
    filledByCode = true;
    // Plain text goes through the formatter as well, with no arguments.
    AppendFormatted(text, scriptrt::NewArray<scriptrt::ManagedObject*>(0));
    HoverTooltipWindow::UpdateText(this, GetFullText());
}

void HoverTooltip::AppendLine(scriptrt::String* text, bool emphasis)
{
    // The break comes first in every case, so a line added to an empty body starts with an empty
    // line.
    m_Body.push_back(u'\n');
    if (emphasis)
    {
        auto* arguments = scriptrt::NewArray<scriptrt::ManagedObject*>(3);
        (*arguments)[0] = Text(kEmphasisOpening);
        (*arguments)[1] = text;
        (*arguments)[2] = Text(kEmphasisClosing);
        // The text is an argument here and the format is the fixed emphasis one, so a failure is
        // logged, and remembered, under that format and not under the text.
        AppendFormatted(Text(kEmphasisFormat), arguments);
    }
    else
    {
        AppendFormatted(text, scriptrt::NewArray<scriptrt::ManagedObject*>(0));
    }
    HoverTooltipWindow::UpdateText(this, GetFullText());
}

scriptrt::String* HoverTooltip::GetFullText()
{
    // The text is joined anew on each call, so it reflects the header and body of that moment.
    auto* arguments = scriptrt::NewArray<scriptrt::ManagedObject*>(2);
    (*arguments)[0] = header;
    (*arguments)[1] = scriptrt::StringNewUTF16(m_Body.data(), m_Body.size());
    return scriptrt::FormatComposite(Text(kFullTextFormat), arguments);
}

void HoverTooltip::OnTooltip(bool show)
{
    if (show)
        HoverTooltipWindow::Show(this, GetFullText());
    else
        HoverTooltipWindow::Hide();
}

SCRIPTRT_CLASS(HoverTooltip, "Game.dll", "Game", "HoverTooltip", VantoEngine::NovaBehaviour)
{
    using Self = HoverTooltip;
    c.AddField("header", &Self::header);
    c.AddField("key", &Self::key);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::OnTooltip>("OnTooltip");
    c.AddMethod<&Self::SetKey>("SetKey");
    c.AddMethod<&Self::SetText>("SetText");
}
} // namespace Game
