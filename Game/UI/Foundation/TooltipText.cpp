/*
 * Fills the shared tooltip with one fixed text as its single line and tells the caller through the
 * return value whether there was anything to show.
 */
#include "Game/UI/Foundation/TooltipText.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"

namespace Game
{
bool TooltipText::FillTooltip()
{
    // Returns before the panel is touched, so its present content stays.
    if (ScreenText::IsNullOrEmpty(text))
        return false;
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    panel.Clear();
    panel.ShowText(nullptr);
    panel.AddLine(text, nullptr, false);
    return true;
}

SCRIPTRT_CLASS(TooltipText, "Game.dll", "Game", "TooltipText", NationComponent)
{
    c.AddField("text", &TooltipText::text);
}
} // namespace Game
