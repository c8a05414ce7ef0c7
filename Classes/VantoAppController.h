#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Classes/DisplayLink.h"
#include "Classes/MainThreadQueue.h"

class DisplayConnection;
struct VantoFrameStats;
class EngineBridge;
class RenderDelegate;
class VantoView;
namespace osshim
{
class View;
class ViewController;
class Window;
struct LocalNotification;
struct PlistValue;
} // namespace osshim

// A notification the controller posted: its name and, for a dictionary user info, its key/value
// texts ("<null>" for a value that was not given).
struct AppNotification
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> userInfo;
};

// When the start-up's stages ended, for the report of the first frame (default-made: not reached yet).
struct StartupStages
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point engineStarted;    // the engine without graphics, at the end of launching
    Clock::time_point graphicsStarted;  // the graphics device and the engine's graphics
    Clock::time_point firstSceneLoaded; // the first scene read and integrated (behind a splash screen: its load begun)
};

// The application delegate: starts the engine without graphics while launching, starts its graphics
// on the first activation (from the run loop, after the activation callback), drives frames through
// the display link and turns the platform's lifecycle events into engine pauses and focus changes.
// Main thread only, except SetPaused, which any thread may call.
class VantoAppController
{
public:
    // The engine bridge is not owned. Lines of the lifecycle trace go to the printer (standard output
    // by default).
    VantoAppController(EngineBridge& engine, MainThreadQueue& mainQueue);
    ~VantoAppController();

    // Lifecycle callbacks of the platform.
    bool DidFinishLaunching(const std::string& bundlePath);
    void DidBecomeActive();
    void WillResignActive();
    void DidEnterBackground();
    void WillEnterForeground();
    void DidReceiveMemoryWarning();
    void WillTerminate();
    bool OpenURL(const std::string& url, const char* sourceApplication, const char* annotation);
    static int SupportedInterfaceOrientations() { return 30; }

    // Notifications, as the platform hands them to the application delegate: kept for the scripts'
    // notification services. A local notification in the launch options arrives the same way.
    void DidReceiveLocalNotification(const osshim::LocalNotification& notification);
    void DidReceiveRemoteNotification(const osshim::PlistValue& userInfo);
    void DidRegisterForRemoteNotifications(const std::vector<uint8_t>& deviceToken);
    // Null: the error had no description.
    void DidFailToRegisterForRemoteNotifications(const char* localizedDescription);

    // Runs once, from the run loop.
    void StartVanto();

    // Pauses or resumes the engine; off the main thread the request is posted to the main thread.
    void SetPaused(bool paused);
    bool IsPaused();

    // The engine's exits: quit ends the process with code 0 unless a quit handler is set; unload
    // removes the engine's view and stops the display link, once.
    void QuitApplication();
    void UnloadVantoView();
    void SetQuitHandler(std::function<void()> handler) { m_QuitHandler = std::move(handler); }
    // Called after each frame the displays presented (the shell's own frames are not presented).
    void SetFramePresentedHandler(std::function<void()> handler) { m_FramePresentedHandler = std::move(handler); }

    // Frame driver.
    int SelectRenderingAPI();
    int GetRenderingAPI() const { return m_RenderingAPI; }
    void CreateDisplayLink();
    void DestroyDisplayLink();
    void RepaintDisplayLink();
    void Repaint();
    // A frame of the shell's own outside the display link (after the game view comes up or the main
    // surface was rebuilt): runs unless the engine is paused, and is not presented.
    void RunExtraFrame();
    bool IsExtraFrameInProgress() const { return m_ExtraFrameInProgress; }
    // Also tells the render delegate that the main display is ready.
    void CallbackGfxInited();
    void CallbackFramerateChange(int framesPerSecond);
    // The engine presents a rendered frame: every display presents, unless the frame is the shell's own
    // or the application is inactive.
    void CallbackPresent(const VantoFrameStats& stats);
    // The controller stops hearing of resolved frames (destruction).
    void ForgetRenderingHooks();
    // The window front end reports its size here; answers the corrected orientation.
    int ReportScreenSize(int width, int height, int orientation);
    // A view's pixel size and orientation for the engine, without turning the interface.
    int ReportViewSize(int width, int height, int orientation);

