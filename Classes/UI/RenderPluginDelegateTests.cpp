/*
 * Checks which events reach which delegate, in what order, and when lifecycle observations begin
 * and end. A recorder answers RespondsTo from a given list and logs what arrives as strings. The
 * display and frame events are sent by direct calls, while lifecycle events are posted to the
 * default notification center, so the registration path is exercised too. That center is shared
 * between the tests, so observations are counted per delegate, and each delegate's destructor
 * removes its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/UI/RenderPluginDelegate.h"
#include "Shims/OS/NotificationCenter.h"

namespace
{
// Implements exactly the events it is given and records what it receives.
class RenderPluginRecorder final : public RenderDelegate
{
public:
    explicit RenderPluginRecorder(std::vector<RenderDelegateEvent> implemented) : m_Implemented(std::move(implemented))
    {
    }

    bool RespondsTo(RenderDelegateEvent event) const override
    {
        for (RenderDelegateEvent e : m_Implemented)
        {
            if (e == event)
                return true;
        }
        return false;
    }
    // The recorder only logs the call and does not register itself, unlike RenderPluginDelegate,
    // so a test controls when it observes the lifecycle.
    void MainDisplayInited(VantoDisplaySurfaceBase*) override { received.emplace_back("mainDisplayInited"); }
    void OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override
    {
        received.emplace_back("before");
        lastParams = params;
    }
    void OnAfterMainDisplaySurfaceRecreate() override { received.emplace_back("after"); }
    void OnFrameResolved() override { received.emplace_back("frameResolved"); }
    void OnLifecycleEvent(RenderDelegateEvent, const osshim::Notification& notification) override
    {
        // Logs the name the notification carries, not the event argument, so the log shows which
        // post led to the call.
        received.push_back(notification.name);
    }

    std::vector<std::string> received;
    RenderingSurfaceParams* lastParams = nullptr;

private:
    std::vector<RenderDelegateEvent> m_Implemented;
};

class RenderPluginArrayTest : public testing::Test
{
protected:
    // MainDisplayInited has to come first, because it registers the array; lifecycle posts made
    // before it would not reach the array. Each call of this helper registers the array once more.
    // The launch event is left out of the posts, as the array does not observe it.
    void SendEverything()
    {
        m_Array.MainDisplayInited(nullptr);
        m_Array.OnBeforeMainDisplaySurfaceRecreate(m_Params);
        m_Array.OnAfterMainDisplaySurfaceRecreate();
        m_Array.OnFrameResolved();
        for (RenderDelegateEvent event :
             {RenderDelegateEvent::kDidBecomeActive, RenderDelegateEvent::kWillResignActive,
              RenderDelegateEvent::kDidEnterBackground, RenderDelegateEvent::kWillEnterForeground,
              RenderDelegateEvent::kWillTerminate})
            osshim::GetDefaultNotificationCenter().Post(LifecycleNotificationName(event));
    }

    RenderPluginArrayDelegate m_Array;
    // A non-null address that is passed through and compared, without being read as parameters.
    RenderingSurfaceParams* m_Params = reinterpret_cast<RenderingSurfaceParams*>(&m_Array);
};

TEST_F(RenderPluginArrayTest, EachElementReceivesOnlyTheEventsItImplements)
{
    auto frameOnly =
        std::make_shared<RenderPluginRecorder>(std::vector<RenderDelegateEvent>{RenderDelegateEvent::kFrameResolved});
    auto surface = std::make_shared<RenderPluginRecorder>(std::vector<RenderDelegateEvent>{
        RenderDelegateEvent::kMainDisplayInited, RenderDelegateEvent::kBeforeMainDisplaySurfaceRecreate,
        RenderDelegateEvent::kAfterMainDisplaySurfaceRecreate, RenderDelegateEvent::kWillTerminate});
    // The null in the middle shows that it is skipped and that the element after it is still
    // served.
    m_Array.SetDelegateArray({frameOnly, nullptr, surface});
    SendEverything();

    EXPECT_EQ((std::vector<std::string>{"frameResolved"}), frameOnly->received);
    // The log follows the order of sending. The last entry came in as a post, through the array's
    // own observation, since this recorder never registered.
    EXPECT_EQ(
        (std::vector<std::string>{"mainDisplayInited", "before", "after", "UIApplicationWillTerminateNotification"}),
        surface->received);
    // The same pointer arrives, not one to a copy.
    EXPECT_EQ(surface->lastParams, m_Params);
}

TEST_F(RenderPluginArrayTest, AnEmptyArrayDeliversNothingAndTheArrayListensToTheLifecycleItself)
{
    SendEverything(); // no array at all
    m_Array.SetDelegateArray({});
    // The second round adds five observations to the first five, as replacing the array removes
    // none of them.
    SendEverything();
    // Registered once per mainDisplayInited; every lifecycle event but the launch.
    EXPECT_EQ(osshim::GetDefaultNotificationCenter().CountObservations(&m_Array), 10u);
}

TEST_F(RenderPluginArrayTest, ElementsListenToTheLifecycleOnlyWhenTheyRegisterThemselves)
{
    auto lifecycle = std::make_shared<RenderPluginRecorder>(std::vector<RenderDelegateEvent>{
        RenderDelegateEvent::kMainDisplayInited, RenderDelegateEvent::kDidBecomeActive});
    m_Array.SetDelegateArray({lifecycle});
    m_Array.MainDisplayInited(nullptr);
    // Implementing a lifecycle event is not enough to observe it; the element would have to be
    // registered.
    EXPECT_EQ(osshim::GetDefaultNotificationCenter().CountObservations(lifecycle.get()), 0u);
    // Five, because the array accepts each of the six lifecycle events except finishing the
    // launch.
    EXPECT_EQ(osshim::GetDefaultNotificationCenter().CountObservations(&m_Array), 5u);

    // The element hears this through the array alone, so it appears once in the log.
    osshim::GetDefaultNotificationCenter().Post("UIApplicationDidBecomeActiveNotification");
    EXPECT_EQ((std::vector<std::string>{"mainDisplayInited", "UIApplicationDidBecomeActiveNotification"}),
              lifecycle->received);
}

TEST(RenderPluginDelegate, TheBaseKeepsTheSurfaceAndRegistersItself)
{
    RenderPluginDelegate plugin;
    // Only the address is kept and compared; nothing reads through the pointer.
    auto* surface = reinterpret_cast<VantoDisplaySurfaceBase*>(&plugin);
    plugin.MainDisplayInited(surface);
    EXPECT_EQ(plugin.GetMainDisplaySurface(), surface);
    // The base implements no lifecycle event, so nothing is observed.
    EXPECT_EQ(osshim::GetDefaultNotificationCenter().CountObservations(&plugin), 0u);
}

TEST(RenderPluginDelegate, ADestroyedDelegateHearsNoMoreLifecyclePosts)
{
    // Every lifecycle event, so that each post would reach it.
    auto plugin = std::make_unique<RenderPluginRecorder>(std::vector<RenderDelegateEvent>{
        RenderDelegateEvent::kDidFinishLaunching, RenderDelegateEvent::kDidBecomeActive,
        RenderDelegateEvent::kWillResignActive, RenderDelegateEvent::kDidEnterBackground,
        RenderDelegateEvent::kWillEnterForeground, RenderDelegateEvent::kWillTerminate});
    // Registered directly, since the recorder's MainDisplayInited would not do it.
    RegisterLifeCycleListener(plugin.get());
    // Kept as a key for counting observations after the object is gone; it must not be
    // dereferenced then.
    const RenderDelegate* const gone = plugin.get();
    // Six here against five for the array, because this recorder also implements finishing the
    // launch.
    EXPECT_EQ(osshim::GetDefaultNotificationCenter().CountObservations(gone), 6u);
    // Runs the RenderDelegate destructor, which removes all six observations.
    plugin.reset();
    EXPECT_EQ(osshim::GetDefaultNotificationCenter().CountObservations(gone), 0u);
    // Under AddressSanitizer a call into the freed delegate fails here.
    osshim::GetDefaultNotificationCenter().Post("UIApplicationDidBecomeActiveNotification");
    osshim::GetDefaultNotificationCenter().Post("UIApplicationWillTerminateNotification");
}

// Frees the delegate it holds when the application becomes active.
class RenderPluginFreer final : public RenderDelegate
{
public:
    // Has to be the last owner of the delegate for the reset below to destroy it.
    std::shared_ptr<RenderDelegate> victim;

    bool RespondsTo(RenderDelegateEvent event) const override { return event == RenderDelegateEvent::kDidBecomeActive; }
    void MainDisplayInited(VantoDisplaySurfaceBase*) override {}
    // The victim's destructor runs inside the post, so its observation is removed while the center
    // is still delivering.
    void OnLifecycleEvent(RenderDelegateEvent, const osshim::Notification&) override { victim.reset(); }
};

// Covers the removal of an observer in the middle of a post: the freed delegate must not be
// called, and the one registered first still gets its notification.
TEST(RenderPluginDelegate, ADelegateFreedByAnotherDuringALifecyclePostIsNotCalled)
{
    const std::vector<RenderDelegateEvent> active{RenderDelegateEvent::kDidBecomeActive};
    auto first = std::make_shared<RenderPluginRecorder>(active);
    RenderPluginFreer freer;
    auto last = std::make_shared<RenderPluginRecorder>(active);
    // Tells whether the delegate was destroyed without keeping it alive.
    const std::weak_ptr<RenderPluginRecorder> lastSeen = last;
    RegisterLifeCycleListener(first.get());
    RegisterLifeCycleListener(&freer);
    // Registered after the freer, so that with delivery in registration order its turn is still to
    // come when it is freed.
    RegisterLifeCycleListener(last.get());
    // Moving, not copying, leaves the freer as sole owner. A copy held here would keep the
    // delegate alive through the post, and the test would prove nothing.
    freer.victim = std::move(last);

    osshim::GetDefaultNotificationCenter().Post("UIApplicationDidBecomeActiveNotification");
    // Confirms that the delegate really was freed during the post.
    EXPECT_TRUE(lastSeen.expired());
    EXPECT_EQ((std::vector<std::string>{"UIApplicationDidBecomeActiveNotification"}), first->received);
}
} // namespace
