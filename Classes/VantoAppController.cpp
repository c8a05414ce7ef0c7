/*
 * Turns the application's lifecycle callbacks into engine start-up, pauses and focus changes, and
 * passes incoming URLs and notifications on to observers. Launching brings up the engine without
 * graphics, then the window, display and keyboard; the first activation queues StartVanto, which
 * adds graphics, the first scene and the display link. Resigning and activating form a pair that
 * shares m_PausedAtResign and m_AppInactive, and their snapshot work runs later from the main
 * queue. Lifecycle notifications go out at the end of their callbacks, so observers find the
 * controller's own changes made.
 */
#include "Classes/VantoAppController.h"

#include <cstdio>
#include <cstdlib>

#include "Classes/DisplayManager.h"
#include "Classes/EngineBridge.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/RenderPluginDelegate.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/VantoView.h"
#include "Runtime/Platform/NotificationGlue.h"
#include "Shims/OS/NotificationCenter.h"
#include "Shims/OS/Views.h"

namespace
{
const char* const kNull = "<null>";
}

// Must run on the main thread: the thread recorded here is the one SetPaused treats as main.
VantoAppController::VantoAppController(EngineBridge& engine, MainThreadQueue& mainQueue)
    : m_Engine(engine), m_MainQueue(mainQueue), m_MainThread(std::this_thread::get_id())
{
}

VantoAppController::~VantoAppController()
{
    ForgetRenderingHooks();
    HideActivityIndicator();
    HideSplashScreen();
    // The ownership flags are set only where this controller created the shared object, so one
    // that merely borrowed it leaves it standing for its owner.
    if (m_OwnsKeyboard)
    {
        KeyboardDelegate::SetMainView(nullptr);
        KeyboardDelegate::Destroy();
    }
    if (m_OwnsDisplayManager)
        DisplayManager::Destroy();
    else if (DisplayManager* displays = DisplayManager::Existing())
    {
        // The shared main display must not keep this controller's window and view.
        DisplayConnection* main = displays->GetMainDisplay();
        // The comparison leaves the display alone if it already shows another controller's view.
        if (main != nullptr && main->GetView() == m_VantoView.get())
            main->CreateWithWindowAndView(nullptr, nullptr);
    }
    // Members are destroyed in reverse order of declaration, so the view controllers go before the
    // window, which must not be left pointing at one of them.
    if (m_Window != nullptr)
        m_Window->SetRootViewController(nullptr);
}

void VantoAppController::PostLifecycle(int event)
{
    // The platform's own notification follows the delegate's callback.
    osshim::GetDefaultNotificationCenter().Post(LifecycleNotificationName(static_cast<RenderDelegateEvent>(event)),
                                                this);
}

void VantoAppController::Print(const char* line)
{
    // A custom printer gets the line without a line break; the default one adds it.
    if (m_Print)
        m_Print(line);
    else
    {
        std::fputs(line, stdout);
        std::fputc('\n', stdout);
    }
}

void VantoAppController::Post(AppNotification notification, const void* userInfo)
{
    // Delivery comes before the move into m_Posted, because observers are given the name from this
    // same object. During delivery the notification is therefore not yet in the list.
    osshim::GetDefaultNotificationCenter().Post(osshim::Notification{notification.name, this, userInfo});
    m_Posted.push_back(std::move(notification));
}

bool VantoAppController::DidFinishLaunching(const std::string& bundlePath)
{
    Print("-> applicationDidFinishLaunching()");
    m_Engine.StartEngineNoGraphics(bundlePath.c_str());
    SelectRenderingAPI();
    CreateWindowAndView();
    // One display manager per process; a second controller (tests) shares the first one's.
    if (DisplayManager::Existing() == nullptr)
    {
        DisplayManager::Initialize();
        m_OwnsDisplayManager = true;
    }
    m_MainDisplay = DisplayManager::Instance().GetMainDisplay();
    // Needs the window and view made above, and connects them even when the display manager
    // belongs to another controller.
    m_MainDisplay->CreateWithWindowAndView(m_Window.get(), m_VantoView.get());
    CreateUI();
    if (KeyboardDelegate::Existing() == nullptr)
    {
        KeyboardDelegate::Initialize();
        m_OwnsKeyboard = true;
    }
    KeyboardDelegate::SetMainView(m_VantoView.get());
    m_StartupStages.engineStarted = StartupStages::Clock::now();
    PostLifecycle(static_cast<int>(RenderDelegateEvent::kDidFinishLaunching));
    return true;
}

