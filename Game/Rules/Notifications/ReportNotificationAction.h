#pragma once

// The action of an alert about a report: the report window bound to the report and shown. The window is
// reached through ReportNotificationAction::Screens, which the screens fill; unset, nothing opens
// (headless).

#include "Game/Rules/Notifications/Notification.h"

namespace Game
{
struct ReportScreens
{
    // Binds the report window to the report (any record: an engine object or a plain one) and shows
    // it; false when there is no window.
    bool (*showReport)(scriptrt::ManagedObject* report) = nullptr;
};

class ReportNotificationAction : public NotificationAction
{
    SCRIPTRT_MANAGED_CLASS(ReportNotificationAction)
public:
    static ReportNotificationAction* New(scriptrt::ManagedObject* report);

    // Nothing without a report; otherwise the report window on it. True when it showed.
    bool Open() override;

    scriptrt::ManagedObject* GetReport() const { return report; }
    void SetReport(scriptrt::ManagedObject* value) { report = value; }

    scriptrt::ManagedObject* report = nullptr;

    // The hooks the screens fill.
    static ReportScreens Screens;
};
} // namespace Game
