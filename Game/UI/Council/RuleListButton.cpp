/*
 * Links the HUD's council button and its indicator through two shared lookups, for the council and
 * for its window. The indicator polls both each frame, so the button never has to notify it:
 * clearing the news or showing the window is enough to end the pulse.
 */
#include "Game/UI/Council/RuleListButton.h"

#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "ScriptingAPI/Settings/Time.h"

namespace Game
{
ResolutionManager* RuleListButton::GetRuleListManager()
{
    return ResolutionManager::GetCurrent();
}

GameWindowBase* RuleListButton::GetRuleListPanel()
{
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* panel = VantoEngine::IsAlive(panels) ? panels->GetRuleListPanel() : nullptr;
    // A destroyed panel is turned into null here, so callers need only a null test.
    return VantoEngine::IsAlive(panel) ? panel : nullptr;
}

void RuleListIndicator::Update()
{
    // Unscaled time keeps the pulse's pace independent of the game's time scale.
    UpdateBlink(VantoEngine::Time::get_unscaledDeltaTime());
    const ResolutionManager* council = RuleListButton::GetRuleListManager();
    GameWindowBase* panel = RuleListButton::GetRuleListPanel();
    if (council != nullptr && council->HasNews() && panel != nullptr && !panel->IsShown())
        StartBlinking();
    else
        StopBlinking();
}

void RuleListButton::OnClick()
{
    if (!IsClickAllowed())
        return;
    // The news is cleared even when no panel is there to show.
    if (ResolutionManager* council = RuleListButton::GetRuleListManager())
        council->SetNews(false);
    if (GameWindowBase* panel = RuleListButton::GetRuleListPanel())
        panel->Show();
}

SCRIPTRT_CLASS(RuleListIndicator, "Game.dll", "Game", "RuleListIndicator", BlinkingGraphic)
{
    c.AddMethod<&RuleListIndicator::Update>("Update");
}

SCRIPTRT_CLASS(RuleListButton, "Game.dll", "Game", "RuleListButton", GameButton)
{
    c.AddMethod<&RuleListButton::OnClick>("OnClick");
}
} // namespace Game