void VantoAppController::DidBecomeActive()
{
    Print("-> applicationDidBecomeActive()");
    RemoveSnapshotView();
    if (m_EngineReady)
    {
        // Only a pause the resignation made is undone; one the game set itself stays.
        if (m_Engine.IsEnginePaused() && !m_PausedAtResign)
        {
            m_Engine.DeferResumeMessage();
            m_Engine.SetEnginePaused(false);
        }
        m_Engine.SendApplicationFocus(true);
    }
    else if (!m_StartScheduled)
    {
        // Set before the queue runs, so a second activation in the meantime does not queue another
        // start, which would abort once the engine is ready. UnloadVantoView leaves it set, so
        // activating after an unload does not restart the engine.
        m_StartScheduled = true;
        m_MainQueue.Post([this] { StartVanto(); });
    }
    m_AppInactive = false;
    PostLifecycle(static_cast<int>(RenderDelegateEvent::kDidBecomeActive));
}

void VantoAppController::StartVanto()
{
    // Starting twice is a programming error and ends the process rather than setting up graphics
    // again.
    if (m_EngineReady)
    {
        std::fprintf(stderr, "[VantoAppController startVanto:] called after Vanto has been initialized\n");
        std::abort();
    }
    // Graphics come first, then the display list, so that it is sent before the first scene loads.
    // The display link is created after the game view is shown, and focus is sent last.
    m_Engine.StartEngineGraphics();
    m_StartupStages.graphicsStarted = StartupStages::Clock::now();
    m_Engine.SendDisplayListToScripts();
    m_Engine.LoadFirstScene();
    m_StartupStages.firstSceneLoaded = StartupStages::Clock::now();
    ShowGameUI();
    CreateDisplayLink();
    m_Engine.SendApplicationFocus(true);
}

void VantoAppController::WillResignActive()
{
    Print("-> applicationWillResignActive()");
    if (m_EngineReady)
    {
        m_Engine.SendApplicationFocus(false);
        // Read before this method pauses anything, so it records only a pause that was already
        // there. If the game paused itself, this is true and DidBecomeActive keeps the engine
        // paused; if the pause is made below, it is false and activation lifts it.
        m_PausedAtResign = m_Engine.IsEnginePaused();
        // Background behaviours 0 and 1 pause the engine; from 2 up it keeps running, and no
        // snapshot is queued.
        if (!m_PausedAtResign && m_Engine.GetBackgroundBehavior() < 2)
        {
            // The last frame before the pause delivers "OnApplicationPause" to the scripts.
            m_Engine.DeferPauseMessage();
            Repaint();
            m_Engine.SetEnginePaused(true);
            m_MainQueue.Post([this] { ShowSnapshotView(); });
        }
    }
    // Set after the repaint, since frames are not presented while the application counts as
    // inactive.
    m_AppInactive = true;
    PostLifecycle(static_cast<int>(RenderDelegateEvent::kWillResignActive));
}

// The snapshot covers the game view while the application stays inactive; an activation in between wins.
void VantoAppController::ShowSnapshotView()
{
    // Checked when the queue runs, not when the step was posted. For resign, activate, resign
    // before the queue drains, the first step shows a snapshot, the removal takes it away and the
    // last step shows a new one. For resign, activate alone, the flag is already false and nothing
    // is shown.
    if (!m_AppInactive || m_SnapshotView != nullptr)
        return;
    m_SnapshotView = CreateSnapshotView();
    if (m_SnapshotView != nullptr && m_RootView != nullptr)
        m_RootView->AddSubview(m_SnapshotView.get());
}

void VantoAppController::RemoveSnapshotView()
{
    // Queued like the showing, so that a removal does not overtake a snapshot step still waiting.
    m_MainQueue.Post(
        [this]
        {
            if (m_SnapshotView == nullptr)
                return;
            // Detached before it is destroyed, because the root view refers to the snapshot
            // without owning it.
            m_SnapshotView->RemoveFromSuperview();
            m_SnapshotView.reset();
        });
}

void VantoAppController::DidEnterBackground()
{
    Print("-> applicationDidEnterBackground()");
    // The engine is not paused here; WillResignActive has already dealt with that.
    PostLifecycle(static_cast<int>(RenderDelegateEvent::kDidEnterBackground));
}

