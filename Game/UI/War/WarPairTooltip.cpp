/*
 * Fills a tooltip with the war window's account of how two nations stand. SetNations only stores
 * the pair; FillTooltip checks on each call that both are still alive, so a nation may go away
 * between the two.
 */
#include "Game/UI/War/WarPairTooltip.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/War/WarWindow.h"

namespace Game
{
void WarPairTooltip::SetNations(Nation* first, Nation* second)
{
    firstNation = first;
    secondNation = second;
}

bool WarPairTooltip::FillTooltip()
{
    if (!enabled)
        return false;
    // A missing nation still returns true, unlike the disabled case, and leaves the panel
    // untouched.
    if (!VantoEngine::IsAlive(firstNation) || !VantoEngine::IsAlive(secondNation))
        return true;
    TooltipPanel& panel = Checked::Ref(GetTooltipPanel(), "the tooltip panel");
    panel.ShowText(nullptr);
    // Without a session the window is still asked, with a null war manager.
    const GameSession* session = GameSession::GetCurrent();
    if (WarWindow* window = WarWindow::Find(false))
        window->DescribePair(&panel, session != nullptr ? session->GetWarManager() : nullptr, firstNation,
                             secondNation);
    return true;
}

SCRIPTRT_CLASS(WarPairTooltip, "Game.dll", "Game", "WarPairTooltip", NationComponent)
{
    c.AddField("enabled", &WarPairTooltip::enabled);
}
} // namespace Game
