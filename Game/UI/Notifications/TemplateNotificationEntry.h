#pragma once

// The tray's entry of an alert made from a scene-set template: the template's picture over the entry's
// icon (the icon's own sprite left as it is), the template's title as its tooltip, and a tap that shows
// the template's title and text in the popup window. Main thread only.

#include "Game/UI/Notifications/NotificationEntry.h"

namespace Game
{
class TemplateNotification;

class TemplateNotificationEntry : public NotificationEntry
{
    SCRIPTRT_MANAGED_CLASS(TemplateNotificationEntry)
public:
    // State: the entry's alert when it is a template alert, else none.
    TemplateNotification* templateNotification = nullptr;

    void Init(Notification* shown) override;
    // False without a template alert (the plain tooltip applies).
    bool FillTooltip() override;
    // The template's title and text in the popup window, under its picture.
    void OnClick() override;

    TemplateNotification* GetTemplateNotification() const { return templateNotification; }

private:
    void ShowTemplateIcon();
};
} // namespace Game
