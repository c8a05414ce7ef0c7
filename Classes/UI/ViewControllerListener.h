#pragma once

// The view controllers' layout, appearance and rotation events, posted on the default
// notification centre with the root view controller as object, and the registration of objects
// that want to hear them.
namespace osshim
{
struct Notification;
}

enum class ViewControllerEvent : int
{
    kWillLayoutSubviews,
    kDidLayoutSubviews,
    kWillDisappear,
    kDidDisappear,
    kWillAppear,
    kDidAppear,
    kInterfaceWillChangeOrientation,
    kInterfaceDidChangeOrientation,
};
inline constexpr int kViewControllerEventCount = 8;

// "kVantoViewWillLayoutSubviews" and so on.
const char* ViewControllerEventName(ViewControllerEvent event);

// An object that hears some of the events: it answers which, and receives them.
class ViewControllerListener
{
public:
    // A destroyed listener stops observing, as the platform's observers do.
    virtual ~ViewControllerListener();
    virtual bool RespondsTo(ViewControllerEvent event) const = 0;
    virtual void OnViewControllerEvent(ViewControllerEvent event, const osshim::Notification& notification) = 0;
};

// Observes every event the listener answers, from any sender, in event order.
void RegisterViewControllerListener(ViewControllerListener* listener);
void UnregisterViewControllerListener(ViewControllerListener* listener);
// Posts one event with the root view controller as object.
void PostViewControllerNotification(ViewControllerEvent event, const void* rootController);
