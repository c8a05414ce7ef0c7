/*
 * One test, CarriesMessage, decides both which notices the icon accepts and which one Setup keeps.
 * Refresh and ShowTooltip then read the kept notice in the same order, popup first and war action
 * second, so the picture and the line come from the same source.
 */
#include "Game/UI/Notifications/MessageNotificationIcon.h"

#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/WarActionOutcomeNotification.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"

namespace Game
{
namespace
{
// Null for a notice of another class, for one without an outcome and for an outcome without an
// action.
WarAction* OutcomeAction(const Notification* notice)
{
    const auto* outcome = dynamic_cast<const WarActionOutcomeNotification*>(notice);
    return outcome != nullptr && outcome->GetOutcome() != nullptr ? outcome->GetOutcome()->action : nullptr;
}
} // namespace

bool MessageNotificationIcon::CarriesMessage(const Notification* notice)
{
    return notice != nullptr && (notice->GetPopup() != nullptr || OutcomeAction(notice) != nullptr);
}

bool MessageNotificationIcon::Shows(Notification* notice)
{
    return CarriesMessage(notice);
}

void MessageNotificationIcon::Setup(Notification* bound)
{
    NotificationIcon::Setup(bound);
    // Binding a notice without a message clears the earlier one, which sends ShowTooltip to the
    // base.
    message = CarriesMessage(bound) ? bound : nullptr;
    Refresh();
}

void MessageNotificationIcon::Refresh()
{
    if (message == nullptr || !VantoEngine::IsAlive(iconImage))
        return;
    VantoEngine::Sprite* picture = nullptr;
    // The popup wins even when it has no picture: the war action is not tried then, and the icon
    // keeps the sprite it has.
    if (const PopupMessage* popup = message->GetPopup())
        picture = popup->GetPicture();
    else if (const WarAction* action = OutcomeAction(message))
        picture = VantoEngine::TryCast<VantoEngine::Sprite>(action->notificationIcon);
    if (picture != nullptr && iconImage->get_overrideSprite() != picture)
        iconImage->set_overrideSprite(picture);
}

bool MessageNotificationIcon::ShowTooltip()
{
    TooltipPanel* panel = GetTooltipPanel();
    if (message == nullptr || !VantoEngine::IsAlive(panel))
        return NotificationIcon::ShowTooltip();
    panel->Clear();
    panel->ShowText(scriptrt::StringNew(""));
    const PopupMessage* popup = message->GetPopup();
    WarAction* action = popup == nullptr ? OutcomeAction(message) : nullptr;
    scriptrt::String* line = popup != nullptr ? popup->GetText() : action != nullptr ? action->GetName() : nullptr;
    // A popup's text or an action's name may be null; an empty line is added in its place.
    panel->AddLine(line != nullptr ? line : scriptrt::StringNew(""), nullptr, false);
    return true;
}

SCRIPTRT_CLASS(MessageNotificationIcon, "Game.dll", "Game", "MessageNotificationIcon", NotificationIcon) {}
} // namespace Game
