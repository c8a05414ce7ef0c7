/*
 * Setup does the lookups: a notice that BlocCandidate accepts is kept, and its nation, if alive,
 * supplies the flag and the name filled into the title. ShowTooltip reads what Setup left, so the
 * title stays as it was at binding, while the notice's detail is asked for again at each showing.
 * Click runs the base action before it looks for the window.
 */
#include "Game/UI/Notifications/IntegrationNotificationIcon.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Modules/BlocCandidate.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
bool IntegrationNotificationIcon::Shows(Notification* notice)
{
    return BlocCandidate::IsZeroNotice(notice);
}

void IntegrationNotificationIcon::Setup(Notification* bound)
{
    NotificationIcon::Setup(bound);
    if (!BlocCandidate::IsZeroNotice(bound))
        return;
    // Stored before the nation is tested, so a notice whose nation is dead is kept while titleText
    // is not written. If titleText is still null, ShowTooltip falls back to the base tooltip.
    integrationNotice = bound;
    const Nation* nation = bound->GetNation();
    if (!Nation::IsAlive(nation))
        return;
    const NationDefinition* definition = nation->GetDefinition();
    if (VantoEngine::IsAlive(flagImage) && definition != nullptr)
        flagImage->set_overrideSprite(VantoEngine::TryCast<VantoEngine::Sprite>(definition->flagSprite));
    titleText = ScreenText::Fill(ScreenText::Chars(GetKindText()), ScreenText::Chars(NationName(nation)));
}

bool IntegrationNotificationIcon::ShowTooltip()
{
    TooltipPanel* panel = GetTooltipPanel();
    if (titleText == nullptr || integrationNotice == nullptr || !VantoEngine::IsAlive(panel))
        return NotificationIcon::ShowTooltip();
    panel->Clear();
    panel->ShowText(scriptrt::StringNew(""));
    KeepTooltipLines(titleText);
    AddTooltipLines(tooltipLines);
    if (scriptrt::String* detail = integrationNotice->GetDetail(); !ScreenText::IsNullOrEmpty(detail))
        panel->AddLine(detail, nullptr, false);
    return true;
}

void IntegrationNotificationIcon::Click()
{
    NotificationIcon::Click();
    const PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* window = panels != nullptr ? panels->GetIntegrationWindow() : nullptr;
    // A window already on screen is left as it is, so Show does not run on it again.
    if (VantoEngine::IsAlive(window) && !window->IsShown())
        window->Show();
}

SCRIPTRT_CLASS(IntegrationNotificationIcon, "Game.dll", "Game", "IntegrationNotificationIcon", NotificationIcon)
{
    c.AddField("flagImage", &IntegrationNotificationIcon::flagImage);
}
} // namespace Game
