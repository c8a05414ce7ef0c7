/*
 * Delivers rendering and application lifecycle events to plug-in delegates. MainDisplayInited
 * stores the surface and registers the delegate, which adds one notification center observation
 * for each lifecycle event that RespondsTo accepts. A posted notification comes back through
 * OnLifecycleEvent, and the array delegate passes it on to its elements. The observations hold
 * plain pointers to the delegate and end in its destructor.
 */
#include "Classes/UI/RenderPluginDelegate.h"

#include "Shims/OS/NotificationCenter.h"

namespace
{
// Each event listed here needs a name in LifecycleNotificationName, because registration passes
// that name on without a null check.
const RenderDelegateEvent kLifecycleEvents[] = {
    RenderDelegateEvent::kDidFinishLaunching,  RenderDelegateEvent::kDidBecomeActive,
    RenderDelegateEvent::kWillResignActive,    RenderDelegateEvent::kDidEnterBackground,
    RenderDelegateEvent::kWillEnterForeground, RenderDelegateEvent::kWillTerminate,
};
} // namespace

const char* LifecycleNotificationName(RenderDelegateEvent event)
{
    switch (event)
    {
    case RenderDelegateEvent::kDidFinishLaunching:
        return "UIApplicationDidFinishLaunchingNotification";
    case RenderDelegateEvent::kDidBecomeActive:
        return "UIApplicationDidBecomeActiveNotification";
    case RenderDelegateEvent::kWillResignActive:
        return "UIApplicationWillResignActiveNotification";
    case RenderDelegateEvent::kDidEnterBackground:
        return "UIApplicationDidEnterBackgroundNotification";
    case RenderDelegateEvent::kWillEnterForeground:
        return "UIApplicationWillEnterForegroundNotification";
    case RenderDelegateEvent::kWillTerminate:
        return "UIApplicationWillTerminateNotification";
    default:
        return nullptr;
    }
}

RenderDelegate::~RenderDelegate()
{
    // The registered callbacks capture the bare pointer, so one left behind would call into a
    // destroyed object.
    osshim::GetDefaultNotificationCenter().RemoveObserver(this);
}

void RegisterLifeCycleListener(RenderDelegate* listener)
{
    if (listener == nullptr)
        return;
    for (RenderDelegateEvent event : kLifecycleEvents)
    {
        // Asked once, at registration: an event the listener starts to implement later is not
        // observed.
        if (!listener->RespondsTo(event))
            continue;
        // The listener is also the observer key by which the destructor removes these entries.
        // Earlier registrations are not looked for, so a second call adds a second set.
        osshim::GetDefaultNotificationCenter().AddObserver(listener, LifecycleNotificationName(event),
                                                           [listener, event](const osshim::Notification& notification)
                                                           { listener->OnLifecycleEvent(event, notification); });
    }
}

void RenderPluginDelegate::MainDisplayInited(VantoDisplaySurfaceBase* surface)
{
    m_MainDisplaySurface = surface;
    // RespondsTo is virtual, so the derived class decides which events are observed.
    RegisterLifeCycleListener(this);
}

// The answer does not depend on the current elements, so the array can be replaced after
// registration and the new elements still hear the lifecycle.
bool RenderPluginArrayDelegate::RespondsTo(RenderDelegateEvent event) const
{
    // Every event the fan-out forwards, which excludes finishing the launch.
    return event != RenderDelegateEvent::kDidFinishLaunching;
}

void RenderPluginArrayDelegate::MainDisplayInited(VantoDisplaySurfaceBase* surface)
{
    // Registers the array itself, before any element hears of the display. Without it no lifecycle
    // notification would reach the fan-out.
    RenderPluginDelegate::MainDisplayInited(surface);
    for (const auto& delegate : m_Delegates)
    {
        // Null elements are allowed and skipped. Unlike at registration, RespondsTo is asked again
        // on each delivery.
        if (delegate != nullptr && delegate->RespondsTo(RenderDelegateEvent::kMainDisplayInited))
            delegate->MainDisplayInited(surface);
    }
}

void RenderPluginArrayDelegate::OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params)
{
    for (const auto& delegate : m_Delegates)
    {
        // The elements share one params pointer, so a later element sees what an earlier one
        // changed.
        if (delegate != nullptr && delegate->RespondsTo(RenderDelegateEvent::kBeforeMainDisplaySurfaceRecreate))
            delegate->OnBeforeMainDisplaySurfaceRecreate(params);
    }
}

void RenderPluginArrayDelegate::OnAfterMainDisplaySurfaceRecreate()
{
    for (const auto& delegate : m_Delegates)
    {
        if (delegate != nullptr && delegate->RespondsTo(RenderDelegateEvent::kAfterMainDisplaySurfaceRecreate))
            delegate->OnAfterMainDisplaySurfaceRecreate();
    }
}

void RenderPluginArrayDelegate::OnFrameResolved()
{
    for (const auto& delegate : m_Delegates)
    {
        if (delegate != nullptr && delegate->RespondsTo(RenderDelegateEvent::kFrameResolved))
            delegate->OnFrameResolved();
    }
}

void RenderPluginArrayDelegate::OnLifecycleEvent(RenderDelegateEvent event, const osshim::Notification& notification)
{
    for (const auto& delegate : m_Delegates)
    {
        // The array observes events that a given element may not implement, so each element is
        // asked again here.
        if (delegate != nullptr && delegate->RespondsTo(event))
            delegate->OnLifecycleEvent(event, notification);
    }
}
