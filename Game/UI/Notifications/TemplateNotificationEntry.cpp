/*
 * Binds a tray entry to an alert and, when that alert carries a template, draws the icon, tooltip
 * and click popup from it. Init stores the downcast alert, and the other methods read the template
 * through it on each call, so Init has to come before them. Without a template the icon and the
 * click do nothing and the tooltip reports false.
 */
#include "Game/UI/Notifications/TemplateNotificationEntry.h"

#include "Game/Rules/Notifications/NotificationTemplate.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
void TemplateNotificationEntry::Init(Notification* shown)
{
    NotificationEntry::Init(shown);
    // The cast gives null for any other kind of alert, so binding the entry again also drops an
    // earlier template alert.
    templateNotification = dynamic_cast<TemplateNotification*>(shown);
    ShowTemplateIcon();
}

void TemplateNotificationEntry::ShowTemplateIcon()
{
    const NotificationTemplate* from = templateNotification != nullptr ? templateNotification->GetTemplate() : nullptr;
    // An icon that is null or no sprite casts to null, which clears the override.
    if (from != nullptr && VantoEngine::IsAlive(iconImage))
        iconImage->set_overrideSprite(dynamic_cast<VantoEngine::Sprite*>(from->GetIcon()));
}

bool TemplateNotificationEntry::FillTooltip()
{
    const NotificationTemplate* from = templateNotification != nullptr ? templateNotification->GetTemplate() : nullptr;
    TooltipPanel* panel = GetTooltipPanel();
    if (from == nullptr || !VantoEngine::IsAlive(panel))
        return false;
    panel->Clear();
    panel->ShowText(scriptrt::StringNew(""));
    panel->AddLine(from->GetTitle(), nullptr, false);
    return true;
}

void TemplateNotificationEntry::OnClick()
{
    const NotificationTemplate* from = templateNotification != nullptr ? templateNotification->GetTemplate() : nullptr;
    if (from == nullptr)
        return;
    PopupWindow::ShowMessage(nullptr, from->GetTitle(), from->GetText(), 0, true,
                             dynamic_cast<VantoEngine::Sprite*>(from->GetIcon()), nullptr);
}

SCRIPTRT_CLASS(TemplateNotificationEntry, "Game.dll", "Game", "TemplateNotificationEntry", NotificationEntry) {}
} // namespace Game