    // View handling and orientation. The five root view controllers (index 0 auto-rotating, 1..4
    // fixed to that orientation) are made on first use and kept for the controller's life.
    void CreateUI();
    void ShowGameUI();
    osshim::ViewController* CreateRootViewController();
    osshim::ViewController* CreateRootViewControllerForOrientation(int orientation);
    std::unique_ptr<osshim::ViewController> CreateVantoViewControllerForOrientation(int orientation);
    osshim::ViewController* TopMostController();
    void WillStartWithViewController(osshim::ViewController* controller);
    void TransitionToViewController(osshim::ViewController* controller);
    void InterfaceWillChangeOrientationTo(int orientation);
    void InterfaceDidChangeOrientationFrom(int orientation);
    void UpdateAppOrientation(int orientation);
    void OrientInterface(int orientation);
    void OrientVanto(int orientation) { OrientInterface(orientation); }
    void CheckOrientationRequest();
    // Null below system 8.0.
    std::unique_ptr<osshim::View> CreateSnapshotView();
    // Shown over the game view while the application is inactive; null otherwise.
    const osshim::View* GetSnapshotView() const { return m_SnapshotView.get(); }

    osshim::Window* GetWindow() const { return m_Window.get(); }
    VantoView* GetVantoView() const { return m_VantoView.get(); }
    osshim::View* GetRootView() const { return m_RootView; }
    osshim::ViewController* GetRootViewController() const { return m_RootController; }
    osshim::ViewController* GetViewControllerForOrientation(int index) const;
    EngineBridge& GetEngine() { return m_Engine; }
    // The main screen's connection of the display manager, from launch on.
    DisplayConnection* GetMainDisplay() const { return m_MainDisplay; }

    // Native rendering plug-ins hook in here; the controller keeps the delegate alive while it is
    // installed (null removes it).
    void SetRenderDelegate(std::shared_ptr<RenderDelegate> delegate) { m_RenderDelegate = std::move(delegate); }
    const std::shared_ptr<RenderDelegate>& GetRenderDelegate() const { return m_RenderDelegate; }

    DisplayLink* GetDisplayLink() { return m_DisplayLink.get(); }
    // Engine frames run so far, the shell's own included.
    long GetFramesRun() const { return m_FramesRun; }
    long GetFramesPresented() const { return m_FramesPresented; }
    const StartupStages& GetStartupStages() const { return m_StartupStages; }
    bool IsEngineReady() const { return m_EngineReady; }
    bool IsAppInactive() const { return m_AppInactive; }
    bool IsStartScheduled() const { return m_StartScheduled; }
    bool IsGfxInited() const { return m_GfxInited; }
    bool ProcessTouchesInFrame() const { return m_ProcessTouchesInFrame; }
    int GetInterfaceOrientation() const { return m_CurOrientation; }
    const std::vector<AppNotification>& GetPostedNotifications() const { return m_Posted; }
    void SetProcessorCountForTesting(int count) { m_ProcessorCount = count; }
    void SetTracePrinter(std::function<void(const char*)> printer) { m_Print = std::move(printer); }

private:
    void Print(const char* line);
    // Posts on the default notification centre with this controller as object; the user info is the
    // platform's object of that notification, borrowed for the delivery.
    void Post(AppNotification notification, const void* userInfo);
    void PostLifecycle(int event);
    void RunOneFrame();
    void CreateWindowAndView();
    // The snapshot step of a resignation and its undoing on activation, both run later on the main queue.
    void ShowSnapshotView();
    void RemoveSnapshotView();

    EngineBridge& m_Engine;
    MainThreadQueue& m_MainQueue;
    std::thread::id m_MainThread;
    std::unique_ptr<DisplayLink> m_DisplayLink;
    std::function<void()> m_QuitHandler;
    std::function<void()> m_FramePresentedHandler;
    StartupStages m_StartupStages;
    std::function<void(const char*)> m_Print;
    std::vector<AppNotification> m_Posted;
    std::unique_ptr<osshim::Window> m_Window;
    std::unique_ptr<VantoView> m_VantoView;
    osshim::View* m_RootView = nullptr;
    osshim::ViewController* m_RootController = nullptr;
    std::unique_ptr<osshim::View> m_SnapshotView;
    std::unique_ptr<osshim::ViewController> m_ViewControllerForOrientation[5];
    std::shared_ptr<RenderDelegate> m_RenderDelegate;
    DisplayConnection* m_MainDisplay = nullptr;
    bool m_OwnsKeyboard = false;
    bool m_OwnsDisplayManager = false;
    long m_FramesRun = 0;
    long m_FramesPresented = 0;
    int m_RenderingAPI = 0;
    int m_CurOrientation = 0;
    int m_ProcessorCount = 0;
    bool m_EngineReady = false;
    bool m_PausedAtResign = false;
    bool m_AppInactive = false;
    bool m_StartScheduled = false;
    bool m_GfxInited = false;
    bool m_ExtraFrameInProgress = false;
    bool m_ProcessTouchesInFrame = false;
    bool m_Unloaded = false;
    bool m_DisplayLinkStopped = false;
};