void VantoAppController::WillEnterForeground()
{
    Print("-> applicationWillEnterForeground()");
    PostLifecycle(static_cast<int>(RenderDelegateEvent::kWillEnterForeground));
}

void VantoAppController::DidReceiveMemoryWarning()
{
    Print("WARNING -> applicationDidReceiveMemoryWarning()");
}

void VantoAppController::WillTerminate()
{
    Print("-> applicationWillTerminate()");
    // The engine is shut down before the notification, so observers of the termination must not
    // count on a running engine.
    m_Engine.ShutdownEngine();
    m_Engine.StopSensors();
    PostLifecycle(static_cast<int>(RenderDelegateEvent::kWillTerminate));
}

bool VantoAppController::OpenURL(const std::string& url, const char* sourceApplication, const char* annotation)
{
    // Absent texts are spelled out: a URL opened without a source application is posted with
    // "sourceApplication" set to "<null>", so the key is present either way.
    AppNotification opened{"kVantoOnOpenURL",
                           {{"url", url},
                            {"sourceApplication", sourceApplication != nullptr ? sourceApplication : kNull},
                            {"annotation", annotation != nullptr ? annotation : kNull}}};
    // The key/value list is the dictionary observers receive; it outlives the delivery.
    const auto dictionary = opened.userInfo;
    Post(std::move(opened), &dictionary);
    return true;
}

void VantoAppController::DidReceiveLocalNotification(const osshim::LocalNotification& notification)
{
    // Observers hear of it before it is queued for the scripts. The recorded entry has no
    // key/value texts, since the payload travels as the borrowed object.
    Post({"kVantoDidReceiveLocalNotification", {}}, &notification);
    QueueLocalNotification(notification);
}

void VantoAppController::DidReceiveRemoteNotification(const osshim::PlistValue& userInfo)
{
    Post({"kVantoDidReceiveRemoteNotification", {}}, &userInfo);
    QueueRemoteNotification(userInfo);
}

void VantoAppController::DidRegisterForRemoteNotifications(const std::vector<uint8_t>& deviceToken)
{
    Post({"kVantoDidRegisterForRemoteNotificationsWithDeviceToken", {}}, &deviceToken);
    StoreDeviceToken(deviceToken);
}

void VantoAppController::DidFailToRegisterForRemoteNotifications(const char* localizedDescription)
{
    // A null description reaches observers as a null user info.
    Post({"kVantoDidFailToRegisterForRemoteNotificationsWithError", {}}, localizedDescription);
    StoreRemoteRegistrationError(localizedDescription);
}

void VantoAppController::SetPaused(bool paused)
{
    // Pausing touches engine state owned by the main thread: a request from elsewhere waits for it.
    if (std::this_thread::get_id() != m_MainThread)
    {
        // Returns before the request has run, so IsPaused may still give the old state. The queued
        // call uses this controller, which must still exist when the queue gets to it.
        m_MainQueue.Post([this, paused] { m_Engine.SetEnginePaused(paused); });
        return;
    }
    m_Engine.SetEnginePaused(paused);
}

bool VantoAppController::IsPaused()
{
    return m_Engine.IsEnginePaused();
}

void VantoAppController::QuitApplication()
{
    // Marked inactive before the handler runs. With a handler set, this method returns and the
    // process goes on; without one, it does not return.
    m_AppInactive = true;
    if (!m_QuitHandler)
    {
        std::fflush(nullptr);
        std::exit(0);
    }
    m_QuitHandler();
}

void VantoAppController::UnloadVantoView()
{
    if (m_Unloaded)
        return;
    m_Unloaded = true;
    osshim::Window* window = m_MainDisplay != nullptr ? m_MainDisplay->GetWindow() : nullptr;
    // Only a root controller that is still this application's own is taken off the window; one
    // installed by someone else stays.
    if (window != nullptr && window->GetRootViewController() == m_RootController)
        window->SetRootViewController(nullptr);
    if (m_VantoView != nullptr)
        m_VantoView->RemoveFromSuperview();
    if (!m_DisplayLinkStopped)
    {
        m_DisplayLinkStopped = true;
        DestroyDisplayLink();
    }
    // From here on, activation and resignation skip their engine calls and just update flags and
    // post notifications.
    m_EngineReady = false;
}
