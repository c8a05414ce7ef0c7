/*
 * Ties a tray entry to a secession chain through its alert: Init keeps the alert and its chain and
 * takes over the chain's icon, and FillTooltip later reads the chain's text key. The chain pointer
 * is the switch for both, so with none the base entry's icon stays and the tooltip reports false.
 */
#include "Game/UI/Notifications/WarAlertEntry.h"

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/SecessionChain.h"
#include "Game/Rules/Notifications/SecessionNotifications.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
void WarAlertEntry::Init(Notification* shown)
{
    NotificationEntry::Init(shown);
    alert = dynamic_cast<SecessionChainNotification*>(shown);
    subject = alert != nullptr ? alert->GetChain() : nullptr;
    if (subject == nullptr)
        return;
    // A chain icon that is missing or no sprite leaves the icon as the base Init set it.
    if (auto* icon = VantoEngine::TryCast<VantoEngine::Sprite>(subject->chainNotificationIcon);
        icon != nullptr && VantoEngine::IsAlive(iconImage))
        iconImage->set_sprite(icon);
}

bool WarAlertEntry::FillTooltip()
{
    TooltipPanel* panel = GetTooltipPanel();
    if (subject == nullptr || !VantoEngine::IsAlive(panel))
        return false;
    panel->Clear();
    panel->ShowText(scriptrt::StringNew(""));
    // A chain without a text key gets an empty line, and no lookup is made with a null key.
    panel->AddLine(subject->chainNotificationTextKey != nullptr ? TextTable::LookUp(subject->chainNotificationTextKey)
                                                                : scriptrt::StringNew(""),
                   nullptr, false);
    return true;
}

SCRIPTRT_CLASS(WarAlertEntry, "Game.dll", "Game", "WarAlertEntry", NotificationEntry) {}
} // namespace Game
