/*
 * Carries view controller events over the default notification centre: an event's number picks its
 * name, and a listener is subscribed by name to the events it answers.
 */
#include "Classes/UI/ViewControllerListener.h"

#include "Shims/OS/NotificationCenter.h"

namespace
{
// Indexed by the numeric value of ViewControllerEvent, so the order must follow the enumerators.
const char* const kEventNames[kViewControllerEventCount] = {
    "kVantoViewWillLayoutSubviews",
    "kVantoViewDidLayoutSubviews",
    "kVantoViewWillDisappear",
    "kVantoViewDidDisappear",
    "kVantoViewWillAppear",
    "kVantoViewDidAppear",
    "kVantoInterfaceWillChangeOrientation",
    "kVantoInterfaceDidChangeOrientation",
};
} // namespace

const char* ViewControllerEventName(ViewControllerEvent event)
{
    return kEventNames[static_cast<int>(event)];
}

ViewControllerListener::~ViewControllerListener()
{
    // The derived part is already gone here, so the listener serves only as the observer's key and
    // none of its virtual methods may be called.
    UnregisterViewControllerListener(this);
}

void RegisterViewControllerListener(ViewControllerListener* listener)
{
    if (listener == nullptr)
        return;
    for (int i = 0; i < kViewControllerEventCount; ++i)
    {
        const auto event = static_cast<ViewControllerEvent>(i);
        // Asked once, at registration; a later change of the answer has no effect until the
        // listener is registered again.
        if (!listener->RespondsTo(event))
            continue;
        osshim::GetDefaultNotificationCenter().AddObserver(listener, kEventNames[i],
                                                           [listener, event](const osshim::Notification& notification)
                                                           { listener->OnViewControllerEvent(event, notification); });
    }
}

void UnregisterViewControllerListener(ViewControllerListener* listener)
{
    // Covers every name, observed or not, because RespondsTo cannot be asked during destruction.
    for (const char* name : kEventNames)
        osshim::GetDefaultNotificationCenter().RemoveObserver(listener, name);
}

void PostViewControllerNotification(ViewControllerEvent event, const void* rootController)
{
    osshim::GetDefaultNotificationCenter().Post(ViewControllerEventName(event), rootController);
}
