/*
 * Collects a title, lines and a caption from other code and copies them out on demand. Start
 * settles the input mode once: touch shows the caption and moves the tooltip rect. Clear and the
 * Add methods refill the line slots, FillTooltip writes them into the shared panel, and
 * RefreshCaption brings the label up to date.
 */
#include "Game/UI/Foundation/TooltipContent.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Foundation/TooltipText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void TooltipContent::Start()
{
    // A fixed-text tooltip left on the same object would answer the hover first.
    if (TooltipText* fixed = get_gameObject()->GetComponent<TooltipText>(); VantoEngine::IsAlive(fixed))
        VantoEngine::Object::Destroy(fixed);
    GameSession* session = GameSession::GetCurrent();
    // Without a session the input counts as not touch, so the caption is hidden.
    const bool touch = session != nullptr && session->UsesTouchInput();
    SetActiveIfChanged(captionObject, touch);
    if (!touch || !VantoEngine::IsAlive(tooltipRect))
        return;
    auto* rect = VantoEngine::CheckedCast<VantoEngine::RectTransform>(tooltipRect->get_transform());
    VantoEngine::Vector2 position = rect->get_anchoredPosition();
    // With touch the rect moves to the other side of its anchor: a y of 30 becomes -30.
    position.y = -position.y;
    rect->set_anchoredPosition(position);
}

void TooltipContent::Clear()
{
    // Only the count is reset; the old strings stay in the list, so readers must stop at
    // usedLineCount, not at the list's Count.
    usedLineCount = 0;
    title = scriptrt::StringNew("");
}

void TooltipContent::AddLine(scriptrt::String* text)
{
    if (lines == nullptr)
        lines = scriptrt::List<scriptrt::String*>::New();
    // After three lines and a clear, the next line overwrites slot 0 and the list still counts
    // three; it grows only once all its slots are in use.
    if (usedLineCount < lines->Count())
        (*lines)[usedLineCount] = text;
    else
        lines->Add(text);
    ++usedLineCount;
}

void TooltipContent::AddValueLine(scriptrt::String* label, scriptrt::String* value)
{
    AddLine(ScreenText::Fill(Keys::kLabelValueFormat, ScreenText::Chars(label), ScreenText::Chars(value)));
    captionText = value;
}

void TooltipContent::RefreshCaption(bool force)
{
    if (!VantoEngine::IsAlive(captionObject))
        return;
    // Even a forced call only writes the label; it does not activate a hidden caption object.
    if (!force && !captionObject->get_activeSelf())
        return;
    if (VantoEngine::IsAlive(captionLabel) && !scriptrt::StringEquals(captionLabel->get_text(), captionText))
        captionLabel->set_text(captionText);
    if (ScreenText::IsNullOrEmpty(captionText))
        SetActiveIfChanged(captionObject, false);
}

bool TooltipContent::FillTooltip()
{
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    // The panel is shared, so whatever it showed before has to go first.
    panel.Clear();
    panel.ShowText(title);
    for (int32_t i = 0; i < usedLineCount; ++i)
        panel.AddLine((*lines)[i], nullptr, false);
    if (action != nullptr)
        panel.AddLine(action->FormatValueText(), nullptr, false);
    return true;
}

SCRIPTRT_CLASS(TooltipContent, "Game.dll", "Game", "TooltipContent", NationComponent)
{
    using Self = TooltipContent;
    c.AddField("tooltipRect", &Self::tooltipRect);
    c.AddField("captionObject", &Self::captionObject);
    c.AddField("captionLabel", &Self::captionLabel);
    c.AddMethod<&Self::Start>("Start");
}
} // namespace Game
