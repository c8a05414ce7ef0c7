#pragma once

#include <memory>
#include <vector>

// What native rendering plug-ins hear from the shell through the application controller's render
// delegate: the main display being ready, its surface being recreated, each frame being resolved,
// and (once registered as a lifecycle listener) the application's lifecycle. A delegate answers
// which events it implements; the shell sends only those, except MainDisplayInited, which every
// installed delegate must implement. Main thread only.
namespace osshim
{
struct Notification;
}
struct VantoDisplaySurfaceBase;
struct RenderingSurfaceParams;

enum class RenderDelegateEvent : int
{
    kMainDisplayInited,
    kBeforeMainDisplaySurfaceRecreate,
    kAfterMainDisplaySurfaceRecreate,
    kFrameResolved,
    kDidFinishLaunching,
    kDidBecomeActive,
    kWillResignActive,
    kDidEnterBackground,
    kWillEnterForeground,
    kWillTerminate,
};

class RenderDelegate
{
public:
    // A destroyed delegate stops observing the lifecycle, as the platform's observers do.
    virtual ~RenderDelegate();
    virtual bool RespondsTo(RenderDelegateEvent event) const = 0;
    virtual void MainDisplayInited(VantoDisplaySurfaceBase* surface) = 0;
    virtual void OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* /*params*/) {}
    virtual void OnAfterMainDisplaySurfaceRecreate() {}
    virtual void OnFrameResolved() {}
    // The lifecycle events, each with the platform's notification.
    virtual void OnLifecycleEvent(RenderDelegateEvent /*event*/, const osshim::Notification& /*notification*/) {}
};

// The base a single plug-in derives from: keeps the surface and listens to the lifecycle.
class RenderPluginDelegate : public RenderDelegate
{
public:
    bool RespondsTo(RenderDelegateEvent event) const override
    {
        return event == RenderDelegateEvent::kMainDisplayInited;
    }
    void MainDisplayInited(VantoDisplaySurfaceBase* surface) override;
    VantoDisplaySurfaceBase* GetMainDisplaySurface() const { return m_MainDisplaySurface; }

private:
    VantoDisplaySurfaceBase* m_MainDisplaySurface = nullptr; // not owned
};

// Fans every event out, in order, to the delegates of its array that implement it. The array must
// not change while an event is delivered.
class RenderPluginArrayDelegate final : public RenderPluginDelegate
{
public:
    using DelegateArray = std::vector<std::shared_ptr<RenderDelegate>>;

    const DelegateArray& GetDelegateArray() const { return m_Delegates; }
    void SetDelegateArray(DelegateArray delegates) { m_Delegates = std::move(delegates); }

    bool RespondsTo(RenderDelegateEvent event) const override;
    void MainDisplayInited(VantoDisplaySurfaceBase* surface) override;
    void OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override;
    void OnAfterMainDisplaySurfaceRecreate() override;
    void OnFrameResolved() override;
    void OnLifecycleEvent(RenderDelegateEvent event, const osshim::Notification& notification) override;

private:
    DelegateArray m_Delegates;
};

// Observes, for every lifecycle event the delegate implements, the platform's notification of it
// ("UIApplicationDidBecomeActiveNotification" and so on). There is no undo: the observations end
// when the delegate is destroyed.
void RegisterLifeCycleListener(RenderDelegate* listener);
// The platform's name of a lifecycle event's notification; null for the other events.
const char* LifecycleNotificationName(RenderDelegateEvent event);
